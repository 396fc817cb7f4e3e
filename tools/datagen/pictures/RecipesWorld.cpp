// Starfields, the galaxy, planets, the world map, flags and logos.
#include <algorithm>
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

// Draws at (x, y) and at its wrapped copies, so the texture tiles.
template <typename Draw>
void wrapped(double w, double h, double x, double y, double margin, Draw draw) {
    // Tries the nine positions one period around (x, y) and skips those that cannot touch the
    // texture. The margin must be at least as large as the reach of what draw paints, or a part
    // hanging over an edge gets no counterpart on the other side and a seam shows. With w = 100,
    // margin 8 and x = 97, the copies at -3 and 97 are drawn and the one at 197 is dropped.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const double px = x + dx * w, py = y + dy * h;
            if (px < -margin || px > w + margin || py < -margin || py > h + margin) continue;
            draw(px, py);
        }
}

// A view of one of the outline tables below; it does not own the points.
struct Continent {
    const float* points;  // longitude, latitude pairs
    // Number of pairs, not of floats: worldmap reads points up to index 2 * count - 1.
    int count;
};

// Coarse outlines, longitude and latitude in degrees.
const float NORTH_AMERICA[] = {-165, 65, -140, 70, -95, 72, -80, 65, -60, 55, -65, 45, -80, 30, -82, 25, -97, 18,
                               -90, 15, -83, 9, -105, 20, -115, 30, -125, 40, -125, 50, -135, 58, -160, 58};
const float SOUTH_AMERICA[] = {-80, 9, -60, 10, -50, 0, -35, -7, -40, -22, -55, -35, -68, -55, -73, -45, -72, -20,
                               -80, -5};
const float EUROPE_ASIA[] = {-10, 36, -9, 43, 0, 50, 5, 58, 20, 70, 60, 70, 100, 77, 140, 72, 180, 68, 170, 60,
                             140, 50, 130, 35, 120, 25, 108, 10, 100, 15, 95, 20, 80, 8, 72, 20, 60, 25, 48, 30,
                             35, 36, 25, 40, 15, 38, 5, 43};
const float AFRICA[] = {-17, 15, -10, 30, 10, 37, 32, 31, 43, 12, 51, 12, 40, -15, 35, -25, 20, -35, 12, -18,
                        9, 4, -8, 5};
const float AUSTRALIA[] = {114, -22, 130, -12, 142, -11, 153, -27, 147, -38, 135, -35, 115, -34};
const float GREENLAND[] = {-55, 60, -20, 70, -25, 82, -60, 82, -70, 75};
// The outline goes down to latitude -90 at both ends of the longitude range, so the filled shape
// reaches the bottom edge of the map across its full width.
const float ANTARCTICA[] = {-180, -75, -60, -65, 0, -70, 90, -66, 180, -75, 180, -90, -180, -90};

// The division turns bytes into floats and floats into pairs: Australia's 14 floats give a count
// of 7. It works only while the tables are true arrays in scope, since sizeof on a pointer would
// give the pointer's size.
const Continent CONTINENTS[] = {
    {NORTH_AMERICA, sizeof NORTH_AMERICA / sizeof(float) / 2}, {SOUTH_AMERICA, sizeof SOUTH_AMERICA / sizeof(float) / 2},
    {EUROPE_ASIA, sizeof EUROPE_ASIA / sizeof(float) / 2},     {AFRICA, sizeof AFRICA / sizeof(float) / 2},
    {AUSTRALIA, sizeof AUSTRALIA / sizeof(float) / 2},         {GREENLAND, sizeof GREENLAND / sizeof(float) / 2},
    {ANTARCTICA, sizeof ANTARCTICA / sizeof(float) / 2},
};

}  // namespace

void starfield(Frame& f) {
    cairo_t* cr = f.cr;
    // Built from the name alone, so neither the index nor the variant enters the seed. The draws
    // below share this one sequence, and adding, removing or reordering one changes everything
    // after it.
    Rng rng(f.name);
    if (f.variant == 0) {  // hyperspace: long horizontal streaks on transparency
        for (int i = 0; i < 70; ++i) {
            const double y = rng.range(0, f.h), x = rng.range(0, f.w), len = rng.range(30, 140);
            const Rgb hue = rng.below(5) == 0 ? cyan : snow;
            const double a = rng.range(0.3, 1.0);
            // The streak reaches len / 2 to either side of its point, so a margin of len is more
            // than enough. The quarter turn is needed because the streak helper draws along y.
            wrapped(f.w, f.h, x, y, len, [&](double px, double py) {
                cairo_save(cr);
                cairo_translate(cr, px, py);
                cairo_rotate(cr, M_PI / 2);
                streak(cr, 0, -len / 2, len / 2, 1.6, hue, a);
                cairo_restore(cr);
            });
        }
        return;
    }
    // Each style its own backdrop tint, density and star colour.
    static const Rgb backs[] = {night, {0.02, 0.03, 0.10}, {0.06, 0.02, 0.09}, {0.01, 0.05, 0.07}, {0.05, 0.03, 0.02}};
    // Star counts for the whole picture, not per area, so a larger texture with the same style
    // looks sparser.
    static const int densities[] = {220, 140, 300, 180, 260};
    static const Rgb tints[] = {snow, mix(snow, sky, 0.3), mix(snow, violet, 0.3), mix(snow, cyan, 0.3), mix(snow, yolk, 0.3)};
    // Variants 1 to 5 give styles 0 to 4 and variant 6 starts again at 0. Variant 0 has already
    // returned, so it cannot produce a negative index here.
    const int style = (f.variant - 1) % 5;
    setColor(cr, backs[style]);
    cairo_paint(cr);
    // A faint nebula.
    for (int i = 0; i < 4; ++i) {
        const double x = rng.range(0, f.w), y = rng.range(0, f.h), r = rng.range(50, 110);
        const Rgb hue = i % 2 ? violet : sky;
        // The blob's radius is also its margin, so a copy is skipped only when it lies fully
        // outside the texture.
        wrapped(f.w, f.h, x, y, r, [&](double px, double py) {
            cairo_pattern_t* g = cairo_pattern_create_radial(px, py, 0, px, py, r);
            cairo_pattern_add_color_stop_rgba(g, 0, hue.r, hue.g, hue.b, 0.08);
            // The gradient reaches zero alpha exactly at the radius of the arc filled below, which
            // keeps the blob free of a visible rim.
            cairo_pattern_add_color_stop_rgba(g, 1, hue.r, hue.g, hue.b, 0);
            cairo_set_source(cr, g);
            cairo_arc(cr, px, py, r, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        });
    }
    for (int i = 0; i < densities[style]; ++i) {
        // Snaps the star to the middle of a pixel, so small dots look alike instead of smearing
        // differently over their neighbours: 37.8 becomes 37.5.
        const double x = std::floor(rng.range(0, f.w)) + 0.5, y = std::floor(rng.range(0, f.h)) + 0.5;
        // One draw decides colour, size and glint together. Kinds 0 to 2 are the coloured stars
        // and also fall in the smallest size; 70 to 94 are medium, 95 to 99 large, and 97 to 99
        // get a glint as well.
        const int kind = rng.below(100);
        const Rgb hue = kind < 3 ? (kind == 0 ? blood : kind == 1 ? sky : yolk) : tints[style];
        const double size = kind < 70 ? 0.6 : kind < 95 ? 1.0 : 1.5;
        // All random values are drawn before the call to wrapped. Drawn inside the lambda, they
        // would differ between the copies of one star and the tile edges would no longer match.
        const double a = rng.range(0.4, 1.0);
        // The margin of 8 covers the longest reach, the 5 pixel arms of a glint.
        wrapped(f.w, f.h, x, y, 8, [&](double px, double py) {
            ellipsePath(cr, px, py, size, size);
            setColor(cr, hue, a);
            cairo_fill(cr);
            if (kind >= 97) {  // a glint
                cairo_move_to(cr, px - 5, py);
                cairo_line_to(cr, px + 5, py);
                cairo_move_to(cr, px, py - 5);
                cairo_line_to(cr, px, py + 5);
                setColor(cr, hue, 0.6);
                cairo_set_line_width(cr, 0.8);
                cairo_stroke(cr);
            }
        });
    }
}

void galaxy(Frame& f) {
    // A tilted spiral: a glowing core, a faint disc and three arms of stars
    // fading from warm near the core to blue at the rim.
    cairo_t* cr = f.cr;
    Rng rng(f.name);
    // The centre and all radii come from the width alone, so the picture has to be square for the
    // galaxy to sit in its middle.
    const double c = f.w / 2;
    const double tilt = 0.65;
    cairo_save(cr);
    cairo_translate(cr, c, c);
    // The scale squashes the round glow into the tilted disc. The stars below multiply only their
    // y offset by tilt instead, so their dots stay round.
    cairo_scale(cr, 1, tilt);
    glow(cr, 0, 0, c * 0.9, mix(violet, night, 0.3), 0.35, 0.2);
    cairo_restore(cr);
    for (int arm = 0; arm < 3; ++arm) {
        for (int i = 0; i < 700; ++i) {
            // An exponent below 1 shifts the stars outwards, where the arms have more room: a draw
            // of 0.5 becomes about 0.57.
            const double t = std::pow(rng.unit(), 0.8);
            // The arms widen outwards, from 0.12 radians either side at the core to 0.42 at the
            // rim.
            const double spread = rng.range(-0.3, 0.3) * (0.4 + t);
            // The arms start a third of a turn apart, and each winds 4.2 radians, about 240
            // degrees, on its way from the core to the rim.
            const double a = arm * 2 * M_PI / 3 + t * 4.2 + spread;
            const double r = c * (0.06 + 0.82 * t) + rng.range(-3, 3);
            const double x = c + std::cos(a) * r, y = c + std::sin(a) * r * tilt;
            const Rgb hue = mix(mix(yolk, snow, 0.6), mix(sky, white, 0.3), t);
            ellipsePath(cr, x, y, 0.8, 0.8);
            // Alpha falls from 0.84 at the core to 0.04 at the rim; the 1.05 keeps the outermost
            // stars from vanishing.
            setColor(cr, hue, (1.05 - t) * 0.8);
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < 12; ++i) {  // a few bright stars of the arms
        // Repeats the arms' angle formula without the spread, so these stars sit on the centre
        // line of an arm. A change to the winding above has to be made here too.
        const double t = rng.range(0.2, 0.9), a = rng.below(3) * 2 * M_PI / 3 + t * 4.2;
        glow(cr, c + std::cos(a) * c * 0.88 * t, c + std::sin(a) * c * 0.88 * t * tilt, 4, sky, 0.9);
    }
    // The core comes last so that its glow lies over the crowded inner ends of the arms.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_scale(cr, 1, tilt);
    glow(cr, 0, 0, c * 0.32, mix(yolk, snow, 0.4), 1.0, 0.15);
    cairo_restore(cr);
}

void planet(Frame& f) {
    // Planet kinds: 0 water, 1 cave, 2 ice, 3 Earth (bottom centre anchor), 4 sun.
    cairo_t* cr = f.cr;
    // With variant 0 the frame index picks the kind; with any other variant the variant is the
    // kind, whatever the index. Variant 0 with index 2 is ice, variant 3 is Earth in every frame.
    const int kind = f.variant == 0 ? f.index : f.variant;
    // Used as the radius and as both centre coordinates, so in a picture that is not square the
    // planet sits in the top left square.
    const double c = std::min(f.w, f.h) / 2;
    if (kind == 4) {
        glow(cr, c, c, c, ember, 1.0, 0.45);
        ellipsePath(cr, c, c, c * 0.5, c * 0.5);
        fillShaded(cr, yolk);
        return;
    }
    // Indexed by kind, with entries for 0 to 3 only; the sun has returned before this point.
    static const Rgb bodies[] = {sky, brown, mix(cyan, snow, 0.5), sky};
    // The body leaves 15 % of the half size free for the halo, which is drawn first so that the
    // body covers its middle.
    const double r = c * 0.85;
    glow(cr, c, c, c, bodies[kind], 0.35, 0.8);
    ellipsePath(cr, c, c, r, r);
    fillOutlined(cr, bodies[kind], 2);
    cairo_save(cr);
    // The body's outline becomes the clip, so patches and shadow that run over the rim are cut off
    // there.
    ellipsePath(cr, c, c, r, r);
    cairo_clip(cr);
    // The kind is part of the seed, so planets under one name get different patches. Water and
    // Earth share their colours and differ only through this.
    Rng rng(std::string(f.name) + std::to_string(kind));
    for (int i = 0; i < 7; ++i) {
        ellipsePath(cr, c + rng.range(-r, r) * 0.8, c + rng.range(-r, r) * 0.8, r * rng.range(0.15, 0.35), r * rng.range(0.1, 0.25));
        setColor(cr, kind == 1 ? shade(brown, 0.6) : kind == 2 ? snow : leaf, 0.85);
        cairo_fill(cr);
    }
    // Night side.
    cairo_pattern_t* g = cairo_pattern_create_linear(c - r, c - r, c + r, c + r);
    // The gradient runs corner to corner over the body's bounding square, so the shade starts just
    // short of the centre. The lower right rim lies at about 0.85 of the way, where the alpha is
    // about 0.44.
    cairo_pattern_add_color_stop_rgba(g, 0.45, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0.05, 0.6);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Lifts the clip, so this has to come after the shadow's paint, which would otherwise darken
    // the whole picture.
    cairo_restore(cr);
    highlight(cr, c - r * 0.4, c - r * 0.4, r * 0.3, r * 0.2, 0.35);
}

void worldmap(Frame& f) {
    cairo_t* cr = f.cr;
    setColor(cr, mix(night, sky, 0.25));
    cairo_paint(cr);
    setColor(cr, sky, 0.15);
    cairo_set_line_width(cr, 1);
    // Longitude maps linearly to x and latitude to y with north at the top, so 0, 0 lands in the
    // middle of the picture. The outlines below use the same mapping and have to stay in step with
    // the grid.
    for (int lon = -180; lon <= 180; lon += 30) {
        const double x = (lon + 180) / 360.0 * f.w;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, f.h);
    }
    for (int lat = -90; lat <= 90; lat += 30) {
        const double y = (90 - lat) / 180.0 * f.h;
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, f.w, y);
    }
    // One stroke for the whole grid: stroked line by line, the translucent lines would add up to
    // brighter dots at the crossings.
    cairo_stroke(cr);
    for (const Continent& c : CONTINENTS) {
        // Drops the current point, so the first cairo_line_to starts the outline. Without it a
        // line would run in from the start of the previous continent.
        cairo_new_sub_path(cr);
        for (int i = 0; i < c.count; ++i)
            cairo_line_to(cr, (c.points[2 * i] + 180) / 360.0 * f.w, (90 - c.points[2 * i + 1]) / 180.0 * f.h);
        cairo_close_path(cr);
    }
    fillOutlined(cr, leaf, 1.0);
}

void flag(Frame& f) {
    // The languages in order: en fr de it es ru he el pl ro pt ja ko cs nl.
    cairo_t* cr = f.cr;
    // Leaves 2 pixels free on each side, room for the outer half of the border stroked at the end.
    // All the coordinates below are relative to this inner area.
    const double w = f.w - 4, h = f.h - 4;
    cairo_translate(cr, 2, 2);
    // These local colours hide the palette's names inside this function, white among them.
    const Rgb red{0.8, 0.1, 0.15}, blue{0.0, 0.2, 0.6}, white{1, 1, 1}, black{0.05, 0.05, 0.05},
        gold{1.0, 0.8, 0.0}, green{0.0, 0.55, 0.25}, lightBlue{0.05, 0.4, 0.8};
    auto vertical = [&](Rgb a, Rgb b, Rgb c) {
        const Rgb colors[] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            // The extra half pixel runs under the next stripe, so no gap shows where edges fall
            // between pixels. The last stripe's excess lies beneath the border.
            cairo_rectangle(cr, w * i / 3, 0, w / 3 + 0.5, h);
            setColor(cr, colors[i]);
            cairo_fill(cr);
        }
    };
    auto horizontal = [&](Rgb a, Rgb b, Rgb c) {
        const Rgb colors[] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            cairo_rectangle(cr, 0, h * i / 3, w, h / 3 + 0.5);
            setColor(cr, colors[i]);
            cairo_fill(cr);
        }
    };
    auto fill = [&](Rgb c) {
        cairo_rectangle(cr, 0, 0, w, h);
        setColor(cr, c);
        cairo_fill(cr);
    };
    switch (f.index) {
        case 0:  // a union flag: blue, white and red crosses
            fill(blue);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w, h);
            cairo_move_to(cr, w, 0);
            cairo_line_to(cr, 0, h);
            setColor(cr, white);
            cairo_set_line_width(cr, h * 0.2);
            cairo_stroke(cr);
            cairo_rectangle(cr, w * 0.4, 0, w * 0.2, h);
            cairo_rectangle(cr, 0, h * 0.35, w, h * 0.3);
            setColor(cr, white);
            cairo_fill(cr);
            // The red bars are narrower than the white ones and centred on them, leaving a white
            // edge of 0.05 w or 0.05 h on each side.
            cairo_rectangle(cr, w * 0.45, 0, w * 0.1, h);
            cairo_rectangle(cr, 0, h * 0.4, w, h * 0.2);
            setColor(cr, red);
            cairo_fill(cr);
            break;
        case 1: vertical(blue, white, red); break;
        case 2: horizontal(black, red, gold); break;
        case 3: vertical(green, white, red); break;
        case 4:
            horizontal(red, gold, red);
            // Widens the middle band over the equal thirds, giving a quarter, a half and a
            // quarter.
            cairo_rectangle(cr, 0, h * 0.25, w, h * 0.5);
            setColor(cr, gold);
            cairo_fill(cr);
            break;
        case 5: horizontal(white, blue, red); break;
        case 6:  // white, two blue bands and a star
            fill(white);
            cairo_rectangle(cr, 0, h * 0.12, w, h * 0.14);
            cairo_rectangle(cr, 0, h * 0.74, w, h * 0.14);
            setColor(cr, blue);
            cairo_fill(cr);
            starPath(cr, w / 2, h / 2, h * 0.2, h * 0.1, 6, 0);
            setColor(cr, blue);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        case 7:  // blue and white stripes with a cross
            for (int i = 0; i < 9; ++i) {
                cairo_rectangle(cr, 0, h * i / 9, w, h / 9 + 0.5);
                // Even stripes are blue, so the nine stripes begin and end with blue.
                setColor(cr, i % 2 ? white : lightBlue);
                cairo_fill(cr);
            }
            // The corner square is five stripes high, and the cross arms take the middle ninth of
            // it, with two ninths free on either side.
            cairo_rectangle(cr, 0, 0, h * 5 / 9, h * 5 / 9);
            setColor(cr, lightBlue);
            cairo_fill(cr);
            cairo_rectangle(cr, h * 2 / 9, 0, h / 9, h * 5 / 9);
            cairo_rectangle(cr, 0, h * 2 / 9, h * 5 / 9, h / 9);
            setColor(cr, white);
            cairo_fill(cr);
            break;
        case 8:
            cairo_rectangle(cr, 0, 0, w, h / 2);
            setColor(cr, white);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, h / 2, w, h / 2);
            setColor(cr, red);
            cairo_fill(cr);
            break;
        case 9: vertical(blue, gold, red); break;
        case 10:
            cairo_rectangle(cr, 0, 0, w * 0.4, h);
            setColor(cr, green);
            cairo_fill(cr);
            cairo_rectangle(cr, w * 0.4, 0, w * 0.6, h);
            setColor(cr, red);
            cairo_fill(cr);
            ellipsePath(cr, w * 0.4, h / 2, h * 0.2, h * 0.2);
            setColor(cr, gold);
            cairo_fill(cr);
            break;
        case 11:
            fill(white);
            ellipsePath(cr, w / 2, h / 2, h * 0.3, h * 0.3);
            setColor(cr, red);
            cairo_fill(cr);
            break;
        case 12:
            fill(white);
            // With y pointing down, the angles from pi to 2 pi cover the upper half of the disc;
            // the second arc fills the lower half.
            cairo_arc(cr, w / 2, h / 2, h * 0.25, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            setColor(cr, red);
            cairo_fill(cr);
            cairo_arc(cr, w / 2, h / 2, h * 0.25, 0, M_PI);
            cairo_close_path(cr);
            setColor(cr, blue);
            cairo_fill(cr);
            break;
        case 13:
            cairo_rectangle(cr, 0, 0, w, h / 2);
            setColor(cr, white);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, h / 2, w, h / 2);
            setColor(cr, red);
            cairo_fill(cr);
            // The wedge is drawn after both halves because it overlaps them, with its tip at
            // mid-height.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, w * 0.45, h / 2);
            cairo_line_to(cr, 0, h);
            cairo_close_path(cr);
            setColor(cr, blue);
            cairo_fill(cr);
            break;
        // Index 14, the last language in the list, and any index beyond it.
        default: horizontal(red, white, blue); break;
    }
    cairo_rectangle(cr, 0, 0, w, h);
    setColor(cr, ink, 0.85);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void logo(Frame& f) {
    if (f.variant == 0) {
        glow(f.cr, f.w / 2, f.h / 2, f.w * 0.45, violet, 0.25, 0.3);
        // The maker's name; the resource keeps its own.
        logoText(f.cr, "QUILVANE", f.w / 2, f.h / 2, f.h * 0.26, snow, violet);
        return;
    }
    logoText(f.cr, "QV5", f.w / 2, f.h * 0.5, f.h * 0.62, yolk, ember);
}

void twirl(Frame& f) {
    // A soft swirl on a disc: three spiral arms of overlapping soft dabs that
    // thin and fade towards the rim over a faint wash. The title draws it
    // tinted white and black at up to three times its size behind the logo,
    // so it stays mostly transparent and ends inside 90 % of the radius.
    cairo_t* cr = f.cr;
    const double c = f.w / 2.0, radius = c * 0.9;
    cairo_pattern_t* wash = cairo_pattern_create_radial(c, c, 0, c, c, radius);
    cairo_pattern_add_color_stop_rgba(wash, 0, 1, 1, 1, 0.2);
    cairo_pattern_add_color_stop_rgba(wash, 0.6, 1, 1, 1, 0.1);
    cairo_pattern_add_color_stop_rgba(wash, 1, 1, 1, 1, 0);
    cairo_set_source(cr, wash);
    // Painting the whole picture is harmless: past its last stop a radial gradient continues with
    // that stop's colour, here fully transparent.
    cairo_paint(cr);
    cairo_pattern_destroy(wash);
    // Near the rim neighbouring dabs are about 0.08 of the radius apart and 0.07 in radius, so
    // they still overlap. Far fewer dabs would break the arms into beads.
    constexpr int ARMS = 3, DABS = 90;
    for (int arm = 0; arm < ARMS; ++arm) {
        for (int i = 0; i < DABS; ++i) {
            const double t = (i + 0.5) / DABS;
            // One and a quarter turns from the centre out.
            const double r = radius * (0.08 + 0.8 * t);
            const double angle = arm * 2 * M_PI / ARMS + t * 2.5 * M_PI;
            const double x = c + r * std::cos(angle), y = c + r * std::sin(angle);
            // The dab never reaches past the disc's edge.
            const double size = std::min(radius * (0.15 - 0.08 * t), radius - r);
            if (size <= 0.5) continue;
            const double alpha = 0.08 + 0.16 * (1.0 - t);
            cairo_pattern_t* dab = cairo_pattern_create_radial(x, y, 0, x, y, size);
            cairo_pattern_add_color_stop_rgba(dab, 0, 1, 1, 1, alpha);
            cairo_pattern_add_color_stop_rgba(dab, 1, 1, 1, 1, 0);
            cairo_set_source(cr, dab);
            cairo_arc(cr, x, y, size, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(dab);
        }
    }
}

void portal(Frame& f) {
    cairo_t* cr = f.cr;
    const double c = std::min(f.w, f.h) / 2;
    if (f.variant == 1 && f.index == 1) {  // the rippling inside
        // From the largest disc to the smallest, since each covers the middle of the one before
        // and leaves only a ring of it in view.
        for (int i = 6; i >= 1; --i) {
            ellipsePath(cr, c, c, c * i / 6.5, c * i / 6.5);
            setColor(cr, i % 2 ? violet : mix(violet, night, 0.5), 0.9);
            cairo_fill(cr);
        }
        return;
    }
    if (f.variant == 0) {  // tinted in play: light and neutral so the tint shows
        glow(cr, c, c, c, white, 0.8, 0.5);
        ellipsePath(cr, c, c, c * 0.7, c * 0.7);
        setColor(cr, mix(white, steel, 0.3), 0.9);
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            // Each arc spans 3.5 radians, about 200 degrees, and starts 2 radians after the
            // previous one. The radii of 0.5, 0.58 and 0.66 keep them all inside the disc of 0.7.
            cairo_arc(cr, c, c, c * (0.5 + i * 0.08), i * 2.0, i * 2.0 + 3.5);
            setColor(cr, mix(steel, white, 0.4 + 0.3 * i), 0.9);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        return;
    }
    glow(cr, c, c, c, violet, 0.8, 0.5);
    ellipsePath(cr, c, c, c * 0.7, c * 0.7);
    setColor(cr, night, 0.9);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, c, c, c * (0.5 + i * 0.08), i * 2.0, i * 2.0 + 3.5);
        setColor(cr, mix(violet, white, 0.3 * i), 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    if (f.variant == 1) {
        // The frame's stroke covers 0.72 to 0.84 of c, just outside the dark disc.
        ellipsePath(cr, c, c, c * 0.78, c * 0.78);
        setColor(cr, steel);
        cairo_set_line_width(cr, c * 0.12);
        cairo_stroke(cr);
    }
}

void terrainStrip(Frame& f) {
    cairo_t* cr = f.cr;
    if (f.variant == 0) {  // seaweed columns
        for (int i = 0; i < 6; ++i) {
            // Each stalk stands in the middle of its sixth of the width, so the spacing stays even
            // where two strips meet.
            const double x = f.w * (i + 0.5) / 6;
            cairo_move_to(cr, x, f.h);
            cairo_curve_to(cr, x - 6, f.h * 0.6, x + 6, f.h * 0.4, x, f.h * 0.05);
        }
        setColor(cr, leaf, 0.9);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    // The columns tile: the last height is the first.
    Rng rng(f.name);
    double heights[9];
    // These are y positions, so smaller means taller: variant 1 rises to between 60 and 90 % of
    // the picture's height, the others to between 40 and 70 %.
    for (int i = 0; i < 8; ++i) heights[i] = f.h * (f.variant == 1 ? rng.range(0.1, 0.4) : rng.range(0.3, 0.6));
    heights[8] = heights[0];
    cairo_move_to(cr, 0, f.h);
    for (int i = 0; i <= 8; ++i) cairo_line_to(cr, f.w * i / 8, heights[i]);
    cairo_line_to(cr, f.w, f.h);
    cairo_close_path(cr);
    fillOutlined(cr, f.variant == 1 ? mix(brown, steel, 0.5) : mix(leaf, brown, 0.6), 1.5);
}

}  // namespace datagen::recipes
