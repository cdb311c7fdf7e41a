// Signing a player in and drawing the empty table (the sign-in screen).
#pragma once

void Begin1();
