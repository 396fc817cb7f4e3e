// Bullets and beams: one hue per weapon family, power levels growing.
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

void orb(cairo_t* cr, double x, double y, double r, Rgb hue) {
    glow(cr, x, y, r, hue, 1.0, 0.3);
    glow(cr, x, y, r * 0.45, white, 0.8, 0.5);
}

// A streak along x across a w x h frame, leaving `margin` of the width free
// at each end, halfHeight of the height either side of the middle.
void lyingStreak(cairo_t* cr, double w, double h, double margin, double halfHeight, Rgb hue) {
    cairo_save(cr);
    // A quarter turn about the middle: the streak helper draws along y.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, M_PI / 2);
    cairo_translate(cr, -h / 2, -w / 2);
    streak(cr, h / 2, w * margin, w * (1 - margin), h * halfHeight, hue);
    cairo_restore(cr);
}

}  // namespace

void bullet(Frame& f) {
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, cy = f.h / 2;
    const double s = std::min(f.w, f.h);
    const double power = f.count > 1 ? 0.6 + 0.4 * f.progress() : 1.0;
    switch (f.variant) {
        case 0:  // ion
            orb(cr, cx, cy, s * 0.5 * power, sky);
            break;
        case 1:  // neutron
            orb(cr, cx, cy, s * 0.5 * power, leaf);
            ellipsePath(cr, cx, cy, s * 0.12 * power, s * 0.12 * power);
            setColor(cr, white);
            cairo_fill(cr);
            break;
        case 2:  // gatling tracer
        case 3:  // machine gun tracers
        case 15:  // satellite microgun
            // Fast shots are streaks whose length is the picture's width.
            lyingStreak(cr, f.w, f.h, 0.04, 0.5 * power, yolk);
            break;
        case 5:  // uzi: tracer, then muzzle flash
            if (f.index == 1) {
                glow(cr, cx, cy, f.w * 0.5, yolk);
                break;
            }
            streak(cr, cx, f.h * 0.04, f.h * 0.96, f.w * 0.5 * power, yolk);
            break;
        case 4:  // hyper gun
            lyingStreak(cr, f.w, f.h, 0.04, 0.5 * power, cyan);
            lyingStreak(cr, f.w, f.h, 0.2, 0.2, white);
            break;
        case 6:  // corn: glowing kernel, then the kernel body
            if (f.index == 0) glow(cr, cx, cy, s * 0.5, yolk, 0.8);
            ellipsePath(cr, cx, cy, s * 0.2, s * 0.26);
            fillOutlined(cr, yolk, 1.5);
            highlight(cr, cx - s * 0.06, cy - s * 0.1, s * 0.06, s * 0.06);
            break;
        case 7: {  // droppings: a wobbling blob
            const double wob = std::sin(f.phase() * 2 * M_PI);
            ellipsePath(cr, cx, cy + s * 0.05, s * (0.3 + 0.03 * wob), s * (0.25 - 0.03 * wob));
            fillOutlined(cr, mix(snow, leaf, 0.3), 1.5);
            ellipsePath(cr, cx, cy - s * 0.1, s * 0.15, s * 0.12);
            fillOutlined(cr, snow, 1.2);
            break;
        }
        case 8:
        case 9:
        case 10: {  // bolts: pulsing energy balls in their own hues
            static const Rgb hues[] = {ember, blood, violet};
            const double pulse = 0.85 + 0.15 * std::sin(f.phase() * 2 * M_PI);
            orb(cr, cx, cy, s * 0.5 * pulse, hues[f.variant - 8]);
            break;
        }
        case 11:  // pollen
            starPath(cr, cx, cy, s * 0.4, s * 0.22, 8, 0);
            fillOutlined(cr, yolk, 1.0);
            break;
        case 12:  // swarm
            orb(cr, cx, cy, s * 0.45 * power, violet);
            break;
        case 13: {  // flu glop
            const double wob = std::sin(f.phase() * 2 * M_PI);
            ellipsePath(cr, cx, cy, s * (0.32 + 0.04 * wob), s * (0.32 - 0.04 * wob));
            fillOutlined(cr, leaf, 1.5);
            highlight(cr, cx - s * 0.1, cy - s * 0.1, s * 0.08, s * 0.06, 0.6);
            break;
        }
        case 14:  // fork: a three-pronged spark
            for (int i = -1; i <= 1; ++i) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, i * 0.35);
                streak(cr, 0, -s * 0.45, s * 0.2, s * 0.12 * power, blood);
                cairo_restore(cr);
            }
            break;
        case 16:  // super missile
        case 17: {  // satellite rocket
            // The missile stands nose up; the rocket flies along its heading,
            // so it lies nose right in a picture as long as it is wide.
            cairo_save(cr);
            double w = f.w, h = f.h, x = cx;
            if (f.variant == 17) {
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, M_PI / 2);
                cairo_translate(cr, -cy, -cx);
                w = f.h;
                h = f.w;
                x = cy;
            }
            const double flick = 0.8 + 0.2 * std::sin(f.phase() * 2 * M_PI);
            streak(cr, x, h * 0.6, h * (0.6 + 0.4 * flick), w * 0.3, ember);
            cairo_move_to(cr, x, h * 0.05);
            cairo_curve_to(cr, x + w * 0.2, h * 0.15, x + w * 0.18, h * 0.45, x + w * 0.16, h * 0.65);
            cairo_line_to(cr, x - w * 0.16, h * 0.65);
            cairo_curve_to(cr, x - w * 0.18, h * 0.45, x - w * 0.2, h * 0.15, x, h * 0.05);
            fillOutlined(cr, f.variant == 16 ? blood : steel, 1.5);
            cairo_restore(cr);
            break;
        }
        case 18:  // thick red laser streak
            streak(cr, cx, f.h * 0.02, f.h * 0.98, f.w * 0.5, blood);
            break;
        default:
            orb(cr, cx, cy, s * 0.5, snow);
            break;
    }
}

void boltHalf(Frame& f) {
    // Back: the wide glow; front: the bright core. Bolt 2 is violet.
    const Rgb hue = f.variant >= 2 ? violet : ember;
    if (f.variant % 2 == 0)
        glow(f.cr, f.w / 2, f.h / 2, f.w * 0.5, hue, 0.8, 0.1);
    else
        glow(f.cr, f.w / 2, f.h / 2, f.w * 0.3, mix(hue, white, 0.5), 1.0, 0.4);
}

void beamStrip(Frame& f) {
    // A horizontal strip: the beam runs along x, transparent at the top and
    // bottom edges, so it can be laid along a path.
    cairo_t* cr = f.cr;
    const double cy = f.h / 2;
    Rgb hue = cyan;
    switch (f.variant) {
        case 0: hue = cyan; break;
        case 1: case 2: hue = violet; break;
        case 3: hue = mix(cyan, sky, 0.4); break;
        case 4: hue = blood; break;
        case 5: hue = yolk; break;
        case 6: hue = sky; break;
        case 7: hue = mix(blood, violet, 0.5); break;
        case 8: hue = leaf; break;
        default: hue = violet; break;
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, f.h);
    cairo_pattern_add_color_stop_rgba(g, 0.05, hue.r, hue.g, hue.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.3, hue.r, hue.g, hue.b, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.7, hue.r, hue.g, hue.b, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0.95, hue.r, hue.g, hue.b, 0);
    cairo_set_source(cr, g);
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (f.variant == 0 || f.variant == 3 || f.variant == 2 || f.variant == 4) {
        // A jagged bolt along the strip, wrapping at the ends.
        Rng rng(std::string(f.name) + std::to_string(f.index));
        const int steps = 16;
        double offsets[steps + 1];
        for (int i = 0; i < steps; ++i) offsets[i] = rng.range(-0.3, 0.3) * f.h;
        offsets[steps] = offsets[0];
        // One step past each end, so the stroke's ends are cut by the frame
        // as its neighbours' would be and the strip joins without a notch.
        cairo_move_to(cr, -f.w / steps, cy + offsets[steps - 1]);
        for (int i = 0; i <= steps; ++i) cairo_line_to(cr, f.w * i / steps, cy + offsets[i]);
        cairo_line_to(cr, f.w * (steps + 1) / steps, cy + offsets[1]);
        setColor(cr, white, 0.9);
        cairo_set_line_width(cr, std::max(1.5, f.h * 0.08));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    if (f.variant == 8) {
        for (int i = 0; i < 8; ++i) {
            ellipsePath(cr, f.w * (i + 0.5) / 8, cy, f.w / 40, f.h * 0.35);
            setColor(cr, white, 0.7);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    }
    if (f.variant == 10 && f.index == 1) glow(cr, f.w / 2, cy, f.h * 0.5, violet);
}

void laser(Frame& f) {
    // Laser levels 0-3: thicker and brighter.
    const double t = 0.45 + 0.55 * f.progress();
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, f.h);
    const Rgb hue = palette::blood;
    cairo_pattern_add_color_stop_rgba(g, 0.5 - 0.45 * t, hue.r, hue.g, hue.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5 - 0.2 * t, hue.r, hue.g, hue.b, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.5 + 0.2 * t, hue.r, hue.g, hue.b, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0.5 + 0.45 * t, hue.r, hue.g, hue.b, 0);
    cairo_set_source(f.cr, g);
    cairo_rectangle(f.cr, 0, 0, f.w, f.h);
    cairo_fill(f.cr);
    cairo_pattern_destroy(g);
}

}  // namespace datagen::recipes
