/*
 * Defines the one hook table, with every entry null until assigned.
 */
#include "ui/hooks.h"

Hooks HOOKS = {};
