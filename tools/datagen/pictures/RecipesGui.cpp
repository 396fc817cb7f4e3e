// Interface: nine-part frames, bars, the HUD, medals and markers.
#include <cmath>

#include "Recipes.h"

namespace datagen::recipes {

namespace {

using namespace palette;

// A nine-part frame: rounded corners, a border, a night fill at 80 %.
void frameBox(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb border, double width,
              double fillAlpha = 0.8, Rgb fill = night) {
    roundedRectPath(cr, x + width / 2, y + width / 2, w - width, h - width, radius);
    setColor(cr, fill, fillAlpha);
    cairo_fill_preserve(cr);
    setColor(cr, border);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

const Rgb grey{0.45, 0.47, 0.5};

}  // namespace

namespace {

// The GUI themes' frames are cut with small borders (the minimal theme 3
// texels, the standard theme 5, its tabs 10 on the left and bottom): the
// border and its rounded corners stay inside them, so that stretching the
// edges and the middle shows straight lines and an even fill.
void themeFrame(Frame& f) {
    const int state = f.index;
    const Rgb border = state == 0 ? grey : state == 1 ? frame : mix(frame, white, 0.6);
    const double width = state == 2 ? 3 : 2;
    // The fill's tint brightens with the state.
    const Rgb fill = state == 0 ? shade(night, 0.8) : mix(night, sky, state == 2 ? 0.3 : 0.12);
    cairo_t* cr = f.cr;
    switch (f.variant) {
        case 0:  // minimal: a one texel border (two focused) inside 3 texels
            frameBox(cr, 0, 0, f.w, f.h, state == 2 ? 1 : 2, border, width - 1, 0.8, fill);
            break;
        case 5:  // invisible: a trace of fill, no border
            cairo_rectangle(cr, 0, 0, f.w, f.h);
            setColor(cr, night, 0.02);
            cairo_fill(cr);
            break;
        case 7:  // thick frame: a 4 texel border, 5 when focused
            frameBox(cr, 0, 0, f.w, f.h, 1, border, state == 2 ? 5 : 4, 0.8, fill);
            break;
        case 8:  // thin frame: one texel
            frameBox(cr, 0, 0, f.w, f.h, 3, border, state == 2 ? 2 : 1, 0.8, fill);
            break;
        case 9:  // groove: a dark line outside a light one, no fill
            frameBox(cr, 0, 0, f.w, f.h, 3, shade(border, 0.45), 2, 0.0);
            frameBox(cr, 2, 2, f.w - 4, f.h - 4, 2, border, width == 3 ? 2 : 1, 0.0);
            break;
        case 10:  // inner bevel: dark top and left, light bottom and right
            cairo_rectangle(cr, 0, 0, f.w, f.h);
            setColor(cr, mix(night, ink, 0.6), 0.9);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, 0, f.w, 3);
            cairo_rectangle(cr, 0, 0, 3, f.h);
            setColor(cr, shade(border, 0.35));
            cairo_fill(cr);
            cairo_rectangle(cr, 0, f.h - 3, f.w, 3);
            cairo_rectangle(cr, f.w - 3, 0, 3, f.h);
            setColor(cr, border, 0.8);
            cairo_fill(cr);
            break;
        case 11:  // edit box: a darker well
            frameBox(cr, 0, 0, f.w, f.h, 3, border, width, 0.95, mix(night, ink, 0.5));
            break;
        case 12:  // button: a raised gradient with an inner groove
        case 13: {  // the same without the groove
            frameBox(cr, 0, 0, f.w, f.h, 3, border, width, 0.9, mix(night, sky, state == 2 ? 0.45 : 0.25));
            highlight(cr, f.w / 2, f.h * 0.3, f.w * 0.35, f.h * 0.12, 0.2);
            if (f.variant == 12) frameBox(cr, 3, 3, f.w - 6, f.h - 6, 1, shade(border, 0.5), 1, 0.0);
            break;
        }
        case 14:
        case 15:  // tabs: open at the bottom, the selected one filled
            roundedRectPath(cr, 1, 1, f.w - 2, f.h + 10, 3);
            setColor(cr, f.variant == 15 ? mix(night, sky, 0.3) : night, f.variant == 15 ? 0.95 : 0.7);
            cairo_fill_preserve(cr);
            setColor(cr, border);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
            break;
        default:  // generic: 5 texels
            frameBox(cr, 0, 0, f.w, f.h, 3, border, width, 0.8, fill);
            break;
    }
}

}  // namespace

void guiFrame(Frame& f) {
    if (f.variant == 0 || f.variant >= 5) {
        themeFrame(f);
        return;
    }
    // Frames by state: with three frames 0 disabled, 1 normal, 2 focus;
    // with two frames 0 normal, 1 highlight.
    int state = f.count == 3 ? f.index : f.index + 1;
    if (f.variant == 4) state = 1;
    const Rgb border = state == 0 ? grey : state == 1 ? frame : mix(frame, white, 0.6);
    const double width = state == 2 ? 3 : 2;
    cairo_t* cr = f.cr;
    switch (f.variant) {
        // Edit boxes and buttons fill their picture's height: an item is as
        // high as its picture, so the frame is the item's whole extent.
        case 1:  // edit box: a darker well
            frameBox(cr, 0, 0, f.w, f.h, 10, border, width, 0.95, mix(night, ink, 0.5));
            break;
        case 2: {  // button: a raised gradient
            frameBox(cr, 0, 0, f.w, f.h, 14, border, width, 0.85, mix(night, sky, state == 2 ? 0.45 : 0.25));
            highlight(cr, f.w / 2, f.h * 0.3, f.w * 0.35, f.h * 0.12, 0.2);
            break;
        }
        case 3:  // panel: the dialog style (frame 2) is opaque, so nothing shows through a message box
            frameBox(cr, 1, 1, f.w - 2, f.h - 2, 12, border, width, f.index == 2 ? 1.0 : 0.8);
            break;
        default:
            frameBox(cr, 1, 1, f.w - 2, f.h - 2, 12, border, width);
            break;
    }
    if (f.variant == 4) {  // scoreboard: a header rule
        cairo_move_to(cr, 10, 26);
        cairo_line_to(cr, f.w - 10, 26);
        setColor(cr, frame, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void speechBubble(Frame& f) {
    const Rgb fill = f.index >= 2 ? mix(snow, yolk, 0.3) : snow;
    const Rgb border = f.index % 2 ? frame : ink;
    cairo_t* cr = f.cr;
    roundedRectPath(cr, 2, 2, f.w - 4, f.h - 14, 12);
    cairo_move_to(cr, f.w * 0.25, f.h - 13);
    cairo_line_to(cr, f.w * 0.2, f.h - 2);
    cairo_line_to(cr, f.w * 0.4, f.h - 13);
    setColor(cr, fill, 0.95);
    cairo_fill_preserve(cr);
    setColor(cr, border);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void bar(Frame& f) {
    // Frame 0 is the background, 1 the bar; the heat bar's five frames go
    // from cool to hot.
    cairo_t* cr = f.cr;
    if (f.variant == 2) {
        const Rgb hue = mix(leaf, blood, f.progress());
        roundedRectPath(cr, 2, 3, f.w - 4, f.h - 6, 4);
        setColor(cr, hue, 0.9);
        cairo_fill(cr);
        highlight(cr, f.w / 2, f.h * 0.35, f.w * 0.4, f.h * 0.15, 0.4);
        return;
    }
    const bool bVertical = f.variant == 1;
    if (f.index == 0) {
        frameBox(cr, 0, 0, f.w, f.h, 4, frame, 2, 0.85);
        return;
    }
    const Rgb hue = bVertical ? blood : leaf;
    cairo_pattern_t* g = bVertical ? cairo_pattern_create_linear(0, 0, f.w, 0) : cairo_pattern_create_linear(0, 0, 0, f.h);
    const Rgb light = shade(hue, 1.4);
    cairo_pattern_add_color_stop_rgb(g, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(g, 1, hue.r * 0.7, hue.g * 0.7, hue.b * 0.7);
    roundedRectPath(cr, 3, 3, f.w - 6, f.h - 6, 3);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

namespace {

// A HUD plate: the closed path filled with night at 80 %, then the border
// stroked; the plate's screen-edge sides lie outside the cell, so only its
// inner edges show a border.
void hudPlate(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColor(cr, night, 0.8);
    cairo_fill_preserve(cr);
    setColor(cr, frame);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// The counter icons, centred at (x, y), about 14 texels tall: 0 a ship for
// the lives, 1 a missile, 2 a bolt for the weapon power, 3 a drumstick.
void counterIcon(cairo_t* cr, int kind, double x, double y) {
    cairo_new_path(cr);
    switch (kind) {
        case 0:
            cairo_move_to(cr, x, y - 7);
            cairo_line_to(cr, x + 6, y + 6);
            cairo_line_to(cr, x, y + 3);
            cairo_line_to(cr, x - 6, y + 6);
            cairo_close_path(cr);
            fillOutlined(cr, sky, 1.2);
            ellipsePath(cr, x, y - 1, 1.5, 2.5);
            setColor(cr, snow);
            cairo_fill(cr);
            break;
        case 1:
            cairo_move_to(cr, x - 4, y + 7);
            cairo_line_to(cr, x + 4, y + 7);
            cairo_line_to(cr, x, y + 2);
            cairo_close_path(cr);
            fillOutlined(cr, blood, 1.0);
            cairo_move_to(cr, x, y - 7);
            cairo_curve_to(cr, x + 3, y - 4, x + 2.5, y + 1, x + 2.5, y + 5);
            cairo_line_to(cr, x - 2.5, y + 5);
            cairo_curve_to(cr, x - 2.5, y + 1, x - 3, y - 4, x, y - 7);
            fillOutlined(cr, steel, 1.0);
            break;
        case 2:
            cairo_move_to(cr, x + 2, y - 7);
            cairo_line_to(cr, x - 5, y + 1);
            cairo_line_to(cr, x - 0.5, y + 1);
            cairo_line_to(cr, x - 2, y + 7);
            cairo_line_to(cr, x + 5, y - 1);
            cairo_line_to(cr, x + 0.5, y - 1);
            cairo_close_path(cr);
            fillOutlined(cr, yolk, 1.0);
            break;
        default:
            cairo_move_to(cr, x - 1, y + 1);
            cairo_line_to(cr, x + 4, y + 6);
            cairo_set_line_width(cr, 2.5);
            setColor(cr, snow);
            cairo_stroke(cr);
            ellipsePath(cr, x - 1.5, y - 1.5, 4.5, 5);
            fillOutlined(cr, mix(ember, brown, 0.5), 1.0);
            highlight(cr, x - 3, y - 3.5, 1.5, 1.2, 0.5);
            break;
    }
}

}  // namespace

void hudPanel(Frame& f) {
    // 256 x 64 frames. 0 the corner panel, anchored at the screen's top left
    // corner: the score ends 92 in from the edge and the heat gauge sits in a
    // well around (168, 16). 1 the left counter panel, anchored 66 beyond the
    // screen edge at the bottom: the counters start at 92, 132, 172 and 212
    // with their icons before them. 2 its right twin, whose counters start
    // 204, 164, 124 and 84 before its anchor. 3 the bonus popup's tab,
    // anchored at its middle left on the screen edge: the title starts 2 in,
    // the value ends at 206.
    cairo_t* cr = f.cr;
    cairo_new_path(cr);
    switch (f.index) {
        case 0:
            cairo_move_to(cr, -2, -2);
            cairo_line_to(cr, 236, -2);
            cairo_line_to(cr, 214, 36);
            cairo_line_to(cr, -2, 36);
            cairo_close_path(cr);
            hudPlate(cr);
            roundedRectPath(cr, 134, 8, 68, 16, 5);
            setColor(cr, ink, 0.7);
            cairo_fill(cr);
            break;
        case 1:
        case 2: {
            const bool bLeft = f.index == 1;
            // The plate's far end in from its anchor, and the first number's start.
            const double mirror = bLeft ? 1.0 : -1.0;
            const double anchor = bLeft ? 0.0 : f.w;
            const double first = bLeft ? 92.0 : f.w - 204.0;
            cairo_move_to(cr, anchor - 2 * mirror, f.h + 2);
            cairo_line_to(cr, anchor - 2 * mirror, 34);
            cairo_line_to(cr, anchor + 232 * mirror, 34);
            cairo_line_to(cr, anchor + 252 * mirror, f.h + 2);
            cairo_close_path(cr);
            hudPlate(cr);
            for (int k = 0; k < 4; ++k) counterIcon(cr, k, first + 40 * k - 12, 50);
            break;
        }
        default: {
            cairo_move_to(cr, -2, 19);
            cairo_line_to(cr, 212, 19);
            cairo_line_to(cr, 224, 32);
            cairo_line_to(cr, 212, 45);
            cairo_line_to(cr, -2, 45);
            cairo_close_path(cr);
            // White, so that the popup's tint gives its colour.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 19, 0, 45);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.55);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.3);
            cairo_set_source(cr, g);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(g);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            setColor(cr, white, 0.9);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            break;
        }
    }
}

void medal(Frame& f) {
    // 0-11 medal kinds, 12-14 a trophy per difficulty.
    cairo_t* cr = f.cr;
    const double s = std::min(f.w, f.h), cx = f.w / 2, cy = f.h / 2;
    static const Rgb metals[] = {mix(ember, brown, 0.4), steel, yolk};
    if (f.index >= 12) {
        const Rgb metal = metals[f.index - 12];
        cairo_move_to(cr, cx - s * 0.3, s * 0.15);
        cairo_line_to(cr, cx + s * 0.3, s * 0.15);
        cairo_curve_to(cr, cx + s * 0.3, s * 0.5, cx + s * 0.1, s * 0.6, cx, s * 0.6);
        cairo_curve_to(cr, cx - s * 0.1, s * 0.6, cx - s * 0.3, s * 0.5, cx - s * 0.3, s * 0.15);
        fillOutlined(cr, metal, 1.5);
        cairo_rectangle(cr, cx - s * 0.05, s * 0.6, s * 0.1, s * 0.15);
        cairo_rectangle(cr, cx - s * 0.2, s * 0.75, s * 0.4, s * 0.1);
        fillOutlined(cr, metal, 1.5);
        highlight(cr, cx - s * 0.12, s * 0.3, s * 0.06, s * 0.1, 0.6);
        return;
    }
    static const Rgb ribbons[] = {blood, sky, leaf, violet};
    cairo_move_to(cr, cx - s * 0.2, 0);
    cairo_line_to(cr, cx, cy);
    cairo_line_to(cr, cx + s * 0.2, 0);
    cairo_close_path(cr);
    fillOutlined(cr, ribbons[f.index % 4], 1.2);
    ellipsePath(cr, cx, cy + s * 0.1, s * 0.28, s * 0.28);
    fillOutlined(cr, metals[f.index / 4], 1.5);
    starPath(cr, cx, cy + s * 0.1, s * 0.16, s * 0.07, 5 + f.index % 4, 0);
    setColor(cr, shade(metals[f.index / 4], 1.4));
    cairo_fill(cr);
}

void swatch(Frame& f) {
    frameBox(f.cr, 1, 1, f.w - 2, f.h - 2, 4, f.index == 0 ? frame : white, f.index == 0 ? 2 : 3, 1.0, white);
}

void crosshair(Frame& f) {
    cairo_t* cr = f.cr;
    const double c = f.w / 2;
    cairo_arc(cr, c, c, c * 0.6, 0, 2 * M_PI);
    if (f.variant == 0) {
        for (int i = 0; i < 4; ++i) {
            const double a = i * M_PI / 2;
            cairo_move_to(cr, c + std::cos(a) * c * 0.3, c + std::sin(a) * c * 0.3);
            cairo_line_to(cr, c + std::cos(a) * c * 0.9, c + std::sin(a) * c * 0.9);
        }
    } else {
        cairo_move_to(cr, c * 1.3, c);
        cairo_arc(cr, c, c, c * 0.3, 0, 2 * M_PI);
    }
    setColor(cr, white);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void marker(Frame& f) {
    cairo_t* cr = f.cr;
    const double c = f.w / 2;
    if (f.variant == 0) {  // a white dot (tinted by its user)
        glow(cr, c, c, c, white, 1.0, 0.5);
    } else if (f.variant == 1) {  // debug group: a square
        cairo_rectangle(cr, 2, 2, f.w - 4, f.h - 4);
        setColor(cr, blood, 0.5);
        cairo_fill_preserve(cr);
        setColor(cr, white);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {  // editor symbols: dot, knot, vertex, square, diamond, ring
        switch (f.index) {
            case 0: ellipsePath(cr, c, c, c * 0.3, c * 0.3); break;
            case 1: ellipsePath(cr, c, c, c * 0.5, c * 0.5); break;
            case 2: cairo_rectangle(cr, c * 0.4, c * 0.4, c * 1.2, c * 1.2); break;
            case 3: cairo_rectangle(cr, c * 0.2, c * 0.2, c * 1.6, c * 1.6); break;
            case 4: starPath(cr, c, c, c * 0.8, c * 0.8, 2, 0); break;
            default: ellipsePath(cr, c, c, c * 0.7, c * 0.7); break;
        }
        setColor(cr, white);
        if (f.index == 5) {
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
}

void editorIcon(Frame& f) {
    // One icon per editor object kind: a frame with the kind's number.
    cairo_t* cr = f.cr;
    static const Rgb hues[] = {sky, leaf, yolk, violet, ember, cyan};
    frameBox(cr, 1, 1, f.w - 2, f.h - 2, 5, hues[f.index % 6], 2, 0.85);
    plainText(cr, std::to_string(f.index), f.w / 2, f.h / 2, f.h * 0.45, white);
}

void circleOutline(Frame& f) {
    const double c = f.w / 2;
    ellipsePath(f.cr, c, c, c - 2, c - 2);
    setColor(f.cr, white);
    cairo_set_line_width(f.cr, f.variant == 0 ? 2 : 1);
    cairo_stroke(f.cr);
}

void cross(Frame& f) {
    cairo_move_to(f.cr, 2, 2);
    cairo_line_to(f.cr, f.w - 2, f.h - 2);
    cairo_move_to(f.cr, f.w - 2, 2);
    cairo_line_to(f.cr, 2, f.h - 2);
    setColor(f.cr, white);
    cairo_set_line_width(f.cr, 2);
    cairo_stroke(f.cr);
}

void pushpin(Frame& f) {
    cairo_t* cr = f.cr;
    cairo_move_to(cr, f.w / 2, f.h * 0.5);
    cairo_line_to(cr, f.w / 2, f.h - 1);
    setColor(cr, steel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    ellipsePath(cr, f.w / 2, f.h * 0.3, f.w * 0.35, f.w * 0.35);
    fillOutlined(cr, f.index == 0 ? blood : leaf, 1.5);
    highlight(cr, f.w * 0.4, f.h * 0.22, f.w * 0.1, f.w * 0.08, 0.7);
}

void pointer(Frame& f) {
    // An arrow whose glow pulses across the frames.
    cairo_t* cr = f.cr;
    glow(cr, 4, 4, 10 + 4 * std::sin(f.phase() * 2 * M_PI), frame, 0.6);
    cairo_move_to(cr, 2, 2);
    cairo_line_to(cr, 2, 24);
    cairo_line_to(cr, 8, 18);
    cairo_line_to(cr, 13, 28);
    cairo_line_to(cr, 17, 26);
    cairo_line_to(cr, 12, 17);
    cairo_line_to(cr, 20, 17);
    cairo_close_path(cr);
    fillOutlined(cr, snow, 1.5);
}

void touchButton(Frame& f) {
    // 1 pause, 3 missile, 4 fire; 0 and 2 plain.
    cairo_t* cr = f.cr;
    const double c = f.w / 2;
    ellipsePath(cr, c, c, c - 2, c - 2);
    setColor(cr, night, 0.6);
    cairo_fill_preserve(cr);
    setColor(cr, frame);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    setColor(cr, snow);
    if (f.index == 1) {
        cairo_rectangle(cr, c - 8, c - 10, 6, 20);
        cairo_rectangle(cr, c + 2, c - 10, 6, 20);
        cairo_fill(cr);
    } else if (f.index == 3) {
        cairo_move_to(cr, c, c - 14);
        cairo_line_to(cr, c + 6, c + 8);
        cairo_line_to(cr, c - 6, c + 8);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (f.index == 4) {
        glow(cr, c, c, c * 0.6, blood);
    }
}

void ladder(Frame& f) {
    cairo_t* cr = f.cr;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, f.h);
    cairo_pattern_add_color_stop_rgba(g, 0, frame.r, frame.g, frame.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, frame.r, frame.g, frame.b, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, frame.r, frame.g, frame.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, f.w * i / 4 + 4, f.h * 0.3, f.w / 8, f.h * 0.4);
        setColor(cr, white, 0.8);
        cairo_fill(cr);
    }
}

void keyIcon(Frame& f) {
    // The key, upright and filling the icon.
    cairo_t* cr = f.cr;
    const double s = std::min(f.w, f.h);
    cairo_translate(cr, f.w / 2, f.h / 2);
    cairo_rotate(cr, -M_PI / 4);
    ellipsePath(cr, 0, -s * 0.24, s * 0.18, s * 0.18);
    cairo_rectangle(cr, -s * 0.06, -s * 0.1, s * 0.12, s * 0.5);
    cairo_rectangle(cr, 0, s * 0.22, s * 0.18, s * 0.08);
    fillOutlined(cr, yolk, 1.5);
    ellipsePath(cr, 0, -s * 0.24, s * 0.07, s * 0.07);
    setColor(cr, ink, 0.85);
    cairo_fill(cr);
}

void ammo(Frame& f) {
    // Ammunition indicator: one segment fewer per frame.
    static const Rgb hues[] = {yolk, ember, leaf};
    cairo_t* cr = f.cr;
    const int lit = f.count - f.index;
    for (int i = 0; i < f.count; ++i) {
        cairo_rectangle(cr, 1 + i * (f.w - 2) / f.count, 1, (f.w - 2) / f.count - 1, f.h - 2);
        setColor(cr, i < lit ? hues[f.variant % 3] : grey, i < lit ? 1.0 : 0.5);
        cairo_fill(cr);
    }
}

}  // namespace datagen::recipes
