/*
 * Holds the single RUN object that the header declares extern.
 */
#include "app/run_options.h"

RunOptions RUN;
