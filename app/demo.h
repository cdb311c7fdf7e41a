// The graphics test screen: the palette, every primitive, the three fonts with
// Cyrillic text, XOR and AND blocks; waits for a key.
#pragma once

void run_demo();
