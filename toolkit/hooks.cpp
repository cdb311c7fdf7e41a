/*
 * Holds the one shared callback table, its pointers null until filled.
 */
#include "toolkit/hooks.h"

Hooks HOOKS = {};
