// The graphics surface the game draws on: one 640 x 350 screen of 16 palette
// indices, in the manner of the PC graphics libraries of the EGA era. Every
// operation clips to the screen; nothing here can write outside it.
//
// Colours are palette indices 0..15. Each index shows one of the 64 hardware
// colours of the EGA scheme (bits rgbRGB: R, G, B worth 170, r, g, b worth 85).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

inline constexpr int SCREEN_W = 640;
inline constexpr int SCREEN_H = 350;

// Driver and mode numbers accepted by initgraph.
inline constexpr int EGA = 3;
inline constexpr int EGAHI = 1;

// putimage operations.
enum PutOp { COPY_PUT = 0, XOR_PUT = 1, OR_PUT = 2, AND_PUT = 3 };

// Fill patterns of setfillstyle: 0 fills with colour 0 (the background), 1 solid.
inline constexpr int EMPTY_FILL = 0;
inline constexpr int SOLID_FILL = 1;

// Fonts of settextstyle.
inline constexpr int DEFAULT_FONT = 0;   // 8 x 8 bitmap font
inline constexpr int TRIPLEX_FONT = 1;   // stroke font, triplex style
inline constexpr int SMALL_FONT = 2;     // small stroke font
inline constexpr int USER_CHAR_SIZE = 0; // size 0: the scale of setusercharsize
inline constexpr int HORIZ_DIR = 0;      // direction: left to right (no other is drawn)

// Text justification. Horizontal: 0 left, 1 centre, 2 right.
// Vertical: 0 bottom, 1 centre, 2 top.
inline constexpr int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
inline constexpr int BOTTOM_TEXT = 0, TOP_TEXT = 2;

// Opens the graphics mode: the screen cleared to colour 0, the EGA default
// palette, colour 15, solid fill in colour 15, font 0 at size 1, left/top
// justification. Only EGA / EGAHI is known; returns 0 on success, -1 else.
int initgraph(int driver, int mode);
// Back to the text screen (the window closes); the surface keeps its pixels.
void restorecrtmode();
void closegraph();

void setcolor(int colour);
int getcolor();
// Index 0 shows the hardware colour that index `colour` has in the default palette.
void setbkcolor(int colour);
// Index `index` shows hardware colour `hw` (0..63); what is drawn in it changes at once.
void setpalette(int index, int hw);
int getpalette(int index);
void setfillstyle(int pattern, int colour);

void putpixel(int x, int y, int colour);
int getpixel(int x, int y);                   // -1 outside the screen
void bar(int left, int top, int right, int bottom);        // filled, corners included, no outline
void rectangle(int left, int top, int right, int bottom);  // one-pixel outline
void line(int x1, int y1, int x2, int y2);
// A circle that looks round on the 4:3 screen: its vertical radius is r * 35 / 48.
void circle(int x, int y, int r);
// Filled in the fill colour, outlined in the current colour.
void fillellipse(int x, int y, int rx, int ry);
// Fills the 4-connected region around (x, y) whose pixels are not `border`.
void floodfill(int x, int y, int border);
// Fills the whole screen with colour 7, the console's normal text colour.
void clrscr();
void cleardevice();

void settextstyle(int font, int direction, int size);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horiz, int vert);
// Draws the zero-terminated code page 866 string at the point, justified as set.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// Saved blocks: a 6-byte header (16-bit little-endian width and height, then a
// zero word) and for each row the four colour planes, plane 0 (bit 0 of the
// index) first, each plane row padded to whole bytes, leftmost pixel in the
// high bit. A W x H block takes 6 + 4 * ((W - 1) / 8 + 1) * H bytes.
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the rectangle into buf; returns false (and writes nothing) when buf is
// smaller than imagesize of the rectangle. Parts off the screen read as 0.
bool getimage(int left, int top, int right, int bottom, std::span<std::uint8_t> buf);
// Puts a saved block with its top left corner at (x, y), clipped to the screen.
// Returns false and draws nothing when the header does not fit the buffer.
bool putimage(int x, int y, std::span<const std::uint8_t> buf, int op);
