// Fire, smoke, flares, sparks, rings and other glows.
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

// A few overlapping soft circles with seeded jitter.
void lumps(cairo_t* cr, Rng& rng, double cx, double cy, double r, Rgb color, double alpha, int count) {
    for (int i = 0; i < count; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        const double d = rng.range(0, r * 0.45);
        // The largest offset and the largest radius add up to 0.45 r + 0.55 r = r, so no lump
        // reaches beyond r from the centre. Callers can size the group by r alone.
        const double lr = r * rng.range(0.35, 0.55);
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        // The context keeps its own reference to the pattern once it is the source, so this one is
        // released after the fill. The last stop keeps the colour and drops only the alpha, which
        // fades the rim without darkening it.
        cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, lr);
        cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, alpha);
        cairo_pattern_add_color_stop_rgba(g, 0.6, color.r, color.g, color.b, alpha * 0.7);
        cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y, lr, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
}

}  // namespace

void explosion(Frame& f) {
    // From a white-yellow core to orange and red lobes, ending as dark smoke.
    const double t = f.progress();
    const double s = std::min(f.w, f.h) * 0.9;
    // The square root makes the blast grow fast at first: half of the growth is done at t = 0.25.
    // At the end r is 0.62 * 0.9 = 0.558 of the cell's shorter side, so outer lumps may be cut by
    // the cell's edge.
    const double r = s * (0.42 + 0.2 * std::sqrt(t));
    Rng rng(std::string(f.name));  // the same lumps in every frame, growing
    const double cx = f.w / 2, cy = f.h / 2;
    // The smoke fades in from t = 0.45, is densest at an alpha of about 0.35 near t = 0.83 and
    // thins to 0.2 in the last frame, where the fire's alpha is 0.
    if (t > 0.45) lumps(f.cr, rng, cx, cy, r, mix(steel, ink, 0.5), std::min(1.0, (t - 0.45) * 2.5) * (1.2 - t), 7);
    // The fire has a generator of its own because the smoke draws values in the later frames only.
    // With a shared one, the fire's lumps would jump in the frame where the smoke begins.
    Rng fire(std::string(f.name) + "fire");
    const double heat = 1.0 - t;
    lumps(f.cr, fire, cx, cy, r * 0.95, blood, heat, 6);
    lumps(f.cr, fire, cx, cy, r * 0.8, ember, heat, 6);
    lumps(f.cr, fire, cx, cy, r * 0.55, yolk, std::max(0.0, heat * 1.3 - 0.3), 4);
    if (t < 0.4) glow(f.cr, cx, cy, r * 0.8 * (0.6 + t), mix(yolk, white, 0.5), 1.0 - t * 2.2, 0.35);
}

void smoke(Frame& f) {
    const double t = f.progress();
    const double s = std::min(f.w, f.h) * 0.9;
    Rng rng(std::string(f.name));
    // The radius ends at 0.55 * 0.9 = 0.495 of the shorter side, just inside the cell. The alpha
    // falls from 0.8 to 0.1, so the last frame is still faintly visible.
    lumps(f.cr, rng, f.w / 2, f.h / 2, s * (0.3 + 0.25 * t), mix(steel, white, 0.2), 0.1 + 0.7 * (1.0 - t), 7);
}

void flare(Frame& f) {
    const double cx = f.w / 2, cy = f.h / 2;
    const double r = std::min(f.w, f.h) / 2;
    cairo_t* cr = f.cr;
    switch (f.variant) {
        case 0:  // big flare with rays
            glow(cr, cx, cy, r, mix(yolk, white, 0.4), 0.9, 0.1);
            // Each streak runs through the centre to both sides, so four of them, 45 degrees
            // apart, make eight rays.
            for (int i = 0; i < 4; ++i) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, i * M_PI / 4);
                streak(cr, 0, -r * 0.95, r * 0.95, r * 0.05, yolk, 0.8);
                cairo_restore(cr);
            }
            break;
        case 1: {  // small flares in three hues
            static const Rgb hues[] = {yolk, cyan, blood};
            glow(cr, cx, cy, r, hues[f.index % 3]);
            break;
        }
        case 2:
            glow(cr, cx, cy, r, f.index == 0 ? sky : yolk, 1.0, 0.15);
            break;
        case 3: {
            static const Rgb hues[] = {violet, leaf, ember};
            glow(cr, cx, cy, r, hues[f.index % 3], 1.0, 0.2);
            break;
        }
        case 4:  // muzzle flash: a four-point star
            starPath(cr, cx, cy, r * 0.85, r * 0.25, 4, 0);
            setColor(cr, yolk, 0.8);
            cairo_fill(cr);
            glow(cr, cx, cy, r * 0.6, white);
            break;
        case 5:
            glow(cr, cx, cy, r, violet, 1.0, 0.3);
            break;
        default: {  // spark sprites by user
            static const Rgb hues[] = {yolk, cyan, ember, violet};
            glow(cr, cx, cy, r, hues[f.index % 4], 1.0, 0.2);
            starPath(cr, cx, cy, r * 0.8, r * 0.1, 4, f.index * 0.3);
            setColor(cr, white, 0.7);
            cairo_fill(cr);
            break;
        }
    }
}

void spark(Frame& f) {
    // A streak ending at the middle right (its anchor), tintable white or white.
    cairo_save(f.cr);
    cairo_translate(f.cr, f.w / 2, f.h / 2);
    // The streak is laid out along y, and the quarter turn puts it along x, with its first end, at
    // -0.48 of the width, on the right.
    cairo_rotate(f.cr, M_PI / 2);
    streak(f.cr, 0, -f.w * 0.48, f.w * 0.48, f.h * 0.45, f.index == 0 ? snow : white);
    cairo_restore(f.cr);
}

void glintStar(Frame& f) {
    const double r = f.w / 2;
    // The width alone gives the centre and the size, so the cell is taken to be square. This
    // upright arm and the turned one below both reach 0.9 r from the centre.
    streak(f.cr, r, r * 0.1, r * 1.9, r * 0.12, snow);
    cairo_save(f.cr);
    cairo_translate(f.cr, r, r);
    cairo_rotate(f.cr, M_PI / 2);
    streak(f.cr, 0, -r * 0.9, r * 0.9, r * 0.12, snow);
    cairo_restore(f.cr);
    glow(f.cr, r, r, r * 0.4, white);
}

void softCircle(Frame& f) {
    const double r = f.w / 2;
    cairo_pattern_t* g = cairo_pattern_create_radial(r, r, 0, r, r, r * 0.9);
    const double edge = f.index == 0 ? 0.7 : 0.3;
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, edge, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(f.cr, g);
    // Painting the whole clip is enough: outside its circle a cairo gradient repeats the last
    // stop, which is transparent here. Index 0 stays solid up to 0.7 of the radius, the others up
    // to 0.3 for a softer rim.
    cairo_paint(f.cr);
    cairo_pattern_destroy(g);
}

void ringStrip(Frame& f) {
    // A strip bent into a ring by its user: bright along the middle.
    static const Rgb hues[] = {cyan, violet, yolk, leaf};
    const Rgb hue = hues[f.variant % 4];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, f.h);
    cairo_pattern_add_color_stop_rgba(g, 0.05, hue.r, hue.g, hue.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.95, hue.r, hue.g, hue.b, 0);
    cairo_set_source(f.cr, g);
    cairo_rectangle(f.cr, 0, 0, f.w, f.h);
    cairo_fill(f.cr);
    cairo_pattern_destroy(g);
    if (f.variant >= 1) {  // segments
        // The lines stand at the start of each eighth and none at the right end, so the closed
        // ring has a single line at its seam.
        for (int i = 0; i < 8; ++i) {
            cairo_rectangle(f.cr, f.w * i / 8.0, 0, 2, f.h);
            setColor(f.cr, hue, 0.5);
            cairo_fill(f.cr);
        }
    }
}

void corona(Frame& f) {
    const double c = f.w / 2;
    const Rgb hue = f.variant == 0 ? yolk : mix(yolk, ember, 0.5);
    glow(f.cr, c, c, c, hue, 0.9, 0.1);
    Rng rng(f.name);
    for (int i = 0; i < 16; ++i) {
        cairo_save(f.cr);
        cairo_translate(f.cr, c, c);
        // The rays are 0.39 radians apart and move by at most 0.1 each, so they keep their order
        // and leave no large gaps. The seed is the name alone, which gives all frames the same
        // rays.
        cairo_rotate(f.cr, i * M_PI / 8 + rng.range(-0.1, 0.1));
        streak(f.cr, 0, 0, -c * rng.range(0.6, 0.9), c * 0.06, hue, 0.6);
        cairo_restore(f.cr);
    }
}

void airBubble(Frame& f) {
    const double c = std::min(f.w, f.h) / 2;
    // The growing bubble ends at 0.25 + 0.65 = 0.9 of c, the fixed size of variant 1.
    const double r = f.variant == 1 ? c * 0.9 : c * (0.25 + 0.65 * f.progress());
    ellipsePath(f.cr, f.w / 2, f.h / 2, r, r);
    setColor(f.cr, sky, 0.2);
    cairo_fill_preserve(f.cr);
    setColor(f.cr, mix(cyan, white, 0.5), 0.85);
    cairo_set_line_width(f.cr, std::max(1.0, r * 0.08));
    cairo_stroke(f.cr);
    highlight(f.cr, f.w / 2 - r * 0.35, f.h / 2 - r * 0.4, r * 0.25, r * 0.18, 0.8);
}

void puff(Frame& f) {
    Rng rng(f.name);
    if (f.variant == 1)
        glow(f.cr, f.w / 2, f.h / 2, f.w / 2, mix(sky, white, 0.3), 0.7, 0.2);
    else
        lumps(f.cr, rng, f.w / 2, f.h / 2, f.w * 0.45, snow, 0.6, 5);
}

void warningStripes(Frame& f) {
    // Repeated along u over the whole texture: the frame is as wide as its
    // padded texture (256 texels) and its stripes and glows wrap at the ends.
    // Two stripes to each quarter of the width, so a ring that goes round a
    // whole number of quarters closes on an unbroken stripe.
    cairo_t* cr = f.cr;
    setColor(cr, yolk, 0.9);
    cairo_rectangle(cr, 0, f.h * 0.1, f.w, f.h * 0.8);
    cairo_fill(cr);
    const double step = f.w / 8;
    // The stripes lean right by 0.8 of the height, so the loop starts left of the frame to include
    // those that enter from outside. The width is exactly eight steps, which makes the pattern
    // meet itself at the ends wherever it starts.
    for (double x = -f.h; x < f.w + f.h; x += step) {
        cairo_move_to(cr, x, f.h * 0.9);
        cairo_line_to(cr, x + step / 2, f.h * 0.9);
        cairo_line_to(cr, x + step / 2 + f.h * 0.8, f.h * 0.1);
        cairo_line_to(cr, x + f.h * 0.8, f.h * 0.1);
        cairo_close_path(cr);
    }
    setColor(cr, ink, 0.9);
    cairo_fill(cr);
    if (f.variant == 1)
        for (double x = f.h / 2; x < f.w; x += f.h) glow(cr, x, f.h / 2, f.h / 2, blood, 0.4);
}

void caustics(Frame& f) {
    // A tiling texture: the cells wrap at the edges.
    Rng rng(f.name);
    cairo_t* cr = f.cr;
    const Rgb hue = f.variant == 0 ? mix(cyan, white, 0.3) : mix(steel, white, 0.4);
    for (int i = 0; i < 40; ++i) {
        const double x = rng.range(0, f.w), y = rng.range(0, f.h), r = rng.range(12, 40);
        const double squash = rng.range(0.6, 1.0);
        // Each ellipse is drawn nine times, shifted by a whole frame in each direction, so what
        // leaves at one edge comes back at the opposite one. One copy per side is enough while the
        // frame is larger than the reach of an ellipse, at most 40 plus half the line width.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                ellipsePath(cr, x + dx * f.w, y + dy * f.h, r, r * squash);
                setColor(cr, hue, f.variant == 0 ? 0.35 : 0.2);
                cairo_set_line_width(cr, f.variant == 0 ? 3 : 8);
                // Each ellipse has its own stroke, so the translucent lines build up where they
                // cross and the crossings stand out.
                cairo_stroke(cr);
            }
    }
}

}  // namespace datagen::recipes
