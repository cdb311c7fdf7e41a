// The human's choice of cards from his hand.
#pragma once

void YouInput();
