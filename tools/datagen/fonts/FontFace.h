#pragma once
// One typeface file opened with FreeType, rendering glyphs as coverage.
#include <string>

#include "CoveragePlane.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace datagen::fonts {

class FontFace {
public:
    // Throws std::runtime_error when the file cannot be opened as a typeface.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool hasGlyph(char32_t codePoint) const;

    // Glyphs from now on drawn this many percent as wide as the typeface's
    // own (100 at first); their height stays.
    void setWidthPercent(int percent) { widthPercent = percent; }

    // Renders a code point at a pixel size given in 1/64 texel, anti-aliased
    // and fitted vertically to the texel grid, with its baseline on the top
    // edge of row baselineRow. Returns the coverage in cell coordinates (the
    // pen at x 0) and sets advance to the pen's advance in whole texels.
    // A code point without glyph gives an empty plane and advance 0.
    CoveragePlane render(char32_t codePoint, int size64, int baselineRow, int& advance);

private:
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    int widthPercent = 100;
};

}  // namespace datagen::fonts
