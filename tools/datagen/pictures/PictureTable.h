#pragma once
// The table of pictures: one row per picture with its file, frame size,
// frame count and recipe. A picture is its frames in a grid, left to right
// and top to bottom, one skin per frame.
#include <cairo.h>

#include <string>
#include <vector>

#include "../GeneratedData.h"
#include "Draw.h"

namespace datagen {

// What a recipe draws into: one frame cell, its own coordinates from (0, 0)
// to (w, h), clipped to the cell.
struct Frame {
    cairo_t* cr;
    int index;
    int count;
    double w;
    double h;
    int variant;
    const char* name;
    Rng& rng;

    // index / count: a whole cycle across the frames.
    double phase() const { return count > 0 ? static_cast<double>(index) / count : 0.0; }
    // index / (count - 1): from the first to the last frame.
    double progress() const { return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0; }
};

using Recipe = void (*)(Frame&);

enum class Archive { Main, Language };

struct PictureRow {
    const char* name;   // resource name
    const char* file;   // path in the archive; null: "gfx/" name ".tga"
    int frameWidth;
    int frameHeight;
    int frames;
    Recipe recipe;
    int variant;
    Archive archive;
    // The atlas's origin adjustments: the origin lies this many texels left
    // of the frame's centre and above it (0: the centre).
    int originAdjustX = 0;
    int originAdjustY = 0;
};

class PictureTable {
public:
    static const std::vector<PictureRow>& rows();
    static std::string fileOf(const PictureRow& row);
    // The row's frames drawn into one picture.
    static GeneratedPicture render(const PictureRow& row);
    // Every picture of one archive, in table order.
    static ArchiveContent generate(Archive archive);
};

}  // namespace datagen
