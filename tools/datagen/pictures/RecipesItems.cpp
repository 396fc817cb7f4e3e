// Pick-ups, food, debris and small props.
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

// Adds a closed polygon to the path and leaves the painting to the caller. The corners stand at
// even angles and only their distance varies, from 0.6 to 1.0 of r, so with three or more points
// the outline is ragged but cannot cross itself. Each point takes one draw from rng, so the shape
// depends on the state in which rng arrives.
void jagged(cairo_t* cr, Rng& rng, double cx, double cy, double r, int points) {
    // With no current point, the first cairo_line_to acts as a move, so no edge runs in from a
    // shape drawn before.
    cairo_new_sub_path(cr);
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * i / points;
        const double d = r * rng.range(0.6, 1.0);
        cairo_line_to(cr, cx + std::cos(a) * d, cy + std::sin(a) * d);
    }
    cairo_close_path(cr);
}

}  // namespace

void giftbox(Frame& f) {
    // A cube with a ribbon, bobbing a little across the frames.
    const double s = std::min(f.w, f.h);
    // A whole sine cycle per unit of phase closes the loop. The swing is 4 % of the size each way,
    // about 2.6 texels at 64. giftbow repeats this expression, so a change here must be made there
    // too or the bow drifts off the box.
    const double bob = std::sin(f.phase() * 2 * M_PI) * s * 0.04;
    cairo_t* cr = f.cr;
    const double x = s * 0.18, y = s * 0.3 + bob, w = s * 0.64, h = s * 0.55;
    cairo_rectangle(cr, x, y, w, h);
    fillOutlined(cr, blood, 1.8);
    // The lid overhangs the box by 0.04 on each side and starts 0.02 above it.
    cairo_rectangle(cr, x - s * 0.04, y - s * 0.02, w + s * 0.08, s * 0.14);
    fillOutlined(cr, shade(blood, 1.2), 1.8);
    // Drawn after the lid so that the ribbon crosses both. The extra 0.02 of height makes up for
    // the higher start, and the ribbon ends level with the bottom of the box.
    cairo_rectangle(cr, x + w / 2 - s * 0.06, y - s * 0.02, s * 0.12, h + s * 0.02);
    fillOutlined(cr, yolk, 1.2);
    highlight(cr, x + w * 0.25, y + h * 0.3, w * 0.15, h * 0.15);
}

// Draws only the bow, placed to fit the box from giftbox: the knot's centre at 0.27 lies just
// above the lid's edge at 0.28, and both bob alike for the same phase and size.
void giftbow(Frame& f) {
    const double s = std::min(f.w, f.h);
    const double bob = std::sin(f.phase() * 2 * M_PI) * s * 0.04;
    // The loops widen and narrow between 0.85 and 1.15, twice for each bob.
    const double spread = 1.0 + 0.15 * std::sin(f.phase() * 4 * M_PI);
    const double cx = f.w / 2, cy = s * 0.27 + bob;
    for (int side = -1; side <= 1; side += 2) {
        // The offset and the horizontal radius grow by the same factor, so the inner end of each
        // loop stays on cx and never parts from the knot.
        ellipsePath(f.cr, cx + side * s * 0.12 * spread, cy - s * 0.05, s * 0.12 * spread, s * 0.08);
        fillOutlined(f.cr, yolk, 1.5);
    }
    ellipsePath(f.cr, cx, cy, s * 0.06, s * 0.06);
    fillOutlined(f.cr, shade(yolk, 0.9), 1.5);
}

void atom(Frame& f) {
    const double s = std::min(f.w, f.h);
    const double cx = f.w / 2, cy = f.h / 2;
    glow(f.cr, cx, cy, s * 0.5, leaf, 0.5);
    for (int i = 0; i < 3; ++i) {
        cairo_save(f.cr);
        cairo_translate(f.cr, cx, cy);
        // The rings start 60 degrees apart and turn 120 degrees over a unit of phase. An ellipse
        // looks the same after half a turn, so the three rings then cover their starting positions
        // again.
        cairo_rotate(f.cr, i * M_PI / 3 + f.phase() * M_PI / 3 * 2);
        ellipsePath(f.cr, 0, 0, s * 0.42, s * 0.15);
        setColor(f.cr, cyan, 0.9);
        cairo_set_line_width(f.cr, 2);
        cairo_stroke(f.cr);
        // The angle runs along the ellipse in the ring's own rotated axes, with the same radii of
        // 0.42 and 0.15, which keeps the glowing dot on its ring. The step of 2 radians spreads
        // the dots out.
        const double a = f.phase() * 2 * M_PI + i * 2;
        glow(f.cr, std::cos(a) * s * 0.42, std::sin(a) * s * 0.15, s * 0.1, cyan);
        // Undoes this ring's rotation; otherwise the angles would add up from ring to ring and the
        // nucleus below would be misplaced.
        cairo_restore(f.cr);
    }
    ellipsePath(f.cr, cx, cy, s * 0.11, s * 0.11);
    fillOutlined(f.cr, leaf, 1.5);
}

void coin(Frame& f) {
    const double s = std::min(f.w, f.h);
    // The absolute value makes one unit of phase half a turn: face on at 0, edge on at 0.5, face
    // on again at 1.
    const double spin = std::fabs(std::cos(f.phase() * M_PI));
    // The floor takes over once spin falls below 0.15 (0.06 / 0.4), so the coin seen edge on is
    // still a visible sliver.
    const double rx = std::max(s * 0.06, s * 0.4 * spin);
    ellipsePath(f.cr, f.w / 2, f.h / 2, rx, s * 0.4);
    fillOutlined(f.cr, yolk, 1.6);
    // On a narrow coin the inner ring would run into the rim. At spin 0.3 and a size of 32 the gap
    // between them is about 1.3 texels, less than the 1.5 line.
    if (spin > 0.3) {
        ellipsePath(f.cr, f.w / 2, f.h / 2, rx * 0.65, s * 0.27);
        setColor(f.cr, shade(yolk, 0.8));
        cairo_set_line_width(f.cr, 1.5);
        cairo_stroke(f.cr);
    }
    highlight(f.cr, f.w / 2 - rx * 0.3, f.h / 2 - s * 0.15, rx * 0.25, s * 0.1, 0.6);
}

void key(Frame& f) {
    const double s = std::min(f.w, f.h);
    cairo_t* cr = f.cr;
    cairo_translate(cr, f.w / 2, f.h / 2);
    // The key leans 45 degrees and sways about 14 degrees either way. From here on the origin is
    // the cell's centre and y runs along the shaft.
    cairo_rotate(cr, 0.25 * std::sin(f.phase() * 2 * M_PI) - M_PI / 4);
    // The glow follows the same sine as the sway, its strength moving between 0.2 and 0.5.
    glow(cr, 0, 0, s * 0.5, yolk, 0.35 + 0.15 * std::sin(f.phase() * 2 * M_PI));
    ellipsePath(cr, 0, -s * 0.22, s * 0.14, s * 0.14);
    cairo_rectangle(cr, -s * 0.045, -s * 0.1, s * 0.09, s * 0.45);
    cairo_rectangle(cr, 0, s * 0.2, s * 0.14, s * 0.06);
    cairo_rectangle(cr, 0, s * 0.29, s * 0.1, s * 0.06);
    fillOutlined(cr, yolk, 1.4);
    // The hole is a dark disc painted over the bow, not an opening, so it has to come after the
    // yellow fill.
    ellipsePath(cr, 0, -s * 0.22, s * 0.06, s * 0.06);
    setColor(cr, ink, 0.85);
    cairo_fill(cr);
}

void food(Frame& f) {
    // Ten food kinds: drumsticks, legs and roasts in warm browns.
    const double s = std::min(f.w, f.h);
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, cy = f.h / 2;
    // Shade repeats every four indices and shape every three, so a pair recurs only after twelve
    // and the ten kinds all differ. Index 7, for example, is a roast (7 % 3 = 1) with an ember
    // share of 0.15 + 0.05 * 3 = 0.3.
    const Rgb meat = mix(brown, ember, 0.15 + 0.05 * (f.index % 4));
    const int kind = f.index % 3;
    if (kind == 0) {  // drumstick
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Drumsticks have indices 0, 3, 6 and 9, so this term tilts each one differently, from -45
        // degrees to about +7.
        cairo_rotate(cr, -M_PI / 4 + f.index * 0.1);
        cairo_rectangle(cr, -s * 0.04, s * 0.05, s * 0.08, s * 0.3);
        fillOutlined(cr, snow, 1.2);
        ellipsePath(cr, -s * 0.05, s * 0.37, s * 0.06, s * 0.05);
        ellipsePath(cr, s * 0.05, s * 0.37, s * 0.06, s * 0.05);
        fillOutlined(cr, snow, 1.2);
        // The meat reaches down to 0.17 and covers the bone's upper end, which starts at 0.05;
        // hence the bone is drawn first.
        ellipsePath(cr, 0, -s * 0.08, s * 0.2, s * 0.25);
        fillOutlined(cr, meat, 1.5);
        highlight(cr, -s * 0.07, -s * 0.16, s * 0.06, s * 0.08);
        cairo_restore(cr);
    } else if (kind == 1) {  // roast
        ellipsePath(cr, cx, cy + s * 0.05, s * 0.38, s * 0.26);
        fillOutlined(cr, meat, 1.5);
        for (int side = -1; side <= 1; side += 2) {
            cairo_rectangle(cr, cx + side * s * 0.3 - s * 0.04, cy - s * 0.2, s * 0.08, s * 0.15);
            fillOutlined(cr, snow, 1.2);
        }
        highlight(cr, cx - s * 0.12, cy - s * 0.05, s * 0.12, s * 0.07);
    } else {  // leg
        ellipsePath(cr, cx - s * 0.05, cy, s * 0.22, s * 0.3);
        fillOutlined(cr, meat, 1.5);
        cairo_rectangle(cr, cx + s * 0.1, cy + s * 0.12, s * 0.25, s * 0.07);
        fillOutlined(cr, snow, 1.2);
        highlight(cr, cx - s * 0.12, cy - s * 0.1, s * 0.07, s * 0.1);
    }
    // This stands after the drumstick's cairo_restore, so the garnish sits at the same place in
    // the cell for every shape.
    if (f.index >= 6) {  // bigger portions carry a garnish
        ellipsePath(cr, cx + s * 0.2, cy - s * 0.25, s * 0.07, s * 0.05);
        fillOutlined(cr, leaf, 1.0);
    }
}

void popcorn(Frame& f) {
    // The index is part of the seed, so each frame gets its own arrangement of puffs.
    Rng rng(std::string(f.name) + std::to_string(f.index));
    const double s = std::min(f.w, f.h);
    // The four puffs are gathered in one path and painted together. An offset of up to 0.15 plus
    // the radius of 0.2 keeps them within 0.35 of the centre.
    for (int i = 0; i < 4; ++i)
        ellipsePath(f.cr, f.w / 2 + rng.range(-s * 0.15, s * 0.15), f.h / 2 + rng.range(-s * 0.15, s * 0.15), s * 0.2,
                    s * 0.18);
    fillOutlined(f.cr, snow, 1.2);
    ellipsePath(f.cr, f.w / 2, f.h / 2 + s * 0.15, s * 0.1, s * 0.07);
    fillOutlined(f.cr, yolk, 1.0);
}

void corn(Frame& f) {
    cairo_t* cr = f.cr;
    const double cy = f.h / 2;
    // Husk leaves, then the cob with kernel rows.
    cairo_move_to(cr, f.w * 0.02, cy);
    // The control points touch the cell's top edge, but a Bezier curve stays within the hull of
    // its points, so the husk does not leave the cell. Its blunt end at 0.5 is hidden by the cob
    // drawn next.
    cairo_curve_to(cr, f.w * 0.2, cy - f.h * 0.5, f.w * 0.4, cy - f.h * 0.3, f.w * 0.5, cy - f.h * 0.1);
    cairo_line_to(cr, f.w * 0.5, cy + f.h * 0.1);
    cairo_curve_to(cr, f.w * 0.4, cy + f.h * 0.3, f.w * 0.2, cy + f.h * 0.5, f.w * 0.02, cy);
    fillOutlined(cr, leaf, 2);
    ellipsePath(cr, f.w * 0.55, cy, f.w * 0.42, f.h * 0.3);
    fillOutlined(cr, yolk, 2);
    // Twelve columns run from 0.25 to 0.855 of the width. At both ends the cob's half height is
    // about 0.21, just what the outer rows need (0.15 + 0.06), so more columns or a wider step
    // would hang over its edge.
    for (int i = 0; i < 12; ++i)
        for (int j = -1; j <= 1; ++j) {
            ellipsePath(cr, f.w * (0.25 + i * 0.055), cy + j * f.h * 0.15, f.w * 0.02, f.h * 0.06);
            setColor(cr, shade(yolk, 0.8), 0.8);
            cairo_fill(cr);
        }
    highlight(cr, f.w * 0.55, cy - f.h * 0.12, f.w * 0.25, f.h * 0.07);
}

void debris(Frame& f) {
    // Seeded by the name alone, unlike popcorn: frames that share a name and variant get the same
    // shard. Only the variants that call jagged draw from it.
    Rng rng(f.name);
    const double s = std::min(f.w, f.h);
    const double cx = f.w / 2, cy = f.h / 2;
    cairo_t* cr = f.cr;
    switch (f.variant) {
        case 0:  // panel
            cairo_move_to(cr, s * 0.1, s * 0.2);
            cairo_line_to(cr, s * 0.9, s * 0.1);
            cairo_line_to(cr, s * 0.8, s * 0.85);
            cairo_line_to(cr, s * 0.2, s * 0.9);
            cairo_close_path(cr);
            fillOutlined(cr, steel, 1.5);
            // The rivets have a fixed radius in texels and do not grow with the picture.
            ellipsePath(cr, s * 0.3, s * 0.3, 1.2, 1.2);
            ellipsePath(cr, s * 0.7, s * 0.25, 1.2, 1.2);
            setColor(cr, ink);
            cairo_fill(cr);
            break;
        case 1:  // screw
            cairo_rectangle(cr, cx - s * 0.1, cy - s * 0.1, s * 0.2, s * 0.45);
            fillOutlined(cr, steel, 1.2);
            // The head comes after the shank and hides its top end, which starts at 0.1 above the
            // centre.
            ellipsePath(cr, cx, cy - s * 0.2, s * 0.28, s * 0.14);
            fillOutlined(cr, steel, 1.2);
            break;
        case 2:  // nut
            cairo_new_sub_path(cr);
            for (int i = 0; i < 6; ++i)
                cairo_line_to(cr, cx + std::cos(i * M_PI / 3) * s * 0.4, cy + std::sin(i * M_PI / 3) * s * 0.4);
            cairo_close_path(cr);
            fillOutlined(cr, steel, 1.2);
            ellipsePath(cr, cx, cy, s * 0.15, s * 0.15);
            setColor(cr, ink);
            cairo_fill(cr);
            break;
        case 3:
        case 4:  // glass
            jagged(cr, rng, cx, cy, s * 0.45, f.variant == 3 ? 5 : 4);
            setColor(cr, mix(cyan, white, 0.5), 0.55);
            // Keeps the path, which cairo_fill would clear, so that the bright edge follows the
            // same random outline.
            cairo_fill_preserve(cr);
            setColor(cr, white, 0.9);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            break;
        case 5:  // egg shell
            jagged(cr, rng, cx, cy, s * 0.45, 6);
            fillOutlined(cr, snow, 1.4);
            break;
        case 6:  // crystal
            cairo_move_to(cr, cx, s * 0.05);
            cairo_line_to(cr, cx + s * 0.25, cy);
            cairo_line_to(cr, cx, s * 0.95);
            cairo_line_to(cr, cx - s * 0.25, cy);
            cairo_close_path(cr);
            fillOutlined(cr, violet, 1.4);
            highlight(cr, cx - s * 0.06, cy - s * 0.15, s * 0.05, s * 0.12, 0.7);
            break;
        default:
            jagged(cr, rng, cx, cy, s * 0.45, 7);
            fillOutlined(cr, brown, 1.4);
            break;
    }
}

void football(Frame& f) {
    const double r = std::min(f.w, f.h) * 0.44;
    ellipsePath(f.cr, f.w / 2, f.h / 2, r, r);
    fillOutlined(f.cr, snow, 1.5);
    cairo_new_sub_path(f.cr);
    // Starting at -90 degrees puts a corner of the pentagon at the top, as y points down.
    for (int i = 0; i < 5; ++i)
        cairo_line_to(f.cr, f.w / 2 + std::cos(i * 2 * M_PI / 5 - M_PI / 2) * r * 0.4,
                      f.h / 2 + std::sin(i * 2 * M_PI / 5 - M_PI / 2) * r * 0.4);
    cairo_close_path(f.cr);
    setColor(f.cr, ink);
    cairo_fill(f.cr);
    highlight(f.cr, f.w / 2 - r * 0.4, f.h / 2 - r * 0.45, r * 0.25, r * 0.15);
}

void bomb(Frame& f) {
    const double r = std::min(f.w, f.h) * 0.36;
    ellipsePath(f.cr, f.w / 2, f.h / 2 + r * 0.15, r, r);
    fillOutlined(f.cr, mix(ink, steel, 0.4), 1.6);
    // The neck reaches down to 0.7 r above the centre while the body's top is at 0.85 r, so the
    // two overlap and leave no gap.
    cairo_rectangle(f.cr, f.w / 2 - r * 0.25, f.h / 2 - r * 1.0, r * 0.5, r * 0.3);
    fillOutlined(f.cr, steel, 1.2);
    glow(f.cr, f.w / 2 + r * 0.3, f.h / 2 - r * 1.15, r * 0.45, ember);
    highlight(f.cr, f.w / 2 - r * 0.35, f.h / 2 - r * 0.2, r * 0.25, r * 0.15);
}

void artifact(Frame& f) {
    static const Rgb hues[] = {cyan, violet, yolk, leaf};
    const double s = std::min(f.w, f.h);
    glow(f.cr, f.w / 2, f.h / 2, s * 0.5, hues[f.index % 4], 0.6);
    // Hues repeat after four indices but the number of points keeps growing: index 4 is cyan like
    // index 0, with eight points instead of four.
    starPath(f.cr, f.w / 2, f.h / 2, s * 0.32, s * 0.16, 4 + f.index, 0);
    fillOutlined(f.cr, hues[f.index % 4], 1.6);
    highlight(f.cr, f.w / 2 - s * 0.08, f.h / 2 - s * 0.1, s * 0.07, s * 0.05, 0.7);
}

// The index picks a part of the plant here, not a step of an animation.
void plant(Frame& f) {
    const double s = std::min(f.w, f.h);
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, cy = f.h / 2;
    switch (f.index) {
        case 0:  // stem: a band along x, tiled along the stem path
            cairo_rectangle(cr, 0, cy - s * 0.12, f.w, s * 0.24);
            fillShaded(cr, shade(leaf, 0.7));
            setColor(cr, shade(leaf, 0.45));
            cairo_set_line_width(cr, 2);
            // Only the long sides get a line. An outline around the whole band would draw a bar
            // across the stem at every joint between tiles.
            for (double y : {cy - s * 0.12, cy + s * 0.12}) {
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, f.w, y);
            }
            cairo_stroke(cr);
            break;
        case 1:  // head: a flower mouth
            for (int i = 0; i < 6; ++i)
                ellipsePath(cr, cx + std::cos(i * M_PI / 3) * s * 0.25, cy + std::sin(i * M_PI / 3) * s * 0.25,
                            s * 0.14, s * 0.14);
            fillOutlined(cr, violet, 1.5);
            ellipsePath(cr, cx, cy, s * 0.2, s * 0.2);
            fillOutlined(cr, yolk, 1.5);
            break;
        case 4: {  // the bulb (the fruit): covers the enemy's circle at (10, 0), radius 45
            // These are texels, not shares of s, because they must match the enemy's circle: even
            // the flattened height, 50 * 0.96 = 48, exceeds its radius of 45. The cell must be at
            // least 120 wide and 96 high to hold the bulb.
            const double bx = cx + 10, r = 50;
            ellipsePath(cr, bx, cy, r, r * 0.96);
            fillOutlined(cr, mix(snow, blood, 0.15), 2);
            for (int i = -1; i <= 1; ++i) {
                // The outer ribs only just fit: at 0.45 r from the middle the bulb is about 42.9
                // high, and a rib reaches 42.5.
                ellipsePath(cr, bx + i * r * 0.45, cy, r * 0.18, r * 0.85);
                setColor(cr, shade(snow, 0.82), 0.6);
                cairo_fill(cr);
            }
            highlight(cr, bx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14, 0.6);
            break;
        }
        case 5: {  // the bulb's swaying leaf: its stalk at the centre, the blade out to the right
            // The blade has only the right half of the cell, so its stalk stays put when the
            // picture is turned about its centre.
            const double l = f.w * 0.5;
            cairo_move_to(cr, cx, cy);
            cairo_curve_to(cr, cx + l * 0.3, cy - s * 0.26, cx + l * 0.75, cy - s * 0.24, cx + l * 0.99, cy);
            cairo_curve_to(cr, cx + l * 0.75, cy + s * 0.2, cx + l * 0.3, cy + s * 0.2, cx, cy);
            fillOutlined(cr, mix(leaf, snow, 0.35), 1.5);
            cairo_move_to(cr, cx, cy);
            cairo_line_to(cr, cx + l * 0.92, cy - s * 0.02);
            setColor(cr, shade(leaf, 0.55));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
        }
        // Both leaves share one outline and differ in shade. They grow from the left edge, not
        // from the centre as the bulb's leaf does.
        default:  // leaves of the stem (2 and 3)
            cairo_move_to(cr, s * 0.05, cy);
            cairo_curve_to(cr, s * 0.3, cy - s * 0.35, s * 0.7, cy - s * 0.35, s * 0.95, cy);
            cairo_curve_to(cr, s * 0.7, cy + s * 0.25, s * 0.3, cy + s * 0.25, s * 0.05, cy);
            fillOutlined(cr, f.index == 3 ? shade(leaf, 0.85) : leaf, 1.5);
            cairo_move_to(cr, s * 0.08, cy);
            cairo_line_to(cr, s * 0.88, cy - s * 0.03);
            setColor(cr, shade(leaf, 0.55));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            break;
    }
}

void fryingPan(Frame& f) {
    const double s = std::min(f.w, f.h);
    cairo_translate(f.cr, f.w / 2, f.h / 2);
    // The move to the centre has to come before the rotation, or the pan would circle the cell's
    // corner. One full turn per unit of phase joins the end of the cycle to its start.
    cairo_rotate(f.cr, f.phase() * 2 * M_PI);
    cairo_rectangle(f.cr, s * 0.2, -s * 0.05, s * 0.3, s * 0.1);
    fillOutlined(f.cr, brown, 1.4);
    // Painted over the handle, whose inner end at 0.2 lies under the pan's edge at 0.24.
    ellipsePath(f.cr, -s * 0.08, 0, s * 0.32, s * 0.32);
    fillOutlined(f.cr, mix(ink, steel, 0.5), 1.6);
    highlight(f.cr, -s * 0.18, -s * 0.12, s * 0.12, s * 0.06);
}

}  // namespace datagen::recipes
