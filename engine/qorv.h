// Special hands: IfQorv lays one, when either hand holds one, as the lead.
#pragma once

#include "state/globals.h"

i16 IfQorv();
