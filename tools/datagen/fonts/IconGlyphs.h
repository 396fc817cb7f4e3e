#pragma once
// The pictures of the icon characters (control codes drawn as small symbols
// inside texts) and of the level editor's symbols.
#include "CoveragePlane.h"

namespace datagen::fonts {

class FontFace;

// Where an icon stands in the glyph cell: the rows from the top of the
// capitals (capitalTop) to the baseline, and the font's pixel size.
struct IconBox {
    int capitalTop = 0;
    int baseline = 0;
    int size64 = 0;
};

// The icon of a control code 0x00-0x1F: 0x01 tick, 0x02 cross, 0x03-0x06
// arrows left, right, up, down, 0x07/0x08 value arrows, 0x09 back, 0x0A next,
// 0x0B refresh, 0x0C count mark, 0x0D help, 0x0E padlock, 0x0F key,
// 0x10 fly, 0x1E colour mark. Other codes have none (empty plane). Sets
// advance to the icon's advance in texels.
CoveragePlane drawIcon(int code, FontFace& face, const IconBox& box, int& advance);

// The level editor's symbols, from index 0 to editorSymbolCount() - 1.
int editorSymbolCount();
CoveragePlane drawEditorSymbol(int index, FontFace& face, const IconBox& box, int& advance);

}  // namespace datagen::fonts
