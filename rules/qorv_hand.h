// Special hands: the code of the human's hand, or of the computer's, with the
// current TRUMP and KMAX: 4 or 3 for a special hand, 0 for none. A hand of
// four with three aces is reordered, the aces in cells 0..2.
#pragma once

#include "state/globals.h"

i16 IfYourQorv();
i16 IfMyQorv();
