// The self-play driver (--bot N): a built-in player in the human's seat. It
// plays only through the input a person gives (keys and clicks into the same
// waits), choosing from the hands and the wait that is running, and leaves
// the program after N matches.
#pragma once

void start_bot();
