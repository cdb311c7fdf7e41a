// The end-of-match dialog: 1 plays another match, 0 goes back to sign-in.
#pragma once

int Continue();
