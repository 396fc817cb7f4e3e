/*
 * Packs glyphs in two passes. The first only moves a pen across the pages, noting each glyph's
 * place and the extent each page needs; the second allocates the pages at exactly that size and
 * copies the texels in. Places share their index with the glyphs, and sizes with the pages.
 */
#include "GlyphPages.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace datagen::fonts {
namespace {

// The top left texel of a glyph on its page; page counts from 0, though names count from 1.
struct Placement {
    int page = 0;
    int x = 0;
    int y = 0;
};

}  // namespace

std::vector<GeneratedPicture> layOutPages(const std::vector<GlyphImage>& glyphs,
                                          const std::array<std::uint8_t, 3>& clearRgb,
                                          const std::function<std::string(int)>& pageName) {
    // 1. Place the glyphs.
    std::vector<Placement> places;
    std::vector<std::pair<int, int>> sizes;  // used width and height per page
    // The pen starts at 1 to leave the transparent border at the left and top.
    int page = 0, x = 1, y = 1, rowHeight = 0;
    sizes.emplace_back(0, 0);
    for (const GlyphImage& glyph : glyphs) {
        // The 2 is the border on both sides, so 254 texels is the largest side that fits. Passing
        // this test also means that a fresh page always has room.
        if (glyph.width + 2 > kMaxPageSize || glyph.height + 2 > kMaxPageSize)
            throw std::runtime_error("a glyph is larger than a font page");
        if (x + glyph.width + 1 > kMaxPageSize) {
            y += rowHeight + 1;
            x = 1;
            rowHeight = 0;
        }
        // Tested after the row break, with the final y. A glyph taller than its row so far can
        // also fail here, and then it opens a new page in mid-row.
        if (y + glyph.height + 1 > kMaxPageSize) {
            ++page;
            sizes.emplace_back(0, 0);
            x = 1;
            y = 1;
            rowHeight = 0;
        }
        places.push_back({page, x, y});
        rowHeight = std::max(rowHeight, glyph.height);
        // The extra texel is the right border: a glyph 10 wide at x 1 needs a page 12 wide, and
        // the next one starts at x 12.
        sizes[page].first = std::max(sizes[page].first, x + glyph.width + 1);
        sizes[page].second = std::max(sizes[page].second, y + glyph.height + 1);
        x += glyph.width + 1;
    }
    // Without this, the page entered above in advance would come back with size 0.
    if (glyphs.empty())
        return {};

    // 2. Draw the pages.
    std::vector<GeneratedPicture> pages(sizes.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        pages[p].name = pageName(static_cast<int>(p) + 1);
        pages[p].width = sizes[p].first;
        pages[p].height = sizes[p].second;
        pages[p].rgba.assign(static_cast<std::size_t>(pages[p].width) * pages[p].height * 4, 0);
    }
    // Three bytes per texel only; alpha keeps the 0 from assign.
    for (GeneratedPicture& picture : pages)
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
            std::memcpy(&picture.rgba[i], clearRgb.data(), 3);
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const GlyphImage& glyph = glyphs[g];
        GeneratedPicture& picture = pages[places[g].page];
        // Copied row by row because page and glyph differ in row length.
        for (int row = 0; row < glyph.height; ++row)
            std::memcpy(&picture.rgba[(static_cast<std::size_t>(places[g].y + row) * picture.width + places[g].x) * 4],
                        &glyph.rgba[static_cast<std::size_t>(row) * glyph.width * 4],
                        static_cast<std::size_t>(glyph.width) * 4);
        SkinRect skin;
        skin.left = places[g].x;
        skin.top = places[g].y;
        skin.width = glyph.width;
        skin.height = glyph.height;
        picture.skins.push_back(skin);
    }
    return pages;
}

}  // namespace datagen::fonts
