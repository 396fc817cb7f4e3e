#include "FontStyle.h"

namespace datagen::fonts {

// The capital and small-letter rows are the fonts' accent lines: composed
// accents sit one texel above them. Each font is rendered at the first size,
// from the one given here up, whose capitals and small letters differ by
// those lines' distance.
const std::vector<FontStyle>& fontStyles() {
    static const std::vector<FontStyle> styles = {
        {"font-tiny", "DejaVuSansCondensed.ttf", 8 * 64, 1, 3, 1, 0, true},
        {"font-small", "DejaVuSans-Bold.ttf", 10 * 64 + 32, 2, 4, 1, 0, false},
        {"font-small-outline", "DejaVuSans-Bold.ttf", 10 * 64 + 32, 3, 5, -1, 1, false},
        {"font-medium", "DejaVuSans-Bold.ttf", 26 * 64 + 32, 4, 9, 1, 0, false},
        {"font-large", "DejaVuSans-Bold.ttf", 51 * 64, 9, 19, -2, 0, false},
    };
    return styles;
}

}  // namespace datagen::fonts
