/*
 * Draws shapes, gradients and outlined text through Cairo and Pango onto one ARGB surface, and
 * encodes that surface as a PNG in memory. The shape methods only add to the context's current
 * path; a fill or stroke then paints it and clears it, unless the variant that keeps the path is
 * used. So a shape has to come before its paint, and a path left over joins the next one. Text
 * goes the same way, its glyph outlines becoming a path that is stroked and filled.
 */
#include "Canvas.h"

#include <pango/pangocairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <memory>

namespace demo {
namespace {

// Hands back the pattern it was given, so creating, filling in stops and painting can be nested in
// one expression.
cairo_pattern_t* WithStops(cairo_pattern_t* pattern, const Stops& stops) {
  for (const auto& [offset, c] : stops) cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, c.a);
  return pattern;
}

// Takes over the caller's reference to the pattern. The context holds its own once the pattern is
// its source, so dropping this one right after painting is fine.
void FillWith(cairo_t* cr, cairo_pattern_t* pattern, bool keep) {
  cairo_set_source(cr, pattern);
  keep ? cairo_fill_preserve(cr) : cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Grey anti-aliasing without hinting, so the pictures do not depend on the desktop's
// font settings.
void FixFontOptions(PangoContext* context) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// The size is absolute, in device units rather than points, so the font map's resolution does not
// scale it. Pango counts in units of 1/PANGO_SCALE, hence the factors here and in the letter
// spacing.
LayoutPtr MakeLayout(cairo_t* cr, const std::string& utf8, Face face, double size, double letterSpacing) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  FixFontOptions(pango_layout_get_context(layout.get()));
  // The layout has to be told that its context was altered, or it may go on using what it worked
  // out with the former font options.
  pango_layout_context_changed(layout.get());
  PangoFontDescription* description = pango_font_description_from_string(FamilyName(face));
  pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), description);
  pango_font_description_free(description);
  if (letterSpacing != 0) {
    PangoAttrList* attributes = pango_attr_list_new();
    // The list takes ownership of the attribute, and the layout takes its own reference to the
    // list, so only the list is released here.
    pango_attr_list_insert(attributes, pango_attr_letter_spacing_new(static_cast<int>(letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout.get(), attributes);
    pango_attr_list_unref(attributes);
  }
  pango_layout_set_text(layout.get(), utf8.c_str(), static_cast<int>(utf8.size()));
  return layout;
}

}  // namespace

// Splits 0xRRGGBB into channels from 0 to 1: 0xff8000 gives 1.0, about 0.502 and 0. The colour is
// not multiplied by alpha.
Colour Rgb(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

// t is not clamped: 0 gives from, 1 gives to, and values outside that range extrapolate.
Colour Mix(Colour from, Colour to, double t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

const char* FamilyName(Face face) { return face == Face::Mincho ? "IPAPMincho" : "IPAPGothic"; }

bool FamilyInstalled(const char* family) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  bool found = false;
  for (int i = 0; i < count && !found; ++i) found = g_ascii_strcasecmp(pango_font_family_get_name(families[i]), family) == 0;
  // Only the array belongs to the caller; the families in it stay with the font map.
  g_free(families);
  return found;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::RoundedRect(Rect r, double radius) {
  // Opposite corners may meet but not overlap: a 280 by 40 box asked for radius 30 gets 20.
  radius = std::min({radius, r.w / 2, r.h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner. The straight sides come from that same joining between the four arcs.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, r.x + r.w - radius, r.y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr_, r.x + r.w - radius, r.y + r.h - radius, radius, 0, M_PI / 2);
  cairo_arc(cr_, r.x + radius, r.y + r.h - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr_, r.x + radius, r.y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Canvas::Diamond(double cx, double cy, double rx, double ry) {
  cairo_move_to(cr_, cx, cy - ry);
  cairo_line_to(cr_, cx + rx, cy);
  cairo_line_to(cr_, cx, cy + ry);
  cairo_line_to(cr_, cx - rx, cy);
  cairo_close_path(cr_);
}

void Canvas::Fill(Colour c) {
  SetColour(cr_, c);
  cairo_fill(cr_);
}

void Canvas::FillKeep(Colour c) {
  SetColour(cr_, c);
  cairo_fill_preserve(cr_);
}

// The line is centred on the path, so half its width falls outside the shape.
void Canvas::Stroke(Colour c, double width) {
  SetColour(cr_, c);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

// y0 and y1 are canvas coordinates, not offsets into the shape. Beyond them the end colours carry
// on.
void Canvas::FillVertical(double y0, double y1, const Stops& stops, bool keep) {
  FillWith(cr_, WithStops(cairo_pattern_create_linear(0, y0, 0, y1), stops), keep);
}

void Canvas::FillHorizontal(double x0, double x1, const Stops& stops, bool keep) {
  FillWith(cr_, WithStops(cairo_pattern_create_linear(x0, 0, x1, 0), stops), keep);
}

void Canvas::FillRadial(double cx, double cy, double radius, const Stops& stops, bool keep) {
  FillWith(cr_, WithStops(cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius), stops), keep);
}

void Canvas::Glow(double cx, double cy, double radius, Colour c) {
  cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
  // The edge keeps the hue at zero alpha, so the glow fades out without a rim. With alpha 0.4 it
  // is down to 0.18 at 35% of the radius.
  FillRadial(cx, cy, radius, {{0, c}, {0.35, Colour{c.r, c.g, c.b, c.a * 0.45}}, {1, Colour{c.r, c.g, c.b, 0}}});
}

double Canvas::Text(const std::string& utf8, double cx, double cy, const TextStyle& style) {
  return DrawText(utf8, cx, cy, true, style);
}

double Canvas::TextFrom(const std::string& utf8, double x, double cy, const TextStyle& style) {
  return DrawText(utf8, x, cy, false, style);
}

double Canvas::DrawText(const std::string& utf8, double x, double cy, bool centred, const TextStyle& style) {
  double size = style.size;
  LayoutPtr layout;
  PangoRectangle ink{}, logical{};
  // Lays the text out again one unit smaller until its ink fits maxWidth, or until the size is 6
  // or less, where it may still be too wide. A maxWidth of 0 or below means no limit.
  for (;;) {
    layout = MakeLayout(cr_, utf8, style.face, size, style.letterSpacing);
    pango_layout_get_pixel_extents(layout.get(), &ink, &logical);
    if (style.maxWidth <= 0 || ink.width <= style.maxWidth || size <= 6) break;
    size -= 1;
  }
  // Places the visible ink rather than the layout box, whose origin lies ink.x to the left of it.
  // Centred on 100 with ink 50 wide and ink.x 2, left is 73 and the ink runs from 75 to 125.
  double left = (centred ? x - ink.width / 2.0 : x) - ink.x;
  double top = cy - ink.height / 2.0 - ink.y;
  // Painted first, so that the text covers it. It is widened by the outline width as well, to
  // match the outlined letters.
  if (style.shadow.a > 0) {
    cairo_move_to(cr_, left + 2, top + 2);
    pango_cairo_layout_path(cr_, layout.get());
    if (style.outlineWidth > 0) {
      SetColour(cr_, style.shadow);
      cairo_set_line_width(cr_, style.outlineWidth * 2);
      cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke_preserve(cr_);
    }
    Fill(style.shadow);
  }
  cairo_move_to(cr_, left, top);
  pango_cairo_layout_path(cr_, layout.get());
  if (style.outline.a > 0 && style.outlineWidth > 0) {
    SetColour(cr_, style.outline);
    // Doubled because the fill painted afterwards covers the inner half of the stroke: a width of
    // 1.2 strokes 2.4 and leaves 1.2 showing around an opaque letter.
    cairo_set_line_width(cr_, style.outlineWidth * 2);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr_);
  }
  Fill(style.fill);
  return ink.width;
}

// Written unfiltered: the engine decodes such a PNG two to three times faster than one with
// per-row filters, at about the same size for these drawn pictures, and a screen's pictures
// are decoded while the player waits for it.
std::vector<uint8_t> Canvas::Png() {
  // Drawing still pending has to reach the pixels before they are read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // Cairo keeps premultiplied native-endian ARGB; PNG wants straight R, G, B, A.
  std::vector<uint8_t> row(static_cast<size_t>(width_) * 4);
  // This and the row buffer are created before setjmp, so a jump back out of libpng does not skip
  // their destructors.
  std::vector<uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back here, so a failure at any later step frees its
  // structures and yields an empty vector. A failed creation takes the same way out.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp p, png_bytep chunk, size_t length) {
        auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), chunk, chunk + length);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y) {
    // Rows are found by the stride, which Cairo chooses and which may be larger than width * 4.
    const auto* pixels = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      uint32_t argb = pixels[x];
      uint32_t a = argb >> 24;
      // Undoes the premultiplication, rounding to nearest: 64 at alpha 128 becomes (16320 + 64) /
      // 128 = 128. Alpha 0 has no colour to recover and must not be divided by.
      auto straight = [a](uint32_t c) { return static_cast<uint8_t>(a == 0 ? 0 : (c * 255 + a / 2) / a); };
      uint8_t* out = &row[static_cast<size_t>(x) * 4];
      out[0] = straight(argb >> 16 & 0xFF);
      out[1] = straight(argb >> 8 & 0xFF);
      out[2] = straight(argb & 0xFF);
      out[3] = static_cast<uint8_t>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace demo
