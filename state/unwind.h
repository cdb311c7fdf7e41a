// The two ways the game leaves whatever is running, by unwinding the stack
// through every wait and window underneath, at any depth:
//  - dos::ProgramEnd (platform/dos.h), thrown by dos::exit and dos::abort,
//    ends the program; dos::run_main catches it.
//  - BackToSignIn, thrown by the change of player, ends the match in
//    progress; MainLoop catches it and starts again at the sign-in.
// Both are declared where every layer of the game sees them (the platform,
// and this header of the globals' library), so a window in a low layer can
// throw what a loop in a high layer catches.
#pragma once

#include "platform/dos.h"

struct BackToSignIn {};
