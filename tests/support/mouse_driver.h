// What the mouse driver reports to the game (function 3: buttons and
// position), for the tests of the backends that feed it.
#pragma once

#include "platform/bios.h"

namespace qor_test {

struct Mouse {
    int buttons, x, y;
};

inline Mouse read_mouse() {
    MouseRegs r;
    r.ax = 3;
    mouse_driver(r);
    return {r.bx, r.cx, r.dx};
}

}  // namespace qor_test
