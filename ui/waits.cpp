/*
 * Defines the single tag that WaitScope sets and later restores.
 */
#include "ui/waits.h"

// The outermost WaitScope puts this None back.
Wait WAITING = Wait::None;
