/*
 * Draws the shapes, light effects and text that pictures are composed of, on a cairo context the
 * caller owns. The path functions add a sub-path and leave the painting to the caller; the shaded
 * and outlined fills then paint that path and clear it. The highlight, glow and streak build their
 * own shape, so they expect an empty path on entry. Both text functions share one font face,
 * loaded at first use and kept for the run. The random generator takes its whole state from a
 * text, so equal seeds give equal sequences.
 */
#include "Draw.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace datagen {

namespace {

// Tried in order; the first file that opens is used.
const char* const FONT_PATHS[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};

// The DejaVu face, loaded once for the whole run.
cairo_font_face_t* boldFace() {
    // The initialiser runs at the first call alone. The FreeType library and face stay open until
    // the process ends, because the cairo face keeps using them.
    static cairo_font_face_t* face = [] {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            fprintf(stderr, "datagen: FreeType does not start\n");
            exit(1);
        }
        FT_Face ftFace = nullptr;
        for (const char* path : FONT_PATHS)
            if (FT_New_Face(library, path, 0, &ftFace) == 0) break;
        if (!ftFace) {
            fprintf(stderr, "datagen: DejaVuSans-Bold.ttf is missing (fonts-dejavu-core)\n");
            exit(1);
        }
        return cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    }();
    return face;
}

// Both callers wrap this in cairo_save and cairo_restore, which undo the font choice. With hinting
// off, outlines and advances scale evenly with the size, and grey antialiasing avoids the coloured
// fringes of subpixel rendering.
void setFont(cairo_t* cr, double size) {
    cairo_set_font_face(cr, boldFace());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// Each byte is xored in before the multiplication, so the order of the characters counts. The
// unsigned char keeps bytes above 0x7F from being sign-extended.
Rng::Rng(const std::string& seed) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : seed) h = (h ^ c) * 1099511628211ull;
    state = h;
}

std::uint64_t Rng::next() {
    // The state advances by an odd constant, so it visits all 2^64 values before repeating; the
    // lines below scramble a copy and leave the state alone.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Dropping 11 bits leaves 53, as many as a double holds exactly. The divisor is 2^53, so the
// largest result is just under 1.
double Rng::unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// A channel of 0.5 becomes 0.375 at f = 0.75 and 0.56 at f = 1.12; from f = 2 on the result is
// white.
Rgb shade(Rgb c, double f) {
    if (f <= 1.0) return {c.r * f, c.g * f, c.b * f};
    return mix(c, palette::white, std::min(1.0, f - 1.0));
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void ellipsePath(cairo_t* cr, double x, double y, double rx, double ry) {
    // A zero radius would make the scale below non-invertible and put the cairo context into an
    // error state that blocks later drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Cairo keeps path points in device space, so the ellipse survives the restore, and a later
    // stroke has an even width instead of a stretched one.
    cairo_restore(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap: for 48 by 32, r = 20
    // becomes 16.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillShaded(cairo_t* cr, Rgb fill, double alpha) {
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // The axis leans right by 30 % of the box's width, which puts the light end at the top left.
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x0 + (x1 - x0) * 0.3, y1);
    const Rgb light = shade(fill, 1.12);
    const Rgb dark = shade(fill, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.55, fill.r, fill.g, fill.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_new_path(cr);
}

void fillOutlined(cairo_t* cr, Rgb fill, double outline, double alpha) {
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    cairo_pattern_t* g = cairo_pattern_create_linear(x0, y0, x0 + (x1 - x0) * 0.3, y1);
    const Rgb light = shade(fill, 1.12);
    const Rgb dark = shade(fill, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.55, fill.r, fill.g, fill.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // The stroke follows the fill so that the inner half of the line covers the fill's edge.
    if (outline > 0) {
        setColor(cr, palette::ink, 0.85 * alpha);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    // With no outline the path is still there after the preserving fill, so it is cleared here for
    // both cases.
    cairo_new_path(cr);
}

void highlight(cairo_t* cr, double x, double y, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void glow(cairo_t* cr, double x, double y, double r, Rgb hue, double alpha, double core) {
    if (r <= 0) return;
    cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, core, hue.r, hue.g, hue.b, alpha * 0.9);
    // This stop lies midway between core and 0.9, at 0.575 for the default core of 0.25, so core
    // should stay below 0.9.
    cairo_pattern_add_color_stop_rgba(g, (core + 0.9) / 2, hue.r, hue.g, hue.b, alpha * 0.3);
    cairo_pattern_add_color_stop_rgba(g, 0.9, hue.r, hue.g, hue.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, hue.r, hue.g, hue.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void streak(cairo_t* cr, double x, double y0, double y1, double halfWidth, Rgb hue, double alpha) {
    const double cy = (y0 + y1) / 2;
    const double half = std::fabs(y1 - y0) / 2;
    if (half <= 0 || halfWidth <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, cy);
    cairo_scale(cr, halfWidth, half);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.3, hue.r, hue.g, hue.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.65, hue.r, hue.g, hue.b, alpha * 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0.9, hue.r, hue.g, hue.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void logoText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb top, Rgb bottom) {
    cairo_save(cr);
    setFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // Subtracting the bearing centres the ink, not the pen origin: with width 100, bearing 4 and x
    // = 128 the pen starts at 74 and the ink spans 78 to 178.
    const double ox = x - e.width / 2 - e.x_bearing;
    const double oy = y - e.height / 2 - e.y_bearing;
    cairo_move_to(cr, ox, oy);
    cairo_text_path(cr, text.c_str());
    // Soft glow: wide strokes of falling opacity.
    for (int i = 4; i >= 1; --i) {
        // Next to the letters all four strokes overlap and add up to about 34 % opacity; farther
        // out fewer of them reach.
        setColor(cr, bottom, 0.10);
        cairo_set_line_width(cr, size * 0.06 * i);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The ink goes on before the gradient fill, which then covers the inner half of this stroke.
    setColor(cr, palette::ink, 0.9);
    cairo_set_line_width(cr, std::max(2.0, size * 0.09));
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, oy + e.y_bearing, 0, oy + e.y_bearing + e.height);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void plainText(cairo_t* cr, const std::string& text, double x, double y, double size, Rgb color) {
    cairo_save(cr);
    setFont(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
    setColor(cr, color);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

void starPath(cairo_t* cr, double x, double y, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn taken off points the first outer tip up at rotation 0. Five points give
        // ten vertices, 36 degrees apart.
        const double a = rotation + M_PI * i / points - M_PI / 2;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, x + r * cos(a), y + r * sin(a));
        else
            cairo_line_to(cr, x + r * cos(a), y + r * sin(a));
    }
    cairo_close_path(cr);
}

}  // namespace datagen
