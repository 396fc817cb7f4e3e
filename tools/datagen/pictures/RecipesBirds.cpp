// Birds, feathers and eggs.
#include <cmath>
#include <utility>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

// The pupil moves with lookX and lookY as fractions of r, sideways by at most 0.4 r for values
// from -1 to 1. Since cairo's y grows downwards, the default lookY of 0.35 gives a slightly
// lowered gaze.
void eye(cairo_t* cr, double x, double y, double r, double lookX = 0, double lookY = 0.35) {
    ellipsePath(cr, x, y, r, r * 1.1);
    fillOutlined(cr, snow, std::max(1.0, r * 0.25));
    ellipsePath(cr, x + lookX * r * 0.4, y + lookY * r, r * 0.5, r * 0.55);
    setColor(cr, ink);
    cairo_fill(cr);
    ellipsePath(cr, x + lookX * r * 0.4 - r * 0.15, y + lookY * r - r * 0.2, r * 0.15, r * 0.15);
    setColor(cr, white, 0.9);
    cairo_fill(cr);
}

void beak(cairo_t* cr, double x, double y, double size, bool bOpen = false) {
    cairo_move_to(cr, x - size * 0.6, y);
    cairo_line_to(cr, x + size * 0.6, y);
    cairo_line_to(cr, x, y + size * (bOpen ? 1.2 : 0.9));
    cairo_close_path(cr);
    fillOutlined(cr, ember, std::max(1.0, size * 0.2));
}

void comb(cairo_t* cr, double x, double y, double size) {
    for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, x + i * size * 0.45, y - (i == 0 ? size * 0.25 : 0), size * 0.35, size * 0.45);
    }
    fillOutlined(cr, blood, std::max(1.0, size * 0.15));
}

// Draws an ellipse hinged near its inner end. Its centre lies 0.8 rx along the rotated x axis, so
// it runs from -0.2 rx to 1.8 rx and the short part behind the hinge can hide under a body drawn
// later. Angles near M_PI point it to the left, and adding to M_PI lifts the tip.
void wing(cairo_t* cr, double x, double y, double rx, double ry, double angle, Rgb color, double outline) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    ellipsePath(cr, rx * 0.8, 0, rx, ry);
    fillOutlined(cr, shade(color, 0.92), outline);
    cairo_restore(cr);
}

// A hen seen from the front, centred in a w x h cell: body, wings, head.
void hen(cairo_t* cr, double w, double h, double flap, Rgb body, int headgear, double scale = 1.0) {
    const double s = std::min(w, h) * scale;
    const double cx = w / 2, cy = h / 2 + s * 0.08;
    const double ol = std::max(1.2, s * 0.045);
    // The flap is counted in cycles, so 0 and 1 give the same pose and the frames loop. The tip's
    // lift runs from 0.3 - 0.5 = -0.2 to 0.3 + 0.5 = 0.8 radians, highest at a flap of 0.25.
    const double a = 0.5 * std::sin(flap * 2 * M_PI);
    wing(cr, cx - s * 0.2, cy, s * 0.22, s * 0.12, M_PI + 0.3 + a, body, ol);
    cairo_save(cr);
    // The right wing is the left one mirrored. The origin has to move to the hinge before the x
    // axis is flipped, and the wing is then drawn at (0, 0) with the same angle, so both tips rise
    // together.
    cairo_translate(cr, cx + s * 0.2, cy);
    cairo_scale(cr, -1, 1);
    wing(cr, 0, 0, s * 0.22, s * 0.12, M_PI + 0.3 + a, body, ol);
    cairo_restore(cr);
    ellipsePath(cr, cx, cy + s * 0.08, s * 0.26, s * 0.3);
    fillOutlined(cr, body, ol);
    highlight(cr, cx - s * 0.1, cy - s * 0.04, s * 0.08, s * 0.1);
    const double hy = cy - s * 0.2;
    // Drawn before the head, which covers the comb's lower edge.
    if (headgear == 0) comb(cr, cx, hy - s * 0.16, s * 0.12);
    ellipsePath(cr, cx, hy, s * 0.17, s * 0.16);
    fillOutlined(cr, body, ol);
    eye(cr, cx - s * 0.07, hy - s * 0.02, s * 0.055);
    eye(cr, cx + s * 0.07, hy - s * 0.02, s * 0.055);
    beak(cr, cx, hy + s * 0.05, s * 0.07);
    if (headgear == 1) {  // pilot cap and goggles
        // From M_PI to 2 * M_PI cairo's arc passes over the top, because y points down, and
        // closing it gives the cap a flat lower edge. A current point left in the path would be
        // joined to the arc by a line, so the path must be empty here.
        cairo_arc(cr, cx, hy - s * 0.04, s * 0.17, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutlined(cr, brown, ol);
    } else if (headgear == 2) {  // helmet
        ellipsePath(cr, cx, hy, s * 0.22, s * 0.21);
        setColor(cr, cyan, 0.25);
        cairo_fill_preserve(cr);
        setColor(cr, ink, 0.85);
        cairo_set_line_width(cr, ol);
        cairo_stroke(cr);
        highlight(cr, cx - s * 0.08, hy - s * 0.09, s * 0.06, s * 0.04, 0.7);
    } else if (headgear == 3) {  // crown
        starPath(cr, cx, hy - s * 0.2, s * 0.1, s * 0.05, 5, 0);
        fillOutlined(cr, yolk, ol * 0.7);
    }
    // Feet.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * s * 0.1, cy + s * 0.36);
        cairo_line_to(cr, cx + side * s * 0.1, cy + s * 0.43);
        setColor(cr, ember);
        cairo_set_line_width(cr, ol);
        cairo_stroke(cr);
    }
}

// Layers the chick from back to front: wings, body, tuft, beak, eyes, then the translucent mask or
// ice over them. With bEyesOnly the first group is skipped while s, cx and cy stay the same, so
// the eyes fall exactly where a full chick has them in a cell of equal size.
void drawChick(cairo_t* cr, double w, double h, double flap, bool bScuba, bool bFrozen, bool bEyesOnly = false) {
    const double s = std::min(w, h);
    const double cx = w / 2, cy = h / 2 + s * 0.05;
    const double ol = std::max(1.2, s * 0.04);
    const Rgb body = bFrozen ? mix(yolk, cyan, 0.55) : yolk;
    if (!bEyesOnly) {
        const double a = 0.7 * std::sin(flap * 2 * M_PI);
        wing(cr, cx - s * 0.22, cy + s * 0.05, s * 0.16, s * 0.09, M_PI + 0.2 + a, body, ol);
        cairo_save(cr);
        cairo_translate(cr, cx + s * 0.22, cy + s * 0.05);
        cairo_scale(cr, -1, 1);
        wing(cr, 0, 0, s * 0.16, s * 0.09, M_PI + 0.2 + a, body, ol);
        cairo_restore(cr);
        ellipsePath(cr, cx, cy, s * 0.3, s * 0.3);
        fillOutlined(cr, body, ol);
        highlight(cr, cx - s * 0.12, cy - s * 0.13, s * 0.1, s * 0.07);
        // A tuft on top.
        cairo_move_to(cr, cx - s * 0.02, cy - s * 0.29);
        // The curve starts and ends 0.29 s above the centre, just inside the body's radius of 0.3
        // s, so the tuft has no gap below it. It stays open: a cairo fill joins the two ends by
        // itself.
        cairo_curve_to(cr, cx - s * 0.08, cy - s * 0.42, cx + s * 0.06, cy - s * 0.42, cx + s * 0.03, cy - s * 0.29);
        fillOutlined(cr, body, ol * 0.8);
        beak(cr, cx, cy + s * 0.02, s * 0.08);
    }
    eye(cr, cx - s * 0.1, cy - s * 0.08, s * 0.075);
    eye(cr, cx + s * 0.1, cy - s * 0.08, s * 0.075);
    if (bScuba) {
        roundedRectPath(cr, cx - s * 0.22, cy - s * 0.17, s * 0.44, s * 0.17, s * 0.06);
        setColor(cr, sky, 0.35);
        cairo_fill_preserve(cr);
        setColor(cr, ink, 0.85);
        cairo_set_line_width(cr, ol);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + s * 0.24, cy - s * 0.1);
        cairo_curve_to(cr, cx + s * 0.4, cy - s * 0.1, cx + s * 0.4, cy + s * 0.2, cx + s * 0.28, cy + s * 0.25);
        setColor(cr, steel);
        cairo_set_line_width(cr, ol * 1.4);
        cairo_stroke(cr);
    }
    if (bFrozen) {
        roundedRectPath(cr, s * 0.08, s * 0.06, w - s * 0.16, h - s * 0.12, s * 0.08);
        setColor(cr, cyan, 0.3);
        cairo_fill_preserve(cr);
        setColor(cr, snow, 0.8);
        cairo_set_line_width(cr, ol);
        cairo_stroke(cr);
        highlight(cr, w * 0.3, h * 0.25, s * 0.15, s * 0.05, 0.6);
    }
}

void eggShape(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Narrow end up.
    cairo_move_to(cr, cx, cy - ry);
    // Four curves, one per quarter, which touch the box of cx ± rx and cy ± ry. The sides are
    // vertical where they meet at cy + 0.25 ry, so the egg is widest a little below its centre.
    cairo_curve_to(cr, cx + rx * 0.75, cy - ry, cx + rx, cy - ry * 0.1, cx + rx, cy + ry * 0.25);
    cairo_curve_to(cr, cx + rx, cy + ry * 0.8, cx + rx * 0.55, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - rx * 0.55, cy + ry, cx - rx, cy + ry * 0.8, cx - rx, cy + ry * 0.25);
    cairo_curve_to(cr, cx - rx, cy - ry * 0.1, cx - rx * 0.75, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
}

void drawEgg(cairo_t* cr, double cx, double cy, double rx, double ry) {
    eggShape(cr, cx, cy, rx, ry);
    fillOutlined(cr, snow, std::max(1.2, rx * 0.12));
    highlight(cr, cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.22, 0.6);
}

// A walk of four steps, each a quarter of the length and turned by up to 0.8 radians from the
// last, so the crack bends without jumping back. It takes five values from the caller's generator;
// another number of steps would also change the cracks drawn after it.
void crack(cairo_t* cr, Rng& rng, double x, double y, double length, double width) {
    cairo_move_to(cr, x, y);
    double a = rng.range(0, 2 * M_PI);
    for (int i = 0; i < 4; ++i) {
        a += rng.range(-0.8, 0.8);
        x += std::cos(a) * length / 4;
        y += std::sin(a) * length / 4;
        cairo_line_to(cr, x, y);
    }
    setColor(cr, ink, 0.85);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

}  // namespace

// The flap uses phase(), which stops one step short of a full cycle. With 8 frames the last is at
// 0.875, so the loop doesn't show the same pose twice in a row.
void chick(Frame& f) { drawChick(f.cr, f.w, f.h, f.phase(), f.variant == 1, false); }

void chickEyes(Frame& f) { drawChick(f.cr, f.w, f.h, 0, false, false, true); }

// A flap of 0.25 makes the sine 1, so the wings are held at their highest in each frame.
void chickFrozen(Frame& f) { drawChick(f.cr, f.w, f.h, 0.25, false, true); }

void henBody(Frame& f) {
    // Variants per formation: hue and pattern shift by the frame index.
    static const Rgb bodies[] = {snow, mix(snow, yolk, 0.3), mix(snow, ember, 0.25), mix(snow, steel, 0.35)};
    const Rgb base = f.variant == 3 ? steel : bodies[f.index % 4];
    const double s = std::min(f.w, f.h);
    const double cx = f.w / 2, cy = f.h / 2;
    const double ol = std::max(1.2, s * 0.05);
    ellipsePath(f.cr, cx, cy, s * 0.4, s * 0.44);
    fillOutlined(f.cr, base, ol);
    // The index selects two things: index % 4 the body's colour and index / 4 the pattern's, which
    // gives 12 combinations before they repeat. Index 5, for example, takes the second body colour
    // and sky. Variant 3 uses neither, as its body is steel and its rivets and seam are ink.
    const Rgb mark = (f.index / 4) % 3 == 0 ? blood : (f.index / 4) % 3 == 1 ? sky : violet;
    cairo_t* cr = f.cr;
    if (f.variant == 0) {  // zigzag sweater
        cairo_move_to(cr, cx - s * 0.36, cy);
        // Six steps of 0.12 s lead from -0.36 s to +0.36 s. Even steps go down by 0.1 s and odd
        // ones return to cy, so the line ends at the height where it began.
        for (int i = 0; i < 6; ++i) cairo_line_to(cr, cx - s * 0.36 + (i + 1) * s * 0.12, cy + ((i % 2) ? 0 : s * 0.1));
        setColor(cr, mark);
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
    } else if (f.variant == 1) {  // underwear
        // The corners are fitted to the body's ellipse: at 0.12 s below the centre it is about
        // 0.385 s wide to each side, and at 0.38 s about 0.2 s. A change to the body's radii needs
        // new corners here.
        cairo_move_to(cr, cx - s * 0.38, cy + s * 0.12);
        cairo_line_to(cr, cx + s * 0.38, cy + s * 0.12);
        cairo_line_to(cr, cx + s * 0.2, cy + s * 0.38);
        cairo_line_to(cr, cx - s * 0.2, cy + s * 0.38);
        cairo_close_path(cr);
        fillOutlined(cr, mark, ol * 0.8);
    } else if (f.variant == 2) {  // pilot jacket with a belt
        roundedRectPath(cr, cx - s * 0.36, cy - s * 0.1, s * 0.72, s * 0.3, s * 0.08);
        fillOutlined(cr, brown, ol * 0.8);
        cairo_rectangle(cr, cx - s * 0.36, cy + s * 0.02, s * 0.72, s * 0.06);
        setColor(cr, yolk);
        cairo_fill(cr);
    } else {  // metal plates and rivets
        for (int i = -1; i <= 1; ++i) {
            ellipsePath(cr, cx + i * s * 0.2, cy + s * 0.15, s * 0.03, s * 0.03);
            setColor(cr, ink, 0.8);
            cairo_fill(cr);
        }
        cairo_move_to(cr, cx - s * 0.38, cy);
        cairo_line_to(cr, cx + s * 0.38, cy);
        setColor(cr, ink, 0.6);
        cairo_set_line_width(cr, ol * 0.6);
        cairo_stroke(cr);
    }
    highlight(cr, cx - s * 0.15, cy - s * 0.18, s * 0.12, s * 0.09);
}

void henFace(Frame& f) {
    // The head turned to the frame's angle, counter-clockwise from angle 0;
    // at 3/4 of the turn it looks straight down.
    const double angle = f.phase() * 2 * M_PI;
    // The sine is negated because y points down: a quarter of the turn gives lookY = -1, a look
    // straight up.
    const double lookX = std::cos(angle), lookY = -std::sin(angle);
    const double s = std::min(f.w, f.h);
    const double cx = f.w / 2, cy = f.h / 2;
    const double ol = std::max(1.2, s * 0.045);
    cairo_t* cr = f.cr;
    const Rgb body = f.variant == 3 ? blood : snow;
    if (f.variant != 2) comb(cr, cx + lookX * s * 0.05, cy - s * 0.3, s * 0.12);
    ellipsePath(cr, cx, cy, s * 0.32, s * 0.3);
    fillOutlined(cr, body, ol);
    if (f.variant == 3) {  // furry: tufts all around
        for (int i = 0; i < 10; ++i) {
            const double a = i * M_PI / 5;
            ellipsePath(cr, cx + std::cos(a) * s * 0.3, cy + std::sin(a) * s * 0.28, s * 0.06, s * 0.06);
        }
        fillOutlined(cr, blood, ol * 0.6);
    }
    eye(cr, cx - s * 0.11 + lookX * s * 0.06, cy - s * 0.04, s * 0.09, lookX, lookY);
    eye(cr, cx + s * 0.11 + lookX * s * 0.06, cy - s * 0.04, s * 0.09, lookX, lookY);
    // The beak shifts sideways by 0.12 s, twice as far as the eyes and more than the comb. This
    // difference makes the flat head appear to turn, so the factors should keep their order if
    // they are changed.
    beak(cr, cx + lookX * s * 0.12, cy + s * 0.06 + lookY * s * 0.05, s * 0.1);
    if (f.variant == 1) {
        cairo_arc(cr, cx, cy - s * 0.06, s * 0.31, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillOutlined(cr, brown, ol);
        for (int side = -1; side <= 1; side += 2) {
            ellipsePath(cr, cx + side * s * 0.12, cy - s * 0.17, s * 0.08, s * 0.06);
            setColor(cr, sky, 0.8);
            cairo_fill_preserve(cr);
            setColor(cr, ink, 0.85);
            cairo_set_line_width(cr, ol * 0.7);
            cairo_stroke(cr);
        }
    } else if (f.variant == 2) {
        ellipsePath(cr, cx, cy, s * 0.42, s * 0.41);
        setColor(cr, cyan, 0.22);
        cairo_fill_preserve(cr);
        setColor(cr, steel);
        cairo_set_line_width(cr, ol * 1.5);
        cairo_stroke(cr);
        highlight(cr, cx - s * 0.17, cy - s * 0.2, s * 0.1, s * 0.06, 0.8);
    }
}

void henWings(Frame& f) {
    // One sweep from the first to the last frame.
    const double a = -0.6 + 1.2 * f.progress();
    // The height alone sets the size. A level wing reaches 0.1 + 1.8 * 0.42 = 0.856 heights from
    // the centre, so a cell narrower than about 1.71 heights cuts off the tips. The sweep goes
    // from lowered to raised and doesn't loop; a single frame shows the lowered wings.
    const double s = f.h;
    const double ol = std::max(1.2, s * 0.045);
    wing(f.cr, f.w / 2 - s * 0.1, f.h / 2, s * 0.42, s * 0.2, M_PI + a, snow, ol);
    cairo_save(f.cr);
    cairo_translate(f.cr, f.w / 2 + s * 0.1, f.h / 2);
    cairo_scale(f.cr, -1, 1);
    wing(f.cr, 0, 0, s * 0.42, s * 0.2, M_PI + a, snow, ol);
    cairo_restore(f.cr);
}

void bird(Frame& f) {
    static const Rgb bodies[] = {snow, mix(snow, brown, 0.4), violet, steel};
    // The colour repeats after four variants, but the headgear compares the variant itself: 5 has
    // the body of 1 with a comb instead of the cap. The variant must not be negative, since it
    // indexes the array.
    hen(f.cr, f.w, f.h, f.phase(), bodies[f.variant % 4], f.variant == 1 ? 1 : f.variant == 2 ? 3 : 0);
}

void feather(Frame& f) {
    const double s = std::min(f.w, f.h);
    cairo_t* cr = f.cr;
    // Puts the origin at the cell's centre for all variants. The move and the turn are still in
    // effect on return, so the caller has to restore the context before it draws another frame.
    cairo_translate(cr, f.w / 2, f.h / 2);
    cairo_rotate(cr, f.phase() * 2 * M_PI);
    if (f.variant == 1) {  // snowflake
        for (int i = 0; i < 6; ++i) {
            cairo_save(cr);
            // Points are transformed as they are added, and cairo_restore leaves the path alone.
            // The six arms therefore gather in one path, each with its own turn, and a single
            // stroke below draws them with an even width.
            cairo_rotate(cr, i * M_PI / 3);
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, 0, -s * 0.4);
            cairo_move_to(cr, 0, -s * 0.25);
            cairo_line_to(cr, -s * 0.08, -s * 0.33);
            cairo_move_to(cr, 0, -s * 0.25);
            cairo_line_to(cr, s * 0.08, -s * 0.33);
            cairo_restore(cr);
        }
        setColor(cr, snow);
        cairo_set_line_width(cr, std::max(1.5, s * 0.06));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        return;
    }
    if (f.variant == 2) {  // a big feather lying along x, from 65 left of the centre to 90 right of it
        // Takes back the turn made above, so this variant looks the same in each frame. Its
        // coordinates are fixed texels that don't scale with s: the shaft ends 88 to the right of
        // the centre, which needs a cell at least 176 wide.
        cairo_rotate(cr, -f.phase() * 2 * M_PI);
        // World units, y up: the vane over the three hit circles, the bare quill to the right.
        auto at = [&](double x, double y) { return std::pair<double, double>(x, -y); };
        // Only this start point is given with y up, and (-64, 8) becomes (-64, -8). The numbers in
        // the calls below are already in cairo's downward y. The last curve returns to tx, ty to
        // close the outline exactly.
        auto [tx, ty] = at(-64, 8);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, -50, -30, 0, -34, 40, -26);
        cairo_curve_to(cr, 60, -22, 70, -12, 74, -6);
        cairo_curve_to(cr, 60, 6, 30, 18, -10, 20);
        cairo_curve_to(cr, -40, 20, -58, 8, tx, ty);
        fillOutlined(cr, snow, 2.0);
        // Notches in the vane.
        for (double x : {-30.0, 12.0}) {
            cairo_move_to(cr, x, -28);
            cairo_line_to(cr, x + 10, -10);
        }
        setColor(cr, ink, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Barbs along the shaft.
        for (int i = 0; i < 9; ++i) {
            const double x = -52 + i * 12.0;
            cairo_move_to(cr, x, -6 + i * 0.2);
            cairo_line_to(cr, x - 8, -22);
            cairo_move_to(cr, x, -6 + i * 0.2);
            cairo_line_to(cr, x - 8, 12);
        }
        setColor(cr, shade(snow, 0.8));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // The shaft and the quill.
        cairo_move_to(cr, -62, -7);
        cairo_curve_to(cr, 0, -6, 50, -5, 88, -3);
        setColor(cr, ink, 0.85);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The same curve again, lighter and half as wide, leaves a dark rim of one unit along both
        // sides. Drawing the shaft after the barbs hides their roots.
        cairo_move_to(cr, -60, -7);
        cairo_curve_to(cr, 0, -6, 50, -5, 87, -3);
        setColor(cr, shade(snow, 0.9));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        highlight(cr, -20, -18, 18, 5, 0.4);
        return;
    }
    cairo_move_to(cr, 0, -s * 0.42);
    cairo_curve_to(cr, s * 0.22, -s * 0.2, s * 0.18, s * 0.25, 0, s * 0.38);
    cairo_curve_to(cr, -s * 0.18, s * 0.25, -s * 0.22, -s * 0.2, 0, -s * 0.42);
    fillOutlined(cr, snow, std::max(1.0, s * 0.04));
    cairo_move_to(cr, 0, -s * 0.35);
    cairo_line_to(cr, 0, s * 0.45);
    setColor(cr, shade(snow, 0.7));
    cairo_set_line_width(cr, std::max(1.0, s * 0.04));
    cairo_stroke(cr);
}

void egg(Frame& f) {
    // Pairs of frames per size, larger sizes later.
    const double size = (f.index / 2 + 1) / double((f.count + 1) / 2);
    const double ry = f.h * 0.45 * (0.55 + 0.45 * size);
    drawEgg(f.cr, f.w / 2, f.h / 2, ry * 0.75, ry);
    // The second frame of a pair differs by this extra highlight alone.
    if (f.index % 2 == 1) highlight(f.cr, f.w / 2 + ry * 0.2, f.h / 2 + ry * 0.3, ry * 0.15, ry * 0.1, 0.5);
}

void eggBreak(Frame& f) {
    // The shell splits along a zigzag, the halves tip outwards and fade,
    // the yolk spreads below.
    const double t = f.progress();
    const double cx = f.w / 2, cy = f.h / 2;
    const double rx = f.w * 0.3, ry = f.h * 0.4;
    cairo_t* cr = f.cr;
    if (t > 0) {
        ellipsePath(cr, cx, cy + ry * 0.6, rx * (0.3 + t * 0.7), ry * (0.12 + t * 0.15));
        setColor(cr, snow, 0.95);
        cairo_fill(cr);
        ellipsePath(cr, cx, cy + ry * 0.55, rx * (0.2 + t * 0.2), ry * (0.1 + t * 0.06));
        fillOutlined(cr, yolk, 1.2);
    }
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * t * rx * 0.7, cy + t * ry * 0.25);
        cairo_rotate(cr, side * t * 0.9);
        // Clip to this side of a zigzag through the middle.
        cairo_move_to(cr, 0, -ry * 1.2);
        // Both halves use the same seven zigzag points, from -ry to ry in steps of ry / 3, and
        // differ only in the outer edge that side selects. At t = 0 they therefore fit together as
        // a whole egg.
        for (int i = 0; i <= 6; ++i) cairo_line_to(cr, (i % 2 ? 1 : -1) * rx * 0.15, -ry + i * ry / 3);
        cairo_line_to(cr, 0, ry * 1.2);
        cairo_line_to(cr, side * rx * 1.3, ry * 1.2);
        cairo_line_to(cr, side * rx * 1.3, -ry * 1.2);
        cairo_close_path(cr);
        // A cairo clip can only shrink, so it must be undone by the restore below; otherwise the
        // second half would be cut by the first half's region. The whole egg is drawn through it,
        // which leaves the broken edge without an outline.
        cairo_clip(cr);
        eggShape(cr, 0, 0, rx, ry);
        fillOutlined(cr, snow, 1.5, 1.0 - t * 0.5);
        if (side < 0) highlight(cr, -rx * 0.35, -ry * 0.35, rx * 0.3, ry * 0.22, 0.6 * (1.0 - t * 0.5));
        cairo_restore(cr);
    }
}

void eggShell(Frame& f) {
    const double cx = f.w / 2, cy = f.h / 2;
    drawEgg(f.cr, cx, cy, f.w * 0.42, f.h * 0.45);
    // The index is part of the seed, so each frame has its own cracks rather than adding to those
    // of the frame before. Frame 0 has none and frame 3 has six.
    Rng rng(std::string(f.name) + std::to_string(f.index));
    for (int i = 0; i < f.index * 2; ++i) crack(f.cr, rng, cx + rng.range(-10, 10), cy + rng.range(-15, 15), f.w * 0.35, 1.5);
}

}  // namespace datagen::recipes
