// The windows of the sound switch (F3) and the exit query (F10), declared
// in ui/windows.h: their places and texts, in the small font at size 5.
#pragma once

#include "state/texts.h"
#include "toolkit/popup.h"

inline constexpr Popup SOUND_MESSAGE{256, 163, 384, 187, 14, 4, 259, 165, 381, 185};
inline constexpr Popup EXIT_QUERY{236, 163, 404, 187, 15, 8, 240, 166, 400, 184};

inline constexpr auto SOUND_ON_MESSAGE = words("Звук включен", "Sound on");
inline constexpr auto SOUND_OFF_MESSAGE = words("Звук выключен", "Sound off");
// The exit query's question is the stored label T10 (T10_EN).
