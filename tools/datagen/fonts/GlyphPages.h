#pragma once
// Lays glyph pictures out on page pictures, in order.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GlyphRenderer.h"
#include "datagen/GeneratedData.h"

namespace datagen::fonts {

// Pages are at most this many texels wide and high.
constexpr int kMaxPageSize = 256;

// Row by row, left to right, one transparent texel around and between the
// glyphs; a new page starts when one is full. pageName(n) names page n
// (1, 2, ...); transparent texels get the colour clearRgb (that of the
// glyphs' own transparent texels, so that filtering at their edges blends no
// other colour in). The skins of the pages, page after page, are the glyphs in
// their order. Throws std::runtime_error for a glyph larger than a page.
std::vector<GeneratedPicture> layOutPages(const std::vector<GlyphImage>& glyphs,
                                          const std::array<std::uint8_t, 3>& clearRgb,
                                          const std::function<std::string(int)>& pageName);

}  // namespace datagen::fonts
