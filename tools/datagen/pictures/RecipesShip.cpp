// The player's ship: a top view with the nose along +x (the facing of the
// model at rotation 0), banking by squashing the hull across its width by
// cos of the roll and sliding the cockpit towards the low side.
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

enum Part { HULL, COCKPIT, FUSELAGE, PODS, WINGS, SPECULAR };

void wingsPath(cairo_t* cr, double s) {
    cairo_move_to(cr, 0, -s * 0.1);
    cairo_line_to(cr, s * 0.42, s * 0.2);
    cairo_line_to(cr, s * 0.42, s * 0.3);
    cairo_line_to(cr, 0, s * 0.22);
    cairo_line_to(cr, -s * 0.42, s * 0.3);
    cairo_line_to(cr, -s * 0.42, s * 0.2);
    cairo_close_path(cr);
}

void fuselagePath(cairo_t* cr, double s) {
    cairo_move_to(cr, 0, -s * 0.45);
    cairo_curve_to(cr, s * 0.1, -s * 0.3, s * 0.13, s * 0.1, s * 0.1, s * 0.36);
    cairo_line_to(cr, -s * 0.1, s * 0.36);
    cairo_curve_to(cr, -s * 0.13, s * 0.1, -s * 0.1, -s * 0.3, 0, -s * 0.45);
    cairo_close_path(cr);
}

void podsPath(cairo_t* cr, double s) {
    for (int side = -1; side <= 1; side += 2) {
        roundedRectPath(cr, side * s * 0.3 - s * 0.05, -s * 0.05, s * 0.1, s * 0.35, s * 0.05);
    }
}

// The paint-job mask of one pattern: white shapes clipped to a part.
void paintMask(cairo_t* cr, double s, int part, int pattern) {
    cairo_save(cr);
    if (part == FUSELAGE) fuselagePath(cr, s);
    else if (part == PODS) podsPath(cr, s);
    else wingsPath(cr, s);
    cairo_clip(cr);
    cairo_new_path(cr);
    if (part == PODS) {
        // The pods: whole, their noses, or bands around them.
        if (pattern == 0) cairo_rectangle(cr, -s * 0.5, -s * 0.5, s, s);
        else if (pattern == 1) cairo_rectangle(cr, -s * 0.5, -s * 0.5, s, s * 0.55);
        else
            for (int i = 0; i < 3; ++i) cairo_rectangle(cr, -s * 0.5, s * (0.0 + i * 0.1), s, s * 0.05);
        setColor(cr, white);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    switch (pattern) {
        case 0:  // a stripe along the middle
            cairo_rectangle(cr, -s * 0.04, -s * 0.5, s * 0.08, s);
            break;
        case 1:  // chevrons
            for (int i = 0; i < 3; ++i) {
                const double y = -s * 0.2 + i * s * 0.15;
                cairo_move_to(cr, -s * 0.5, y + s * 0.15);
                cairo_line_to(cr, 0, y);
                cairo_line_to(cr, s * 0.5, y + s * 0.15);
                cairo_line_to(cr, s * 0.5, y + s * 0.2);
                cairo_line_to(cr, 0, y + s * 0.05);
                cairo_line_to(cr, -s * 0.5, y + s * 0.2);
                cairo_close_path(cr);
            }
            break;
        case 2:  // the nose, or the wing tips
            cairo_rectangle(cr, -s * 0.5, -s * 0.5, s * 0.22, s);
            cairo_rectangle(cr, s * 0.28, -s * 0.5, s * 0.22, s);
            cairo_rectangle(cr, -s * 0.5, -s * 0.5, s, s * 0.3);
            break;
        default:  // checks
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if ((x + y) % 2 == 0) cairo_rectangle(cr, -s * 0.5 + x * s / 8, -s * 0.5 + y * s / 8, s / 8, s / 8);
            break;
    }
    setColor(cr, white);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawShip(cairo_t* cr, double s, int part, int pattern, bool bHen) {
    const double ol = std::max(1.5, s * 0.035);
    if (part == HULL) {
        wingsPath(cr, s);
        fillOutlined(cr, bHen ? mix(steel, brown, 0.5) : steel, ol);
        // Sky accents along the wings.
        cairo_save(cr);
        wingsPath(cr, s);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, -s * 0.42, s * 0.24);
        cairo_line_to(cr, 0, s * 0.0);
        cairo_line_to(cr, s * 0.42, s * 0.24);
        setColor(cr, sky);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        cairo_restore(cr);
        podsPath(cr, s);
        fillOutlined(cr, shade(steel, 0.8), ol);
        fuselagePath(cr, s);
        fillOutlined(cr, bHen ? mix(snow, brown, 0.3) : snow, ol);
        // Accent lights on the wing tips and the engine.
        ellipsePath(cr, -s * 0.4, s * 0.24, s * 0.03, s * 0.03);
        setColor(cr, blood);
        cairo_fill(cr);
        ellipsePath(cr, s * 0.4, s * 0.24, s * 0.03, s * 0.03);
        setColor(cr, leaf);
        cairo_fill(cr);
        cairo_rectangle(cr, -s * 0.06, s * 0.34, s * 0.12, s * 0.05);
        setColor(cr, sky);
        cairo_fill(cr);
    } else if (part == COCKPIT) {
        ellipsePath(cr, 0, -s * 0.12, s * 0.055, s * 0.13);
        fillOutlined(cr, sky, ol * 0.8);
        highlight(cr, -s * 0.02, -s * 0.18, s * 0.02, s * 0.05, 0.7);
    } else if (part == SPECULAR) {
        cairo_save(cr);
        fuselagePath(cr, s);
        wingsPath(cr, s);
        cairo_clip(cr);
        highlight(cr, -s * 0.15, -s * 0.1, s * 0.25, s * 0.3, 0.8);
        cairo_restore(cr);
    } else {
        paintMask(cr, s, part, pattern);
    }
}

}  // namespace

void shipLayer(Frame& f) {
    // Banking frames: the middle frame is level, the roll goes from -60 to
    // +60 degrees across the frames.
    const double roll = (f.progress() - 0.5) * (2 * M_PI / 3);
    const double s = std::min(f.w, f.h);
    int part = HULL, pattern = 0;
    bool bHen = false;
    if (f.variant == 1) part = COCKPIT;
    else if (f.variant >= 2 && f.variant <= 5) part = FUSELAGE, pattern = f.variant - 2;
    else if (f.variant >= 6 && f.variant <= 8) part = PODS, pattern = f.variant - 6;
    else if (f.variant >= 9 && f.variant <= 12) part = WINGS, pattern = f.variant - 9;
    else if (f.variant == 13) part = SPECULAR;
    else if (f.variant == 14) bHen = true;
    cairo_t* cr = f.cr;
    cairo_translate(cr, f.w / 2, f.h / 2 + std::sin(roll) * s * 0.04);
    // Drawn nose up, turned a quarter clockwise on the picture: nose to the right.
    cairo_rotate(cr, M_PI / 2);
    cairo_scale(cr, std::max(0.2, std::cos(roll)), 1.0);
    // The cockpit slides further towards the low side.
    if (part == COCKPIT) cairo_translate(cr, std::sin(roll) * s * 0.06, 0);
    drawShip(cr, s, part, pattern, bHen);
}

void exhaust(Frame& f) {
    // Flames pointing down from the top of the cell; variant 1 is the
    // satellite flamethrower's flickering flame.
    const double flicker = 0.85 + 0.15 * std::sin(f.phase() * 2 * M_PI * (f.variant == 1 ? 2 : 1));
    const double len = f.h * 0.45 * (f.index == 1 && f.variant == 0 ? 0.75 : flicker);
    const Rgb hue = f.variant == 1 ? ember : (f.index == 1 ? sky : ember);
    streak(f.cr, f.w / 2, f.h * 0.05, f.h * 0.05 + 2 * len, f.w * 0.32, hue);
    streak(f.cr, f.w / 2, f.h * 0.05, f.h * 0.05 + len, f.w * 0.16, yolk);
}

}  // namespace datagen::recipes
