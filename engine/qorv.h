// Special hands.
#pragma once

#include "app/globals.h"

i16 IfYourQorv();
i16 IfMyQorv();
i16 IfQorv();
