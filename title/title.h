// The title screen, shown once at the end of the start-up.
#pragma once

void Intro();
