#pragma once
// One full-screen display mode, a child of the graphics service's mode list.
#include <cstdint>
#include <string>

#include "engine/core/object/OqaBase.h"

class VideoMode : public OqaBase {
public:
    int32_t width;
    int32_t height;
    // The aspect-ratio label, worked out at construction: 4:3, 16:9 ... or
    // width:height when the shape has no common name.
    int32_t aspectX;
    int32_t aspectY;

    VideoMode(int width, int height);
    ~VideoMode() override = default;

    // "1024x768 (4:3)", or "2560x1080" when the shape has no label.
    std::wstring getDescription() const;
};
