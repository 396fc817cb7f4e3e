// Machines, saucers, bosses and creatures.
#include <algorithm>
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

void rivets(cairo_t* cr, double x, double y, double w, double h) {
    setColor(cr, ink, 0.7);
    for (double px : {x + 3, x + w - 3})
        for (double py : {y + 3, y + h - 3}) {
            ellipsePath(cr, px, py, 1, 1);
            cairo_fill(cr);
        }
}

// A bevelled steel plate: light top edge, dark bottom edge.
void plate(cairo_t* cr, double x, double y, double w, double h, double r, Rgb color = steel) {
    roundedRectPath(cr, x, y, w, h, r);
    fillOutlined(cr, color, 2);
    cairo_move_to(cr, x + r, y + 2);
    cairo_line_to(cr, x + w - r, y + 2);
    setColor(cr, white, 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (w > 12 && h > 12) rivets(cr, x, y, w, h);
}

// A glowing window or core.
void core(cairo_t* cr, double x, double y, double r, Rgb hue) {
    ellipsePath(cr, x, y, r, r);
    fillOutlined(cr, shade(hue, 0.6), 1.5);
    glow(cr, x, y, r * 1.1, hue, 0.9, 0.3);
}

// The coop boss: a henhouse of planks under a riveted steel roof, with a
// glowing hatch in the gable where the chicks come out, two glaring
// windows, an arched door and a nest box with straw at the lower left. Drawn
// over the boss's hit circles (world units, y up): (15, 0) radius 70 and
// (-60, -80) radius 50, the hatch at (10, 60).
void coop(Frame& f) {
    cairo_t* cr = f.cr;
    const double ox = f.w / 2, oy = f.h / 2;
    auto px = [&](double x) { return ox + x; };
    auto py = [&](double y) { return oy - y; };
    const Rgb wood = mix(brown, yolk, 0.35);
    // Nest box behind the house's corner.
    roundedRectPath(cr, px(-108), py(-42), 92, 82, 6);
    fillOutlined(cr, shade(wood, 0.85), 2.5);
    cairo_move_to(cr, px(-114), py(-36));
    cairo_line_to(cr, px(-60), py(-14));
    cairo_line_to(cr, px(-10), py(-36));
    cairo_close_path(cr);
    fillOutlined(cr, steel, 2);
    ellipsePath(cr, px(-62), py(-86), 30, 18);
    fillOutlined(cr, shade(ink, 1.4), 2);
    for (int i = 0; i < 9; ++i) {
        const double a = M_PI * (0.1 + 0.8 * i / 8.0);
        cairo_move_to(cr, px(-62 + 34 * std::cos(a) * 0.3), py(-98));
        cairo_line_to(cr, px(-62 + 34 * std::cos(a)), py(-98 + 22 * std::sin(a)));
    }
    setColor(cr, yolk, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipsePath(cr, px(-62), py(-80), 11, 14);
    fillOutlined(cr, snow, 2);
    highlight(cr, px(-65), py(-74), 4, 5);
    // The walls: planks.
    roundedRectPath(cr, px(-56), py(52), 142, 124, 4);
    fillOutlined(cr, wood, 3);
    for (int i = 1; i < 6; ++i) {
        const double y = 52 - i * 124.0 / 6.0;
        cairo_move_to(cr, px(-54), py(y));
        cairo_line_to(cr, px(84), py(y));
    }
    setColor(cr, shade(wood, 0.6), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The roof: a steel gable with its hatch.
    cairo_move_to(cr, px(-74), py(46));
    cairo_line_to(cr, px(15), py(118));
    cairo_line_to(cr, px(104), py(46));
    cairo_close_path(cr);
    fillOutlined(cr, steel, 3);
    cairo_move_to(cr, px(-62), py(52));
    cairo_line_to(cr, px(15), py(113));
    setColor(cr, white, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {-50.0, -20.0, 50.0, 80.0}) {
        ellipsePath(cr, px(x), py(54 + (x < 15 ? x + 74 : 104 - x) * 0.55), 1.5, 1.5);
        setColor(cr, ink, 0.7);
        cairo_fill(cr);
    }
    ellipsePath(cr, px(10), py(62), 17, 17);
    fillOutlined(cr, shade(ink, 1.3), 2.5);
    glow(cr, px(10), py(62), 16, yolk, 0.9, 0.3);
    // Two glaring windows.
    for (double x : {-22.0, 52.0}) {
        roundedRectPath(cr, px(x - 14), py(30), 28, 22, 3);
        fillOutlined(cr, shade(ink, 1.2), 2);
        core(cr, px(x), py(19), 7, blood);
    }
    // The arched door.
    cairo_move_to(cr, px(-4), py(-72));
    cairo_line_to(cr, px(-4), py(-28));
    cairo_arc(cr, px(15), py(-28), 19, M_PI, 2 * M_PI);
    cairo_line_to(cr, px(34), py(-72));
    cairo_close_path(cr);
    fillOutlined(cr, shade(wood, 0.55), 2.5);
    ellipsePath(cr, px(27), py(-50), 2.5, 2.5);
    setColor(cr, yolk);
    cairo_fill(cr);
    highlight(cr, px(-20), py(40), 26, 8);
}

// Damage: cracks and scorch marks, more with each stage.
void damage(cairo_t* cr, const char* name, int stage, double w, double h) {
    Rng rng(std::string(name) + "damage" + std::to_string(stage));
    for (int i = 0; i < stage * 2; ++i) {
        const double x = rng.range(w * 0.2, w * 0.8), y = rng.range(h * 0.2, h * 0.8);
        cairo_pattern_t* scorch = cairo_pattern_create_radial(x, y, 0, x, y, w * 0.12);
        cairo_pattern_add_color_stop_rgba(scorch, 0, ink.r, ink.g, ink.b, 0.6);
        cairo_pattern_add_color_stop_rgba(scorch, 1, ink.r, ink.g, ink.b, 0);
        cairo_set_source(cr, scorch);
        cairo_arc(cr, x, y, w * 0.12, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(scorch);
        cairo_move_to(cr, x, y);
        cairo_rel_line_to(cr, rng.range(-w * 0.15, w * 0.15), rng.range(-h * 0.15, h * 0.15));
        cairo_rel_line_to(cr, rng.range(-w * 0.1, w * 0.1), rng.range(-h * 0.1, h * 0.1));
        setColor(cr, ink, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// A crab arm's armoured link in a frame whose centre is the link's joint
// (y up in the game): a wide plate over its circle, 64 behind the joint and
// 5 below it (above it in the mirrored frame), radius 24; a tapered neck up
// to a knuckle round the joint, and a stub just past it under the next link.
void crabLink(cairo_t* cr, double w, double h, Rgb color, bool bMirror) {
    const double jx = w / 2, jy = h / 2;
    if (bMirror) {
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // The circle lies at (jx - 64, jy + 5) in picture rows.
    const double px = jx - 64, py = jy + 5;
    // The neck from the plate to the knuckle.
    cairo_move_to(cr, px, py - 20);
    cairo_curve_to(cr, px + 30, py - 22, jx - 20, jy - 11, jx + 12, jy - 6);
    cairo_line_to(cr, jx + 12, jy + 6);
    cairo_curve_to(cr, jx - 20, jy + 11, px + 30, py + 20, px, py + 20);
    cairo_close_path(cr);
    fillOutlined(cr, shade(color, 0.75), 1.5);
    // The plate over the circle, with its ridges.
    ellipsePath(cr, px, py, 30, 26);
    fillOutlined(cr, color, 2);
    for (double r : {20.0, 11.0}) {
        ellipsePath(cr, px + 2, py, r, r * 0.85);
        setColor(cr, shade(color, 0.55), 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    highlight(cr, px - 8, py - 12, 12, 6);
    // The knuckle at the joint.
    ellipsePath(cr, jx, jy, 9, 9);
    fillOutlined(cr, shade(steel, 0.8), 1.5);
    ellipsePath(cr, jx, jy, 3, 3);
    setColor(cr, ink, 0.8);
    cairo_fill(cr);
}

// A crab arm's launching tip in a frame whose centre is the tip's joint
// (y up in the game): a housing over its circle, 38 behind the joint and 2
// below it, radius 24, and two prongs reaching forward to hold the ball 55
// ahead of the joint.
void crabTip(cairo_t* cr, double w, double h, Rgb color) {
    const double jx = w / 2, jy = h / 2;
    const double px = jx - 38, py = jy + 2;
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, jx - 20, jy + side * 8);
        cairo_curve_to(cr, jx + 10, jy + side * 22, jx + 40, jy + side * 24, jx + 50, jy + side * 13);
        cairo_line_to(cr, jx + 44, jy + side * 10);
        cairo_curve_to(cr, jx + 34, jy + side * 16, jx + 10, jy + side * 14, jx - 16, jy + side * 2);
        cairo_close_path(cr);
        fillOutlined(cr, steel, 1.5);
    }
    ellipsePath(cr, px, py, 30, 27);
    fillOutlined(cr, color, 2);
    ellipsePath(cr, px + 4, py, 16, 14);
    fillOutlined(cr, shade(color, 0.7), 1.5);
    core(cr, px + 4, py, 7, ember);
    highlight(cr, px - 8, py - 14, 12, 6);
}

// The astronaut in a 96-unit frame whose centre is its origin (y up in the
// game): body frames 0-2 cover its circles, (0, -10) radius 25 and (0, 28)
// radius 16; pieces 3-6 sit at the lower left and right, where their scrap
// flies from; frame 8 is the arm, starting at the left edge (its pivot).
void astronaut(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h, u = std::min(w, h) / 96.0;
    const double cx = w / 2, cy = h / 2;
    auto at = [&](double gx, double gy, double* x, double* y) {
        *x = cx + gx * u;
        *y = cy - gy * u;
    };
    double x = 0, y = 0;
    if (f.index <= 2) {
        // Suit: a padded body with a belt and a chest light.
        at(0, -10, &x, &y);
        ellipsePath(cr, x, y, 27 * u, 29 * u);
        fillOutlined(cr, snow, 2);
        highlight(cr, x - 8 * u, y - 10 * u, 8 * u, 6 * u);
        cairo_rectangle(cr, x - 26 * u, y + 6 * u, 52 * u, 6 * u);
        setColor(cr, steel, 1.0);
        cairo_fill(cr);
        core(cr, x, y - 6 * u, 5 * u, f.index >= 2 ? blood : leaf);
        // Helmet: a glass dome with the chicken's head inside.
        at(0, 28, &x, &y);
        ellipsePath(cr, x, y, 19 * u, 19 * u);
        fillOutlined(cr, shade(sky, 0.5), 2, 0.9);
        ellipsePath(cr, x, y + 2 * u, 12 * u, 12 * u);
        setColor(cr, snow, 1.0);
        cairo_fill(cr);
        starPath(cr, x, y - 12 * u, 5 * u, 2.5 * u, 3, 0);
        setColor(cr, blood, 1.0);
        cairo_fill(cr);
        for (double ex : {-4.5, 4.5}) {
            ellipsePath(cr, x + ex * u, y, 2 * u, 2.5 * u);
            setColor(cr, ink, 1.0);
            cairo_fill(cr);
        }
        cairo_move_to(cr, x - 3 * u, y + 5 * u);
        cairo_line_to(cr, x + 3 * u, y + 5 * u);
        cairo_line_to(cr, x, y + 10 * u);
        cairo_close_path(cr);
        setColor(cr, ember, 1.0);
        cairo_fill(cr);
        highlight(cr, x - 7 * u, y - 8 * u, 6 * u, 4 * u, 0.6);
        if (f.index >= 1) {
            // The cracked visor.
            cairo_move_to(cr, x + 12 * u, y - 10 * u);
            cairo_line_to(cr, x + 4 * u, y - 2 * u);
            cairo_line_to(cr, x + 8 * u, y + 6 * u);
            cairo_move_to(cr, x + 4 * u, y - 2 * u);
            cairo_line_to(cr, x - 6 * u, y - 6 * u);
            setColor(cr, white, 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        if (f.index >= 2) damage(cr, f.name, 3, w, h);
    } else if (f.index <= 6) {
        // Boots: 3 and 5 at the lower left, 4 and 6 at the lower right; 5 and 6 battered.
        const bool bLeft = f.index == 3 || f.index == 5;
        const bool bBroken = f.index >= 5;
        at(bLeft ? -18 : 18, -38, &x, &y);
        roundedRectPath(cr, x - 10 * u, y - 8 * u, 20 * u, 16 * u, 4 * u);
        fillOutlined(cr, bBroken ? shade(steel, 0.6) : steel, 2);
        if (bBroken) {
            cairo_move_to(cr, x - 8 * u, y - 6 * u);
            cairo_line_to(cr, x + 2 * u, y + 2 * u);
            cairo_line_to(cr, x - 2 * u, y + 6 * u);
            setColor(cr, ink, 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        } else {
            highlight(cr, x - 3 * u, y - 4 * u, 5 * u, 2 * u);
        }
    } else {
        // The arm (7 is a spare, never drawn): a sleeve out from the
        // shoulder, a steel glove at its end.
        roundedRectPath(cr, 14 * u, cy - 6 * u, 40 * u, 12 * u, 6 * u);
        fillOutlined(cr, snow, 2);
        ellipsePath(cr, 56 * u, cy, 7 * u, 7 * u);
        fillOutlined(cr, steel, 2);
    }
}

// The ice rocks in 160-unit frames whose centre is the rock's origin (y up
// in the game): each picture's outline runs just outside the collision
// circles of its shape (the game's table; the largest reach 78 units).
void iceRock(Frame& f) {
    struct Circle {
        double x, y, r;
    };
    static const std::vector<std::vector<Circle>> SHAPES = {
        {{0, 0, 62}},
        {{-4, -12, 58}, {28, 46, 30}},
        {{4, 6, 50}},
        {{28, 40, 36}, {-10, 8, 50}, {-20, -48, 25}},
        {{-30, 50, 28}, {-10, 8, 50}, {38, -48, 30}},
    };
    if (f.index < 0 || f.index >= static_cast<int>(SHAPES.size())) return;
    cairo_t* cr = f.cr;
    const double u = std::min(f.w, f.h) / 160.0;
    const double cx = f.w / 2, cy = f.h / 2;
    Rng rng(std::string(f.name) + std::to_string(f.index));
    // Each circle as a jagged lump a little larger than the circle.
    auto lumps = [&](double grow) {
        cairo_new_path(cr);
        Rng jag(std::string(f.name) + "jag" + std::to_string(f.index));
        for (const Circle& c : SHAPES[static_cast<size_t>(f.index)]) {
            cairo_new_sub_path(cr);
            const int corners = 9;
            for (int i = 0; i < corners; ++i) {
                const double a = 2 * M_PI * (i + jag.range(-0.2, 0.2)) / corners;
                const double d = (c.r + jag.range(0.5, 2.0)) * u + grow;
                cairo_line_to(cr, cx + (c.x * u) + std::cos(a) * d, cy - (c.y * u) - std::sin(a) * d);
            }
            cairo_close_path(cr);
        }
    };
    // A dark rim under the union, then the ice over it: no seams inside.
    lumps(1.5);
    setColor(cr, shade(sky, 0.35), 1.0);
    cairo_fill(cr);
    lumps(0.0);
    setColor(cr, mix(cyan, snow, 0.6), 1.0);
    cairo_fill(cr);
    // Cracks and a shine on the largest lump.
    const Circle& big =
        *std::max_element(SHAPES[static_cast<size_t>(f.index)].begin(), SHAPES[static_cast<size_t>(f.index)].end(),
                          [](const Circle& a, const Circle& b) { return a.r < b.r; });
    const double bx = cx + big.x * u, by = cy - big.y * u;
    setColor(cr, mix(sky, snow, 0.3), 0.8);
    cairo_set_line_width(cr, 1.5 * u);
    for (int i = 0; i < 3; ++i) {
        const double a = rng.range(0, 2 * M_PI);
        cairo_move_to(cr, bx + std::cos(a) * big.r * 0.15 * u, by + std::sin(a) * big.r * 0.15 * u);
        cairo_line_to(cr, bx + std::cos(a + 0.3) * big.r * 0.7 * u, by + std::sin(a + 0.3) * big.r * 0.7 * u);
        cairo_stroke(cr);
    }
    highlight(cr, bx - big.r * 0.35 * u, by - big.r * 0.4 * u, big.r * 0.3 * u, big.r * 0.15 * u, 0.6);
}

}  // namespace

void machine(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h, s = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    switch (f.variant) {
        case 0:  // dock: a ring station, two looks
            plate(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.4, h * 0.15);
            core(cr, cx, cy, s * 0.15, f.index == 0 ? sky : leaf);
            break;
        case 1:  // armoured astronaut: body stages, side plates, limb
            astronaut(f);
            break;
        case 2:  // fence endpoint
            core(cr, cx, cy, s * 0.3, cyan);
            break;
        case 3:  // chaingun base (round, radius 30), damage overlay, muzzle flash 50 ahead of the pivot
            if (f.index == 0) {
                starPath(cr, cx, cy, s * 0.33, s * 0.30, 8, M_PI / 8);
                fillOutlined(cr, shade(steel, 0.7), 2);
                ellipsePath(cr, cx, cy, s * 0.24, s * 0.24);
                fillOutlined(cr, steel, 2);
                rivets(cr, cx - s * 0.2, cy - s * 0.2, s * 0.4, s * 0.4);
                highlight(cr, cx - s * 0.08, cy - s * 0.1, s * 0.1, s * 0.06);
            } else if (f.index == 1) {
                cairo_save(cr);
                ellipsePath(cr, cx, cy, s * 0.3, s * 0.3);
                cairo_clip(cr);
                damage(cr, f.name, 4, w, h);
                cairo_restore(cr);
            } else {
                // The muzzle lies 20 ahead of this frame's centre; the fire burns beyond it.
                const double mx = cx + 26;
                cairo_save(cr);
                cairo_translate(cr, mx, cy);
                cairo_scale(cr, 1.6, 0.8);
                starPath(cr, 0, 0, 14, 5, 6, 0);
                cairo_restore(cr);
                setColor(cr, yolk, 0.9);
                cairo_fill(cr);
                glow(cr, mx, cy, 20, ember, 1.0, 0.35);
                glow(cr, mx, cy, 10, white, 1.0, 0.5);
            }
            break;
        case 4: {  // chaingun barrels spinning about their own axis, pivot at (h/2, h/2), muzzle 70 ahead
            const double px = h / 2, py = h / 2, muzzle = px + 70;
            // Three barrels a third of a turn apart; the farthest drawn first.
            struct Barrel {
                double y, depth;
            };
            Barrel barrels[3];
            for (int i = 0; i < 3; ++i) {
                const double a = 2 * M_PI * (f.phase() / 3 + i / 3.0);
                barrels[i] = Barrel{py + s * 0.16 * std::sin(a), std::cos(a)};
            }
            std::sort(barrels, barrels + 3, [](const Barrel& a, const Barrel& b) { return a.depth < b.depth; });
            for (const Barrel& b : barrels) {
                roundedRectPath(cr, px + 8, b.y - 3.5, muzzle - px - 10, 7, 3);
                fillOutlined(cr, shade(steel, 0.75 + 0.25 * b.depth), 1.5);
            }
            // Bands holding the barrels, and the muzzle ring.
            for (double bx : {px + 30, muzzle - 6}) {
                roundedRectPath(cr, bx, py - s * 0.24, 6, s * 0.48, 2);
                fillOutlined(cr, shade(steel, 0.6), 1.5);
            }
            ellipsePath(cr, px, py, s * 0.3, s * 0.3);
            fillOutlined(cr, steel, 2);
            core(cr, px, py, s * 0.1, blood);
            break;
        }
        case 5: {  // barrier segments: horizontal bars over their circles (+-22, radius 12 to 20)
            const bool bBlock = f.index >= 3;
            const double top = bBlock ? h * 0.04 : h * 0.14;
            plate(cr, w * 0.02, top, w * 0.96, h - 2 * top, 6, bBlock ? mix(steel, violet, 0.3) : steel);
            for (double px : {w * 0.22, w * 0.78}) {
                cairo_move_to(cr, px, top + 3);
                cairo_line_to(cr, px, h - top - 3);
                setColor(cr, ink, 0.5);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            core(cr, cx, cy, s * 0.18, bBlock ? violet : cyan);
            break;
        }
        case 6:  // damage display: light, neutral lights that the stage colour tints; one fewer lit per stage
            roundedRectPath(cr, 1, 1, w - 2, h - 2, 3);
            fillOutlined(cr, shade(white, 0.45), 1);
            for (int i = 0; i < 4; ++i) {
                ellipsePath(cr, w * (0.15 + i * 0.23), cy, h * 0.3, h * 0.3);
                fillOutlined(cr, i < 4 - f.index ? white : shade(white, 0.25), 1);
            }
            break;
        case 7:  // barrier sphere
            ellipsePath(cr, cx, cy, s * 0.42, s * 0.42);
            fillOutlined(cr, steel, 2);
            core(cr, cx, cy, s * 0.16, cyan);
            damage(cr, f.name, f.index, w, h);
            break;
        case 8:  // safe box: the square covers the circle of radius 0.42 of the frame
            plate(cr, w * 0.08, h * 0.08, w * 0.84, h * 0.84, 5, mix(steel, leaf, 0.2));
            ellipsePath(cr, cx, cy, s * 0.16, s * 0.16);
            fillOutlined(cr, yolk, 1.5);
            for (int i = 0; i < 8; ++i) {
                const double a = i * M_PI / 4;
                cairo_move_to(cr, cx + std::cos(a) * s * 0.1, cy + std::sin(a) * s * 0.1);
                cairo_line_to(cr, cx + std::cos(a) * s * 0.15, cy + std::sin(a) * s * 0.15);
            }
            setColor(cr, ink, 0.8);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            roundedRectPath(cr, w * 0.74, h * 0.38, w * 0.06, h * 0.24, 2);
            fillOutlined(cr, shade(steel, 0.7), 1.5);
            damage(cr, f.name, f.index * 2, w, h);
            break;
        case 9:  // torpedo: propeller frames, then the hull
            if (f.index < f.count - 1) {
                cairo_translate(cr, w * 0.12, cy);
                cairo_scale(cr, 1, std::max(0.2, std::fabs(std::cos(f.phase() * M_PI))));
                cairo_rectangle(cr, -2, -h * 0.45, 4, h * 0.9);
                fillOutlined(cr, yolk, 1);
            } else {
                roundedRectPath(cr, w * 0.15, h * 0.2, w * 0.8, h * 0.6, h * 0.3);
                fillOutlined(cr, mix(steel, ink, 0.3), 1.5);
                core(cr, w * 0.8, cy, h * 0.15, blood);
            }
            break;
        case 11:
        case 12:
        case 13:
        case 14: {  // the hen battleship: front, back, cutscene frames, close-up
            const bool bBack = f.variant == 12;
            if (f.variant == 13 && (f.index == 1 || f.index == 3)) {
                Frame feather{cr, 0, 1, w, h, 2, f.name, f.rng};
                recipes::feather(feather);
                break;
            }
            ellipsePath(cr, cx, cy, w * 0.46, h * 0.3);
            fillOutlined(cr, steel, 2.5);
            plate(cr, w * 0.25, h * 0.25, w * 0.5, h * 0.2, 6, shade(steel, 1.1));
            for (int i = 0; i < 5; ++i) core(cr, w * (0.2 + i * 0.15), cy + h * 0.08, s * 0.05, bBack ? ember : cyan);
            // Its hen head on the bridge.
            if (!bBack) {
                ellipsePath(cr, cx, h * 0.2, s * 0.14, s * 0.13);
                fillOutlined(cr, snow, 2);
                ellipsePath(cr, cx - s * 0.05, h * 0.19, s * 0.03, s * 0.03);
                ellipsePath(cr, cx + s * 0.05, h * 0.19, s * 0.03, s * 0.03);
                setColor(cr, ink);
                cairo_fill(cr);
                ellipsePath(cr, cx, h * 0.08, s * 0.05, s * 0.04);
                fillOutlined(cr, blood, 1.5);
            } else {
                for (int side = -1; side <= 1; side += 2) glow(cr, cx + side * w * 0.3, cy + h * 0.3, s * 0.15, ember);
            }
            break;
        }
        case 15:  // satellite microgun barrels
            cairo_translate(cr, cx, cy);
            for (int i = 0; i < 3; ++i) {
                const double a = f.phase() * 2 * M_PI / 3 + i * 2 * M_PI / 3;
                cairo_rectangle(cr, std::cos(a) * s * 0.12 - 2, -s * 0.45, 4, s * 0.5);
                fillOutlined(cr, steel, 1);
            }
            ellipsePath(cr, 0, s * 0.15, s * 0.25, s * 0.22);
            fillOutlined(cr, steel, 1.5);
            break;
        case 17:  // satellite flu gun: pulsing green pod
            ellipsePath(cr, cx, cy, s * 0.35, s * 0.3 * (0.9 + 0.1 * std::sin(f.phase() * 2 * M_PI)));
            fillOutlined(cr, leaf, 1.5);
            core(cr, cx, cy, s * 0.1, yolk);
            break;
        case 19:  // crab plates: intact, then damaged
            plate(cr, w * 0.08, h * 0.15, w * 0.84, h * 0.7, 10, blood);
            if (f.index >= 5) damage(cr, f.name, f.index - 4, w, h);
            break;
        case 20: crabTip(cr, w, h, blood); break;
        case 21: crabLink(cr, w, h, blood, f.index == 1); break;
        case 22: {  // ice cube
            roundedRectPath(cr, w * 0.1, h * 0.1, w * 0.8, h * 0.8, 6);
            setColor(cr, cyan, 0.45 + 0.1 * std::sin(f.phase() * 2 * M_PI));
            cairo_fill_preserve(cr);
            setColor(cr, snow, 0.9);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            highlight(cr, w * 0.35, h * 0.3, w * 0.2, h * 0.08, 0.7);
            break;
        }
        case 23:  // sphere ship
            ellipsePath(cr, cx, cy, s * 0.42, s * 0.42);
            fillOutlined(cr, steel, 2);
            ellipsePath(cr, cx, cy, s * 0.42, s * 0.1);
            setColor(cr, ink, 0.5);
            cairo_fill(cr);
            core(cr, cx, cy - s * 0.15, s * 0.1, violet);
            damage(cr, f.name, f.index, w, h);
            break;
        case 24:  // submarine: it faces left (its torpedoes fly to -x); fin and propeller at the right
            cairo_move_to(cr, w * 0.8, h * 0.45);
            cairo_line_to(cr, w * 0.97, h * 0.2);
            cairo_line_to(cr, w * 0.97, h * 0.9);
            cairo_line_to(cr, w * 0.8, h * 0.75);
            cairo_close_path(cr);
            fillOutlined(cr, shade(yolk, 0.8), 2);
            roundedRectPath(cr, w * 0.03, h * 0.35, w * 0.82, h * 0.5, h * 0.25);
            fillOutlined(cr, yolk, 2);
            plate(cr, w * 0.25, h * 0.12, w * 0.2, h * 0.3, 4, yolk);
            for (int i = 0; i < 3; ++i) core(cr, w * (0.18 + i * 0.18), h * 0.6, h * 0.08, sky);
            if (f.index == 1) damage(cr, f.name, 2, w, h);
            break;
        case 25:  // fan: blades turning, then the glow
            if (f.index == f.count - 1) {
                glow(cr, cx, cy, s * 0.5, cyan, 0.7);
                break;
            }
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, f.index * M_PI / 2 / (f.count - 1));
            for (int i = 0; i < 4; ++i) {
                cairo_rotate(cr, M_PI / 2);
                ellipsePath(cr, 0, -s * 0.25, s * 0.09, s * 0.2);
                fillOutlined(cr, steel, 1.5);
            }
            ellipsePath(cr, 0, 0, s * 0.08, s * 0.08);
            fillOutlined(cr, shade(steel, 0.7), 1.5);
            break;
        case 26: {  // space burger
            const double bob = std::sin(f.phase() * 2 * M_PI) * 2;
            cairo_arc(cr, cx, cy + bob, w * 0.4, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            fillOutlined(cr, mix(brown, yolk, 0.5), 2);
            cairo_rectangle(cr, w * 0.1, cy + bob, w * 0.8, h * 0.1);
            fillOutlined(cr, leaf, 1.5);
            cairo_rectangle(cr, w * 0.1, cy + h * 0.1 + bob, w * 0.8, h * 0.12);
            fillOutlined(cr, brown, 1.5);
            roundedRectPath(cr, w * 0.1, cy + h * 0.22 + bob, w * 0.8, h * 0.15, 5);
            fillOutlined(cr, mix(brown, yolk, 0.5), 2);
            break;
        }
        case 27:  // fortune teller: a crystal ball on a stand
            plate(cr, w * 0.25, h * 0.7, w * 0.5, h * 0.2, 4, violet);
            ellipsePath(cr, cx, h * 0.42, s * 0.3, s * 0.3);
            setColor(cr, violet, 0.4);
            cairo_fill(cr);
            glow(cr, cx, h * 0.42, s * 0.3 * (0.8 + 0.2 * std::sin(f.phase() * 2 * M_PI)), violet);
            break;
        case 30: {  // the ice boss's layout: one texel a cube site, the alpha its size
            // Denser towards the middle of each part, thinner at its rim.
            cairo_pattern_t* fade = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 0.5);
            cairo_pattern_add_color_stop_rgba(fade, 0.0, snow.r, snow.g, snow.b, 1.0);
            cairo_pattern_add_color_stop_rgba(fade, 1.0, cyan.r, cyan.g, cyan.b, 0.45);
            cairo_set_source(cr, fade);
            if (f.index == 0) {
                // The trunk with the head on top.
                ellipsePath(cr, cx, cy + h * 0.08, w * 0.36, h * 0.34);
                cairo_fill(cr);
                ellipsePath(cr, cx, cy - h * 0.3, w * 0.2, h * 0.17);
                cairo_fill(cr);
            } else if (f.index == 3) {
                // An arm from the middle of the left edge, thinning to the right.
                cairo_move_to(cr, 0, cy - h * 0.16);
                cairo_line_to(cr, w * 0.85, cy - h * 0.08);
                cairo_line_to(cr, w, cy);
                cairo_line_to(cr, w * 0.85, cy + h * 0.08);
                cairo_line_to(cr, 0, cy + h * 0.16);
                cairo_close_path(cr);
                cairo_fill(cr);
            } else {
                // A leg from the middle down and out, left for limb 0, right for limb 1.
                const double side = f.index == 1 ? -1.0 : 1.0;
                cairo_move_to(cr, cx - w * 0.1, cy);
                cairo_line_to(cr, cx + w * 0.1, cy);
                cairo_line_to(cr, cx + side * w * 0.3 + w * 0.1, h);
                cairo_line_to(cr, cx + side * w * 0.3 - w * 0.1, h);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
            cairo_pattern_destroy(fade);
            break;
        }
        case 31:  // ice rock chunks
            iceRock(f);
            break;
        case 28:  // the coop boss
            coop(f);
            break;
        default:  // the cave boss: a big steel hull
            plate(cr, w * 0.08, h * 0.2, w * 0.84, h * 0.6, 16, mix(steel, brown, 0.4));
            core(cr, cx, cy, s * 0.14, ember);
            for (int side = -1; side <= 1; side += 2) core(cr, cx + side * w * 0.28, cy, s * 0.07, blood);
            break;
    }
}

void saucer(Frame& f) {
    // Hull frames: the rim lights run around.
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    ellipsePath(cr, w / 2, h * 0.4, w * 0.2, h * 0.3);
    setColor(cr, cyan, 0.35);
    cairo_fill_preserve(cr);
    setColor(cr, ink, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    highlight(cr, w * 0.45, h * 0.25, w * 0.06, h * 0.08, 0.7);
    ellipsePath(cr, w / 2, h * 0.6, w * 0.46, h * 0.2);
    fillOutlined(cr, steel, 2);
    for (int i = 0; i < 6; ++i) {
        const double x = w * (0.15 + i * 0.14);
        ellipsePath(cr, x, h * 0.63, 2.5, 2.5);
        setColor(cr, (i + f.index) % 3 == 0 ? yolk : shade(yolk, 0.5));
        cairo_fill(cr);
    }
}

void creature(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h, s = std::min(w, h);
    const double cx = w / 2, cy = h / 2;
    const double wob = std::sin(f.phase() * 2 * M_PI);
    switch (f.variant) {
        case 0:  // special forces hen: a body in camouflage
        case 3:
            ellipsePath(cr, cx, cy, s * 0.36, s * 0.42);
            fillOutlined(cr, f.variant == 0 ? mix(leaf, brown, 0.5) : mix(snow, violet, 0.3), 2);
            if (f.variant == 0) {
                Rng rng(f.name);
                for (int i = 0; i < 6; ++i) {
                    ellipsePath(cr, cx + rng.range(-s * 0.2, s * 0.2), cy + rng.range(-s * 0.25, s * 0.25), s * 0.08,
                                s * 0.05);
                    setColor(cr, shade(leaf, 0.5), 0.8);
                    cairo_fill(cr);
                }
            } else if (f.index == 1) {
                ellipsePath(cr, cx, cy + s * 0.1, s * 0.22, s * 0.2);
                fillOutlined(cr, snow, 1.5);
            }
            break;
        case 1:  // heads: hens with a helmet, or a bonnet
        case 4: {
            Frame head{cr, f.index * 4, 16, w, h, f.variant == 1 ? 1 : 0, f.name, f.rng};
            henFace(head);
            if (f.variant == 4) {
                ellipsePath(cr, cx, cy - s * 0.3, s * 0.2, s * 0.08);
                fillOutlined(cr, sky, 1.5);
            }
            break;
        }
        case 2:  // limbs, grenade, knife
        case 5:
        case 7:
            if (f.variant == 2 && f.index == 3) {
                ellipsePath(cr, cx, cy, h * 0.35, h * 0.4);
                fillOutlined(cr, shade(leaf, 0.6), 1.5);
            } else if (f.variant == 2 && f.index == 4) {
                cairo_move_to(cr, w * 0.1, cy);
                cairo_line_to(cr, w * 0.7, cy - h * 0.2);
                cairo_line_to(cr, w * 0.9, cy);
                cairo_line_to(cr, w * 0.7, cy + h * 0.1);
                cairo_close_path(cr);
                fillOutlined(cr, snow, 1.5);
            } else {
                roundedRectPath(cr, w * 0.05, h * 0.25, w * 0.9, h * 0.5, h * 0.25);
                fillOutlined(cr,
                             f.variant == 7   ? yolk
                             : f.variant == 2 ? mix(leaf, brown, 0.5)
                                              : mix(snow, violet, 0.3),
                             1.5);
                ellipsePath(cr, w * 0.9, cy, h * 0.2, h * 0.2);
                fillOutlined(cr, ember, 1.2);
            }
            break;
        case 6: {  // the emperor hen: big, golden, crowned, breathing
            Frame hen{cr, f.index, f.count, w, h * (1.0 + 0.03 * wob), 2, f.name, f.rng};
            bird(hen);
            break;
        }
        case 8:
        case 9:  // jellyfish
            if (f.variant == 8 && f.index == 1) {
                for (int i = 0; i < 5; ++i) {
                    cairo_move_to(cr, w * 0.05, h * (0.2 + i * 0.15));
                    cairo_curve_to(cr, w * 0.4, h * (0.1 + i * 0.15), w * 0.6, h * (0.3 + i * 0.15), w * 0.95, h * 0.5);
                }
                setColor(cr, violet, 0.8);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
                break;
            }
            cairo_arc(cr, cx, cy + h * 0.15, s * 0.42, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            setColor(cr, violet, 0.6);
            cairo_fill_preserve(cr);
            setColor(cr, ink, 0.85);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            glow(cr, cx, cy, s * 0.25, mix(violet, white, 0.4), 0.6);
            break;
        case 10:  // jellyfish tentacle
            cairo_move_to(cr, 0, cy);
            for (int i = 1; i <= 12; ++i) cairo_line_to(cr, w * i / 12, cy + std::sin(i * 0.9) * h * 0.3);
            setColor(cr, violet, 0.8);
            cairo_set_line_width(cr, h * 0.25);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
            break;
        case 11:  // chef's apron, swaying
            cairo_move_to(cr, cx - s * 0.2, h * 0.15);
            cairo_line_to(cr, cx + s * 0.2, h * 0.15);
            cairo_line_to(cr, cx + s * (0.32 + 0.04 * wob), h * 0.9);
            cairo_line_to(cr, cx - s * (0.32 - 0.04 * wob), h * 0.9);
            cairo_close_path(cr);
            fillOutlined(cr, snow, 2);
            cairo_rectangle(cr, cx - s * 0.1, h * 0.5, s * 0.2, s * 0.12);
            fillOutlined(cr, blood, 1.2);
            break;
        case 12:  // a hen puppet on strings
        case 13: {
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, cx + side * s * 0.2, 0);
                cairo_line_to(cr, cx + side * s * 0.2, cy);
            }
            setColor(cr, snow, 0.7);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            Frame hen{cr, f.index, f.count, w, h, 0, f.name, f.rng};
            bird(hen);
            if (f.variant == 13) glow(cr, cx, h * 0.9, s * 0.2, ember);
            break;
        }
        case 15: {  // saucer pilots: a head up in the hull's dome, above its solid disc
            // Frames 0-1 the alien, 2-3 the chick, 4-5 the chicken, 6 the chicken's helmet.
            const int kind = f.index / 2;
            const Rgb hue = f.index == 6 ? snow : kind == 0 ? leaf : kind == 1 ? yolk : violet;
            // The damaged stage: a darker, scorched and cracked head.
            const bool bDamaged = f.index % 2 == 1 && f.index != 6;
            const Rgb body = bDamaged ? shade(hue, 0.65) : hue;
            // The dome's clear part is 5 to 19 units above the saucer's centre.
            const double hx = cx, hy = cy - 12.0, r = 7.5;
            ellipsePath(cr, hx, hy, r, r);
            fillOutlined(cr, body, 1.5);
            if (bDamaged) {
                cairo_save(cr);
                ellipsePath(cr, hx, hy, r, r);
                cairo_clip(cr);
                cairo_translate(cr, hx - r, hy - r);
                damage(cr, f.name, 2, 2 * r, 2 * r);
                cairo_restore(cr);
            }
            const double eye = kind == 0 ? 2.2 : 1.8;
            ellipsePath(cr, hx - 2.8, hy - 1.0, eye, eye);
            ellipsePath(cr, hx + 2.8, hy - 1.0, eye, eye);
            fillOutlined(cr, snow, 0.8);
            ellipsePath(cr, hx - 2.8, hy - 0.3, 0.9, 0.9);
            ellipsePath(cr, hx + 2.8, hy - 0.3, 0.9, 0.9);
            setColor(cr, ink);
            cairo_fill(cr);
            if (kind == 1 || kind == 2) {  // a beak
                cairo_move_to(cr, hx - 1.6, hy + 2.0);
                cairo_line_to(cr, hx + 1.6, hy + 2.0);
                cairo_line_to(cr, hx, hy + 4.2);
                cairo_close_path(cr);
                setColor(cr, ember);
                cairo_fill(cr);
            }
            break;
        }
        case 16: {  // crystal: a spur from its root at the left edge; stage i has lost i shards from the tip
            // The game's seven circles (x from the root, y up, radius), root to tip.
            static const double shards[7][3] = {{81, -3, 40},  {146, -13, 38}, {199, -17, 38}, {228, 23, 34},
                                                {265, -4, 51}, {319, -5, 31},  {356, -3, 20}};
            const int kept = std::max(1, 7 - f.index);
            const Rgb body = mix(snow, violet, 0.35);
            for (int i = 0; i < kept; ++i) {
                const double x = shards[i][0], y = cy - shards[i][1], r = shards[i][2];
                // A hexagonal shard with pointed ends along x; the tip shard is longer.
                const double lx = r * (i == kept - 1 ? 1.25 : 1.1), ly = r * 0.95;
                cairo_move_to(cr, x - lx, y);
                cairo_line_to(cr, x - lx * 0.45, y - ly);
                cairo_line_to(cr, x + lx * 0.45, y - ly);
                cairo_line_to(cr, x + lx, y);
                cairo_line_to(cr, x + lx * 0.45, y + ly);
                cairo_line_to(cr, x - lx * 0.45, y + ly);
                cairo_close_path(cr);
                fillOutlined(cr, i % 2 == 0 ? body : shade(body, 0.88), 2);
                highlight(cr, x - r * 0.2, y - r * 0.45, r * 0.35, r * 0.12, 0.5);
            }
            if (f.index > 0) damage(cr, f.name, std::min(f.index, 4), shards[kept - 1][0] + 40, h);
            break;
        }
        default:
            ellipsePath(cr, cx, cy, s * 0.4, s * 0.4);
            fillOutlined(cr, leaf, 2);
            break;
    }
}

}  // namespace datagen::recipes
