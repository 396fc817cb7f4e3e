/*
 * Draws all pictures onto a single sheet of fixed width and saves it as a PNG. A first pass only
 * computes positions and scales, because the sheet's height must be known before its surface can
 * be created. The second pass converts each picture to Cairo's pixel format and paints it with its
 * skin outlines and label.
 */
#include "ContactSheet.h"

#include <cairo.h>

#include <algorithm>

#include "pictures/Draw.h"

namespace datagen {

namespace {

constexpr int SHEET_WIDTH = 2048;
constexpr int CELL_MARGIN = 8;
constexpr int LABEL_HEIGHT = 14;
// Pictures wider than this are shown scaled down.
constexpr int MAX_SHOWN = 256;

struct Placed {
    const GeneratedPicture* picture;
    int x, y;
    double scale;
};

}  // namespace

bool ContactSheet::write(const std::vector<GeneratedPicture>& pictures, const std::string& path,
                         std::string* reason) {
    // 1. Lay the pictures out in shelves.
    std::vector<Placed> placed;
    // The shelf variable holds the tallest cell of the current row, so the next row starts below
    // it whatever the mix of heights.
    int x = CELL_MARGIN, y = CELL_MARGIN, shelf = 0;
    for (const GeneratedPicture& p : pictures) {
        // The longer side decides and nothing is enlarged: 512x128 gets scale 0.5 and shows as
        // 256x64, while 64x64 keeps scale 1.
        const double scale = std::min(1.0, double(MAX_SHOWN) / std::max(p.width, p.height));
        // Even a tiny picture takes a cell 120 wide, which leaves its label some room.
        const int w = std::max(120, int(p.width * scale));
        const int h = int(p.height * scale) + LABEL_HEIGHT;
        if (x + w > SHEET_WIDTH - CELL_MARGIN) {
            x = CELL_MARGIN;
            y += shelf + CELL_MARGIN;
            shelf = 0;
        }
        placed.push_back({&p, x, y, scale});
        x += w + CELL_MARGIN;
        shelf = std::max(shelf, h);
    }
    const int height = y + shelf + CELL_MARGIN;

    // 2. Draw them over a dark checkerless background, with the frame grid.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, SHEET_WIDTH, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
    cairo_paint(cr);
    for (const Placed& pl : placed) {
        const GeneratedPicture& p = *pl.picture;
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height);
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int py = 0; py < p.height; ++py) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(py) * stride);
            for (int px = 0; px < p.width; ++px) {
                const uint8_t* s = &p.rgba[(size_t(py) * p.width + px) * 4];
                const uint32_t a = s[3];
                // Cairo's ARGB32 expects colour already multiplied by alpha, in native-endian
                // 32-bit words. Red 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
                row[px] = a << 24 | (s[0] * a / 255) << 16 | (s[1] * a / 255) << 8 | (s[2] * a / 255);
            }
        }
        cairo_surface_mark_dirty(image);
        cairo_save(cr);
        cairo_translate(cr, pl.x, pl.y + LABEL_HEIGHT);
        cairo_scale(cr, pl.scale, pl.scale);
        cairo_set_source_rgb(cr, 0.04, 0.05, 0.12);
        cairo_rectangle(cr, 0, 0, p.width, p.height);
        cairo_fill(cr);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        // The context is scaled, so dividing by the scale keeps outlines one sheet pixel wide.
        cairo_set_line_width(cr, 1.0 / pl.scale);
        cairo_set_source_rgba(cr, 1, 0.3, 0.8, 0.35);
        for (const SkinRect& s : p.skins) {
            // The half-texel inset keeps the stroke on the skin's own border texels at scale 1,
            // instead of straddling its edge.
            cairo_rectangle(cr, s.left + 0.5, s.top + 0.5, s.width - 1, s.height - 1);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        cairo_surface_destroy(image);
        char label[200];
        snprintf(label, sizeof label, "%s (%d)", p.name.c_str(), int(p.skins.size()));
        std::string text = label;
        if (text.rfind("gfx/", 0) == 0) text = text.substr(4);
        cairo_save(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_move_to(cr, pl.x, pl.y + 10);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // A Cairo surface keeps its error status, so a sheet that could not be created is also
    // reported here.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        *reason = path + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace datagen
