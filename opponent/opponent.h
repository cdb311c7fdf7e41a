// The computer's lead and answer.
#pragma once

void MyMove1();
void MyMove2();
