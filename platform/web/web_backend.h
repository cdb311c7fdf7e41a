// The browser backend: the screen on the page's canvas, the page's keyboard
// and mouse, the speaker through Web Audio; every wait hands the thread back
// to the browser until an event or the deadline comes.
#pragma once

#include <string>

#include "platform/backend.h"

namespace plat::web {

bool start(const BackendOptions& opt, std::string* error);
void stop();

}  // namespace plat::web
