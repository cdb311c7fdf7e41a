/*
 * Holds the shared tag of the running wait, initially None.
 */
#include "toolkit/waits.h"

Wait WAITING = Wait::None;
