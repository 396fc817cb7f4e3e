#pragma once
// What the menus' panels and strips share: their frame and their colours.
#include <cstdint>

class FrameSkin;

// Titles and captions drawn on a frame: dark blue.
constexpr uint32_t MENU_FRAME_TEXT_COLOUR = 0xFF805900u;
// Item captions at rest: sky blue.
constexpr uint32_t MENU_CAPTION_COLOUR = 0xFFF0A800u;

// A nine-part frame with 25-unit borders over the named skin (fatal when it
// is missing), width x height; the caller owns it.
FrameSkin* newMenuFrame(const wchar_t* skinName, float width, float height);
