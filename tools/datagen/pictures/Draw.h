#pragma once
// Drawing helpers in the data set's one style: the palette, outlined fills
// lit from the top left, highlights, additive glows, and a seeded random
// source per picture.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace datagen {

struct Rgb {
    double r, g, b;
};

namespace palette {
constexpr Rgb ink{0x1b / 255.0, 0x10 / 255.0, 0x30 / 255.0};
constexpr Rgb snow{0xf7 / 255.0, 0xf4 / 255.0, 0xea / 255.0};
constexpr Rgb yolk{0xff / 255.0, 0xd2 / 255.0, 0x3f / 255.0};
constexpr Rgb ember{0xff / 255.0, 0x7a / 255.0, 0x1a / 255.0};
constexpr Rgb blood{0xe6 / 255.0, 0x39 / 255.0, 0x46 / 255.0};
constexpr Rgb leaf{0x5b / 255.0, 0xd4 / 255.0, 0x6a / 255.0};
constexpr Rgb sky{0x3f / 255.0, 0xa7 / 255.0, 0xff / 255.0};
constexpr Rgb cyan{0x4f / 255.0, 0xf0 / 255.0, 0xff / 255.0};
constexpr Rgb violet{0xa4 / 255.0, 0x5c / 255.0, 0xff / 255.0};
constexpr Rgb steel{0x8a / 255.0, 0x95 / 255.0, 0xa5 / 255.0};
constexpr Rgb night{0x0b / 255.0, 0x0f / 255.0, 0x2a / 255.0};
constexpr Rgb frame{0x6f / 255.0, 0xd3 / 255.0, 0xff / 255.0};
constexpr Rgb white{1.0, 1.0, 1.0};
constexpr Rgb brown{0.55, 0.33, 0.16};
}  // namespace palette

// Deterministic random numbers seeded by a name.
class Rng {
public:
    explicit Rng(const std::string& seed);
    std::uint64_t next();
    // In [0, 1).
    double unit();
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state;
};

Rgb mix(Rgb a, Rgb b, double t);
// Multiplies towards black (f < 1) or mixes towards white (f > 1).
Rgb shade(Rgb c, double f);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
// Fills the current path with a top-to-bottom gradient (the shadow side 25 %
// darker), then strokes the ink outline; the path is consumed.
void fillOutlined(cairo_t* cr, Rgb fill, double outline = 2.0, double alpha = 1.0);
// The same without the outline.
void fillShaded(cairo_t* cr, Rgb fill, double alpha = 1.0);
// A soft white ellipse at 40 %.
void highlight(cairo_t* cr, double x, double y, double rx, double ry, double alpha = 0.4);
// A radial glow from a white core through the hue to transparent by 90 % of r.
void glow(cairo_t* cr, double x, double y, double r, Rgb hue, double alpha = 1.0, double core = 0.25);
// A glowing streak along the y axis, from (x, y0) to (x, y1), halfWidth across.
void streak(cairo_t* cr, double x, double y0, double y1, double halfWidth, Rgb hue, double alpha = 1.0);
// Text set with the bundled DejaVu Sans Bold, centred at (x, y) with the given
// height, a vertical gradient fill, an ink outline and a soft glow.
void logoText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb top, Rgb bottom);
// Plain small text (for icons), centred.
void plainText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb color);
// A star of n points.
void starPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double rotation);

}  // namespace datagen
