// Build tool: draws the program icon (a written page with a pen nib on a rounded square) at the
// usual icon sizes. Writes scrivlet-<size>.png files, the scalable scrivlet.svg and a C++ source
// holding the same PNGs for the window icon.
//
//   draw_icon <output-dir> <output.cpp>

#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
// GTK puts icons up to 128 pixels into the window's icon property; larger ones are installed only.
constexpr int kLargestWindowIcon = 128;

void setColour(cairo_t* cr, std::uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
                          (rgb & 0xff) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double quarter = std::numbers::pi / 2;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void drawBackground(cairo_t* cr) {
    roundedRect(cr, 12, 12, 232, 232, 54);
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 12, 0, 244);
    cairo_pattern_add_color_stop_rgb(gradient, 0, 0x4c / 255.0, 0x6e / 255.0, 0xf5 / 255.0);
    cairo_pattern_add_color_stop_rgb(gradient, 1, 0x2a / 255.0, 0x3a / 255.0, 0x9e / 255.0);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void drawPage(cairo_t* cr) {
    const double left = 58, top = 40, right = 172, bottom = 214, fold = 34;
    cairo_move_to(cr, left, top);
    cairo_line_to(cr, right - fold, top);
    cairo_line_to(cr, right, top + fold);
    cairo_line_to(cr, right, bottom);
    cairo_line_to(cr, left, bottom);
    cairo_close_path(cr);
    setColour(cr, 0xffffff);
    cairo_fill(cr);

    cairo_move_to(cr, right - fold, top);
    cairo_line_to(cr, right - fold, top + fold);
    cairo_line_to(cr, right, top + fold);
    cairo_close_path(cr);
    setColour(cr, 0xc9d3f7);
    cairo_fill(cr);

    // Lines of text: a heading, then body lines of varying length.
    setColour(cr, 0x2a3a9e);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 11);
    cairo_move_to(cr, 78, 70);
    cairo_line_to(cr, 120, 70);
    cairo_stroke(cr);
    setColour(cr, 0x9aa8dc);
    cairo_set_line_width(cr, 7);
    const double lines[][2] = {{102, 150}, {128, 140}, {154, 118}, {180, 104}};
    for (const auto& line : lines) {
        cairo_move_to(cr, 78, line[0]);
        cairo_line_to(cr, line[1], line[0]);
        cairo_stroke(cr);
    }
}

// A fountain-pen nib, tip at the origin pointing down, in its own coordinates.
void drawNib(cairo_t* cr) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -10, -22, -26, -46, -24, -70);
    cairo_line_to(cr, -18, -92);
    cairo_line_to(cr, 18, -92);
    cairo_line_to(cr, 24, -70);
    cairo_curve_to(cr, 26, -46, 10, -22, 0, 0);
    cairo_close_path(cr);
    setColour(cr, 0xffb020);
    cairo_fill_preserve(cr);
    setColour(cr, 0x1c2560);
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    roundedRect(cr, -22, -122, 44, 32, 6);
    setColour(cr, 0x1c2560);
    cairo_fill(cr);

    cairo_move_to(cr, 0, -4);
    cairo_line_to(cr, 0, -44);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_arc(cr, 0, -50, 7, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// The whole icon on a 256-unit square.
void drawIcon(cairo_t* cr) {
    drawBackground(cr);
    drawPage(cr);
    cairo_save(cr);
    cairo_translate(cr, 150, 200);
    cairo_rotate(cr, std::numbers::pi / 5);
    drawNib(cr);
    cairo_restore(cr);
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// The scalable icon for desktops that draw at any size.
std::vector<std::uint8_t> renderSvg() {
    std::vector<std::uint8_t> svg;
    cairo_surface_t* surface = cairo_svg_surface_create_for_stream(appendBytes, &svg, 256, 256);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    cairo_t* cr = cairo_create(surface);
    drawIcon(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return svg;
}

std::vector<std::uint8_t> renderPng(int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 256.0, size / 256.0);
    drawIcon(cr);
    cairo_destroy(cr);

    std::vector<std::uint8_t> png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_icon <output-dir> <output.cpp>\n");
        return 1;
    }
    const std::string dir = argv[1];
    const std::vector<std::uint8_t> svg = renderSvg();
    std::ofstream(dir + "/scrivlet.svg", std::ios::binary)
        .write(reinterpret_cast<const char*>(svg.data()), static_cast<long>(svg.size()));
    std::ostringstream source;
    source << "// Generated by draw_icon; do not edit.\n#include \"window_icon_data.h\"\n\n"
           << "namespace scrivlet {\nnamespace {\n\n";
    for (int size : kSizes) {
        std::vector<std::uint8_t> png = renderPng(size);
        std::ofstream file(dir + "/scrivlet-" + std::to_string(size) + ".png", std::ios::binary);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
        if (!file) {
            std::fprintf(stderr, "draw_icon: cannot write into %s\n", dir.c_str());
            return 1;
        }
        if (size > kLargestWindowIcon) {
            continue;
        }
        source << "constexpr std::uint8_t kIcon" << size << "[] = {";
        for (std::size_t i = 0; i < png.size(); ++i) {
            source << (i % 24 == 0 ? "\n    " : "") << static_cast<unsigned>(png[i]) << ',';
        }
        source << "\n};\n\n";
    }
    source << "constexpr std::span<const std::uint8_t> kIcons[] = {";
    for (int size : kSizes) {
        if (size <= kLargestWindowIcon) {
            source << "kIcon" << size << ", ";
        }
    }
    source
        << "};\n\n}  // namespace\n\n"
        << "std::span<const std::span<const std::uint8_t>> windowIconPngs() { return kIcons; }\n\n"
        << "}  // namespace scrivlet\n";
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source.str();
    return out ? 0 : 1;
}
