// Special hands: which hands are special, for the game's two hands. A rule
// of the cards, below the play: the dealing uses it too, to deal again.
#include "rules/qorv_hand.h"

#include "rules/play.h"

i16 IfYourQorv() { return qorv_code(YOURCARDS, KMAX, TRUMP); }

i16 IfMyQorv() { return qorv_code(MYCARDS, KMAX, TRUMP); }
