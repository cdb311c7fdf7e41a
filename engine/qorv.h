// Special hands: IfQorv lays one, when either hand holds one, as the lead.
#pragma once

#include "app/globals.h"
#include "engine/qorv_hand.h"

i16 IfQorv();
