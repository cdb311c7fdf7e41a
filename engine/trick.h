// Collecting a decided trick.
#pragma once

void YourWin();
void MyWin();
