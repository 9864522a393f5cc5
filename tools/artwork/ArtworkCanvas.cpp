/*
 * Draws boxes, gradients, tracked text, screw heads and grain on an ARGB cairo image and saves it
 * as a PNG. The methods share one cairo context, so the source colour, font and line width stay as
 * the last call left them, except that Grain puts back what it changes. Box fills go through
 * RoundedBox, which only lays down a path, and Text measures with TextWidth before it draws. An
 * error in the context persists, and WritePng is where it is checked.
 */
#include "tools/artwork/ArtworkCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace artwork {

namespace {

// Splits UTF-8 text into its characters; cairo refuses a lone byte of a sequence.
std::vector<std::string> Characters(const std::string& text) {
  // A byte of the form 10xxxxxx continues the character before it and joins the same piece. The
  // four bytes of W, a middle dot and L give three pieces, of 1, 2 and 1 bytes.
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

}  // namespace

// mCr is made from mSurface, so mSurface must stay declared before mCr in the class: members are
// initialised in declaration order.
ArtworkCanvas::ArtworkCanvas(int width, int height)
    : mWidth(width),
      mHeight(height),
      mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      mCr(cairo_create(mSurface)) {
  // Unhinted advances: the spaced capitals are set one character at a time,
  // and hinted widths make their gaps uneven.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(mCr, options);
  cairo_font_options_destroy(options);
}

ArtworkCanvas::~ArtworkCanvas() {
  cairo_destroy(mCr);
  cairo_surface_destroy(mSurface);
}

void ArtworkCanvas::SetColour(const Colour& c) { cairo_set_source_rgba(mCr, c.mR, c.mG, c.mB, c.mA); }

// Adds a closed path and paints nothing; a path left over in the context would be filled along
// with it. The radius is held to half the shorter side, so a box 5 wide gets at most 2.5, and
// radius 0 gives square corners.
void ArtworkCanvas::RoundedBox(double x, double y, double w, double h, double radius) {
  const double r = std::min(radius, std::min(w, h) * 0.5);
  cairo_new_sub_path(mCr);
  cairo_arc(mCr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(mCr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(mCr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(mCr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(mCr);
}

void ArtworkCanvas::FillBox(double x, double y, double w, double h, double radius, const Colour& c) {
  RoundedBox(x, y, w, h, radius);
  SetColour(c);
  cairo_fill(mCr);
}

void ArtworkCanvas::FillBoxGradient(double x, double y, double w, double h, double radius,
                                    const Colour& top, const Colour& bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, top.mR, top.mG, top.mB, top.mA);
  cairo_pattern_add_color_stop_rgba(p, 1, bottom.mR, bottom.mG, bottom.mB, bottom.mA);
  RoundedBox(x, y, w, h, radius);
  cairo_set_source(mCr, p);
  cairo_fill(mCr);
  cairo_pattern_destroy(p);
}

// The three boxes must go down in this order. The dark one is a row shorter than the light one, so
// the light stays uncovered only along the bottom, and the fill then covers the inside. The edge
// lies one pixel outside the given rectangle.
void ArtworkCanvas::Recess(double x, double y, double w, double h, double radius, const Colour& fill) {
  FillBox(x - 1, y - 1, w + 2, h + 2, radius + 1, Rgb(0xffffff, 0.10));
  FillBox(x - 1, y - 1, w + 2, h + 1, radius + 1, Rgb(0x000000, 0.55));
  FillBox(x, y, w, h, radius, fill);
}

void ArtworkCanvas::SelectFont(const TextStyle& style) {
  cairo_select_font_face(mCr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                         style.mBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(mCr, style.mSize);
}

// Tracking counts between characters and not after the last: three characters at tracking 2 add 4
// to their advances. Empty text gives 0.
double ArtworkCanvas::TextWidth(const std::string& text, const TextStyle& style) {
  SelectFont(style);
  const std::vector<std::string> chars = Characters(text);
  double width = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    cairo_text_extents_t e;
    cairo_text_extents(mCr, chars[i].c_str(), &e);
    width += e.x_advance + (i + 1 < chars.size() ? style.mTracking : 0);
  }
  return width;
}

void ArtworkCanvas::Text(const std::string& text, double x, double y, Align align, const TextStyle& style) {
  const double width = TextWidth(text, style);
  // The width leaves out tracking after the last character, so right-aligned text ends at x
  // itself.
  double pen = align == Align::kLeft ? x : align == Align::kCentre ? x - width * 0.5 : x - width;
  SelectFont(style);
  SetColour(style.mColour);
  // Whole-character steps keep the tracking exact; the toy API has no kerning to lose.
  for (const std::string& ch : Characters(text)) {
    cairo_text_extents_t e;
    cairo_text_extents(mCr, ch.c_str(), &e);
    cairo_move_to(mCr, pen, y);
    cairo_show_text(mCr, ch.c_str());
    pen += e.x_advance + style.mTracking;
  }
}

void ArtworkCanvas::Screw(double cx, double cy, double radius) {
  cairo_pattern_t* p = cairo_pattern_create_linear(cx - radius, cy - radius, cx + radius, cy + radius);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.62, 0.64, 0.67);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.23, 0.25);
  cairo_arc(mCr, cx, cy + 0.6, radius + 0.6, 0, 2 * M_PI);
  SetColour(Rgb(0x000000, 0.5));
  cairo_fill(mCr);
  cairo_arc(mCr, cx, cy, radius, 0, 2 * M_PI);
  cairo_set_source(mCr, p);
  cairo_fill(mCr);
  cairo_pattern_destroy(p);
  cairo_set_line_width(mCr, 1.0);
  SetColour(Rgb(0x15171a, 0.9));
  cairo_move_to(mCr, cx - radius * 0.7, cy + radius * 0.7);
  cairo_line_to(mCr, cx + radius * 0.7, cy - radius * 0.7);
  cairo_stroke(mCr);
}

void ArtworkCanvas::Grain(double x, double y, double w, double h, double strength, unsigned seed) {
  uint32_t state = seed * 2654435761u + 1;
  cairo_save(mCr);
  cairo_rectangle(mCr, x, y, w, h);
  cairo_clip(mCr);
  cairo_set_line_width(mCr, 1.0);
  for (int row = int(y); row < int(y + h); ++row) {
    // One step of the generator gives one tone for a whole row, with v from 0 up to but not
    // including 1. At strength 0.04, v = 0.75 draws white at alpha 0.01 and v = 0.25 draws black
    // at the same alpha.
    state = state * 1664525u + 1013904223u;
    const double v = double(state >> 8) / double(1u << 24);
    const bool light = v > 0.5;
    SetColour(light ? Rgb(0xffffff, strength * (v - 0.5)) : Rgb(0x000000, strength * (0.5 - v)));
    cairo_move_to(mCr, x, row + 0.5);
    cairo_line_to(mCr, x + w, row + 0.5);
    cairo_stroke(mCr);
  }
  cairo_restore(mCr);
}

bool ArtworkCanvas::WritePng(const std::string& path) {
  // A failed operation silently stops all later drawing; never write such a picture.
  if (cairo_status(mCr) != CAIRO_STATUS_SUCCESS) return false;
  cairo_surface_flush(mSurface);
  return cairo_surface_write_to_png(mSurface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace artwork
