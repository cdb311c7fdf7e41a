// The human's lead and answer.
#pragma once

void YourMove1();
void YourMove2();
