// What runs once before the first deal, and what runs at the end.
#pragma once

void Begin();
void End();
