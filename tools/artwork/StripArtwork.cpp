/*
 * Draws the editor's moving parts: the knob, meter and selector strips, with their frames stacked
 * from top to bottom, and the single fader handle. Each strip function works out the top row of a
 * frame and draws that state there, on a canvas that starts out transparent. Frames are counted
 * from 1, and their sizes come from the layout header, so whoever reads a strip must use the same
 * constants. KnobAngle is shared with the panel's printed scales.
 */
#include "tools/artwork/StripArtwork.h"

#include <cmath>
#include <initializer_list>

#include "tools/artwork/EditorLayout.h"

namespace artwork {

namespace {

// A gradient stop: mAt runs from 0 at the gradient's start to 1 at its end, and the colour parts
// also run from 0 to 1.
struct Stop {
  double mAt, mR, mG, mB;
};

void AddStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgb(p, s.mAt, s.mR, s.mG, s.mB);
}

// Draws one knob in the frame that begins at row top, from the shadow up to the pointer, each
// layer over the last. The angle is in radians, clockwise from straight up.
void DrawKnob(ArtworkCanvas& c, double top, KnobStyle style, double angle) {
  cairo_t* cr = c.Cr();
  const double cx = kKnobCX, cy = top + kKnobCY, r = kKnobRadius;

  // Soft drop shadow, cut off above the value-text rows.
  cairo_save(cr);
  // This clip stays in force until the restore at the end, so it holds every layer of the knob,
  // not just the shadow, to the first 54 rows of its frame.
  cairo_rectangle(cr, 0, top, kKnobW, kKnobFreeFromRow);
  cairo_clip(cr);
  cairo_pattern_t* shadow = cairo_pattern_create_radial(cx, cy + 2.5, r - 2, cx, cy + 2.5, r + 4);
  cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.55);
  cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
  cairo_arc(cr, cx, cy + 2.5, r + 4, 0, 2 * M_PI);
  cairo_set_source(cr, shadow);
  cairo_fill(cr);
  cairo_pattern_destroy(shadow);

  // Skirt: a dark ring with fine knurling.
  cairo_pattern_t* skirt = cairo_pattern_create_linear(cx, cy - r, cx, cy + r);
  AddStops(skirt, {{0, 0.34, 0.35, 0.38}, {1, 0.08, 0.08, 0.09}});
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source(cr, skirt);
  cairo_fill(cr);
  cairo_pattern_destroy(skirt);
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < 48; ++i) {
    const double a = i * 2 * M_PI / 48;
    const double light = 0.5 + 0.5 * std::cos(a + M_PI / 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.04 + 0.12 * light);
    cairo_move_to(cr, cx + std::sin(a) * (r - 3.2), cy - std::cos(a) * (r - 3.2));
    cairo_line_to(cr, cx + std::sin(a) * (r - 0.6), cy - std::cos(a) * (r - 0.6));
    cairo_stroke(cr);
  }

  // Cap: a dome lit from the upper left.
  const double capR = r - 4;
  // The small inner circle lies up and to the left of the centre, which moves the highlight there.
  // The outer one is a pixel larger than the cap, so the cap's edge is still inside the gradient.
  cairo_pattern_t* cap = cairo_pattern_create_radial(cx - 4, cy - 5, 1, cx, cy, capR + 1);
  if (style == KnobStyle::kYellow)
    AddStops(cap, {{0, 1.00, 0.90, 0.55}, {0.55, 0.94, 0.70, 0.16}, {1, 0.66, 0.43, 0.05}});
  else
    AddStops(cap, {{0, 0.40, 0.41, 0.44}, {0.55, 0.16, 0.17, 0.18}, {1, 0.05, 0.05, 0.06}});
  cairo_arc(cr, cx, cy, capR, 0, 2 * M_PI);
  cairo_set_source(cr, cap);
  // Keeps the circle as the current path, because the stroke below draws the cap's outline from
  // it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(cap);
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
  cairo_stroke(cr);

  // Pointer from near the centre to the cap's rim.
  const double s = std::sin(angle), k = std::cos(angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 2.6);
  if (style == KnobStyle::kYellow)
    cairo_set_source_rgb(cr, 0.16, 0.12, 0.06);
  else
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
  cairo_move_to(cr, cx + s * 4.5, cy - k * 4.5);
  cairo_line_to(cr, cx + s * (capR - 2), cy - k * (capR - 2));
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// Spreads the frames evenly over 270 degrees, about 2.73 degrees a step. Frame 1 gives -135 and
// frame 100 gives 135; no frame points straight up, as frames 50 and 51 lie about 1.36 degrees
// either side. The frame number is not limited to the range.
double KnobAngle(int frame) {
  const double sweep = kKnobSweepDeg * M_PI / 180.0;
  return -sweep + 2 * sweep * double(frame - 1) / double(kKnobFrames - 1);
}

std::unique_ptr<ArtworkCanvas> DrawKnobStrip(KnobStyle style) {
  auto c = std::make_unique<ArtworkCanvas>(kKnobW, kKnobH * kKnobFrames);
  for (int frame = 1; frame <= kKnobFrames; ++frame)
    DrawKnob(*c, double(kKnobH) * (frame - 1), style, KnobAngle(frame));
  return c;
}

std::unique_ptr<ArtworkCanvas> DrawFaderHandle() {
  auto c = std::make_unique<ArtworkCanvas>(kFaderHandleW, kFaderHandleH);
  cairo_t* cr = c->Cr();
  const double w = kFaderHandleW, h = kFaderHandleH;
  // The shadow box ends two rows below the body, so a dark edge shows under the handle.
  c->FillBox(1, 2, w - 2, h - 2, 3, Rgb(0x000000, 0.5));
  c->FillBoxGradient(1, 1, w - 2, h - 3, 3, Rgb(0x5b6068), Rgb(0x24272b));
  // Ridges above and below the centre line; the lower half stays dark so the
  // light dimension caption reads where it overlaps the handle.
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < 5; ++i) {
    for (int side = -1; side <= 1; side += 2) {
      // The ridges lie 7, 11, 15, 19 and 23 pixels from the centre on both sides, which leaves
      // room for the amber line. Each is a dark line with a faint light one just below it.
      const double y = h * 0.5 + side * (7 + i * 4);
      c->SetColour(Rgb(0x000000, 0.45));
      cairo_move_to(cr, 5, y + 0.5);
      cairo_line_to(cr, w - 5, y + 0.5);
      cairo_stroke(cr);
      c->SetColour(Rgb(0xffffff, 0.10));
      cairo_move_to(cr, 5, y + 1.5);
      cairo_line_to(cr, w - 5, y + 1.5);
      cairo_stroke(cr);
    }
  }
  c->FillBox(3, h * 0.5 - 1.5, w - 6, 3, 1, Rgb(0xf2b53a));
  c->RoundedBox(1.5, 1.5, w - 3, h - 4, 3);
  c->SetColour(Rgb(0x000000, 0.8));
  cairo_stroke(cr);
  return c;
}

std::unique_ptr<ArtworkCanvas> DrawMeterStrip() {
  auto c = std::make_unique<ArtworkCanvas>(kMeterW, kMeterH * kMeterFrames);
  for (int frame = 1; frame <= kMeterFrames; ++frame) {
    const double top = double(kMeterH) * (frame - 1);
    for (int s = 0; s < kMeterSegments; ++s) {
      // 229 pixels do not divide evenly by 48, so each edge is rounded on its own and the error
      // does not add up. Segment 0 covers columns 0 to 3 and segment 2 columns 10 to 12; the 1
      // taken off x1 leaves a gap after each.
      const int x0 = int(std::lround(double(s) * kMeterW / kMeterSegments));
      const int x1 = int(std::lround(double(s + 1) * kMeterW / kMeterSegments)) - 1;
      const double upperDb = kMeterFloorDb + 0.5 * (s + 1);
      // The colour follows the segment's upper end: segments 0 to 29 are green up to -9 dB, 30 to
      // 41 yellow up to -3 dB and 42 to 47 red.
      const unsigned hue = upperDb > -3 ? 0xff4a36 : upperDb > -9 ? 0xf4cf3a : 0x45e07a;
      const bool lit = s < frame - 1;
      Colour on = Rgb(hue), off = Rgb(hue);
      // Unlit segments keep their hue at 16 percent brightness and stay opaque, so the scale can
      // be read on a dark meter.
      off.mR *= 0.16, off.mG *= 0.16, off.mB *= 0.16;
      c->FillBox(x0, top + 1, x1 - x0, kMeterH - 2, 0, lit ? on : off);
      if (lit) c->FillBox(x0, top + 1, x1 - x0, 1, 0, Rgb(0xffffff, 0.35));
    }
  }
  return c;
}

std::unique_ptr<ArtworkCanvas> DrawRoomSelector() {
  static const char* const kNames[kSelectorFrames] = {"SMALL", "MID", "LARGE", "CUSTOM"};
  auto c = std::make_unique<ArtworkCanvas>(kSelectorW, kSelectorImageH);
  for (int frame = 1; frame <= kSelectorFrames; ++frame) {
    // Each frame is drawn where the blit reads it, so the rows between frames
    // that the editor never shows stay empty.
    const double top = FrameSourceRow(frame, kSelectorImageH, kSelectorFrames);
    for (int b = 0; b < kSelectorFrames; ++b) {
      // Buttons are 67 wide in zones of 71, with 2 pixels free on each side: the first starts at x
      // = 2, the second at 73.
      const double x = b * kSelectorZoneW + 2, w = kSelectorZoneW - 4;
      const bool lit = b == frame - 1;
      c->FillBox(x, top + 2, w, kSelectorFrameH - 3, 4, Rgb(0x000000, 0.6));
      if (lit)
        c->FillBoxGradient(x, top + 1, w, kSelectorFrameH - 3, 4, Rgb(0xffd46a), Rgb(0xd88a12));
      else
        c->FillBoxGradient(x, top + 1, w, kSelectorFrameH - 3, 4, Rgb(0x434952), Rgb(0x262a30));
      c->FillBox(x + 3, top + 2, w - 6, 1, 0, Rgb(0xffffff, lit ? 0.45 : 0.12));
      TextStyle label{9.5, true, lit ? Rgb(0x22180a) : Rgb(0xa4adb8), 0.8};
      c->Text(kNames[b], x + w * 0.5, top + 19, Align::kCentre, label);
    }
  }
  return c;
}

}  // namespace artwork
