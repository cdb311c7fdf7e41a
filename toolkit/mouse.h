// The mouse: thin wrappers over the driver, its set-up and the click reader.
#pragma once

int mouse_status();
void mouse_show(int on);
void mouse_window(int left, int top, int right, int bottom);
int mouse_position(int& left, int& right, int& x, int& y);
void set_position(int x, int y);
void mouse_speed(int h, int v);
void InitMouse();
int MouseScan(int mode);
