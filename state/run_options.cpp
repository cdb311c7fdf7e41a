/*
 * Defines the one RunOptions object that the program's parts share.
 */
#include "state/run_options.h"

RunOptions RUN;
