#include "FontStyle.h"

namespace datagen::fonts {

// The capital and small-letter rows are the fonts' accent lines: composed
// accents sit one texel above them. Each font is rendered at the first size,
// from the one given here up, whose capitals and small letters differ by
// those lines' distance. The medium font also sets the HUD's score, which
// has 92 units from the screen edge: its lines fix its height at 26.5
// texels, so it is a condensed face drawn at about half width, which sets an
// eight-digit score with its separators in 82 texels.
const std::vector<FontStyle>& fontStyles() {
    static const std::vector<FontStyle> styles = {
        {"font-tiny", "DejaVuSansCondensed.ttf", 8 * 64, 100, 1, 3, 1, 0, true},
        {"font-small", "DejaVuSans-Bold.ttf", 10 * 64 + 32, 100, 2, 4, 1, 0, false},
        {"font-small-outline", "DejaVuSans-Bold.ttf", 10 * 64 + 32, 100, 3, 5, -1, 1, false},
        {"font-medium", "DejaVuSansCondensed-Bold.ttf", 26 * 64 + 32, 52, 4, 9, 1, 0, false},
        {"font-large", "DejaVuSans-Bold.ttf", 51 * 64, 100, 9, 19, -2, 0, false},
    };
    return styles;
}

}  // namespace datagen::fonts
