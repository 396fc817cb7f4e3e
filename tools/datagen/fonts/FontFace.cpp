/*
 * Opens a typeface and turns its glyphs into coverage planes in cell coordinates. Rendering leaves
 * the picture in the face's single glyph slot, which the next load overwrites, so the texels are
 * copied out before returning.
 */
#include "FontFace.h"

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace datagen::fonts {

FontFace::FontFace(const std::string& path) {
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType could not start");
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        // The destructor does not run when a constructor throws, so the library is released here.
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the typeface " + path);
    }
}

FontFace::~FontFace() {
    // The face belongs to the library and has to go first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

bool FontFace::hasGlyph(char32_t codePoint) const {
    return FT_Get_Char_Index(face, codePoint) != 0;
}

CoveragePlane FontFace::render(char32_t codePoint, int size64, int baselineRow, int& advance) {
    advance = 0;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0)
        return {};
    // At 72 dpi a point equals a pixel, so size64 passes unchanged as the height; only the width
    // is scaled.
    if (FT_Set_Char_Size(face, size64 * widthPercent / 100, size64, 72, 72) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0)
        throw std::runtime_error("FreeType could not render a glyph");
    const FT_GlyphSlot slot = face->glyph;
    // The advance is in 1/64 texel; adding 32 rounds it, so 544 (8.5 texels) becomes 9.
    advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
        throw std::runtime_error("FreeType gave a glyph that is not grey coverage");
    // bitmap_top counts upwards from the baseline while rows count down: baseline 12 and
    // bitmap_top 9 start the plane at row 3.
    CoveragePlane plane(slot->bitmap_left, baselineRow - slot->bitmap_top,
                        static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col)
            plane.set(plane.x0() + static_cast<int>(col), plane.y0() + static_cast<int>(row), line[col]);
    }
    return plane;
}

}  // namespace datagen::fonts
