/*
 * Paints the fixed editor background and composes a preview of the whole editor. DrawBackground
 * lays a base surface and then calls one helper per region, each placing its print around the
 * control rectangles of the layout header. Later drawing covers earlier drawing, so the order
 * within and between the helpers matters. The knob scales take their angles from KnobAngle, which
 * also turns the pointers on the knob strips, so marks and pointers agree. DrawPreview copies the
 * background and single frames of the strips with Blit, then writes sample values over them.
 */
#include "tools/artwork/PanelArtwork.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "tools/artwork/EditorLayout.h"
#include "tools/artwork/StripArtwork.h"

namespace artwork {

namespace {

constexpr Colour kEngraved = Rgb(0x8e98a6);
constexpr Colour kLabelOnDark = Rgb(0xc9d1dc);
constexpr Colour kLabelOnLight = Rgb(0x30343a);
constexpr Colour kAmber = Rgb(0xf2b53a);

constexpr Rect kLeftPanel{14, 80, 152, 362};
constexpr Rect kFaderPanel{472, 80, 620, 362};
constexpr Rect kScreen{164, 80, 452, 318};
constexpr int kLightTop = 368;
// Left edge of the row labels. The cells start at x = 262, which leaves the labels a column 86
// pixels wide.
constexpr int kLabelColumnL = 176;

struct KnobPrint {
  const char* mLabel;
  const char* mMin;
  const char* mMax;
};

// Prints eleven ticks around a knob, the two range ends and the name above. The centre comes from
// kKnobCX and kKnobCY within the knob's rectangle, the same offsets the strip's knob is drawn
// with; moving only one of the two would put the scale out of centre.
void PrintKnobScale(ArtworkCanvas& c, const Rect& knob, const KnobPrint& print, bool onLight) {
  cairo_t* cr = c.Cr();
  const double cx = knob.mL + kKnobCX, cy = knob.mT + kKnobCY;
  const Colour tick = onLight ? Rgb(0x3a3e44) : Rgb(0xaab3bf);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i <= 10; ++i) {
    // Radians clockwise from straight up: i = 0 gives -135 degrees, i = 5 gives 0 and i = 10 gives
    // 135. That is why x below uses the sine and y subtracts the cosine.
    const double a = KnobAngle(1) + (KnobAngle(kKnobFrames) - KnobAngle(1)) * i / 10.0;
    const bool end = i == 0 || i == 10 || i == 5;
    // Ticks start 2.5 pixels outside the knob body, at radius 20.5, and reach 24.5 at the ends and
    // the middle, 23 elsewhere.
    const double r0 = kKnobRadius + 2.5, r1 = kKnobRadius + (end ? 6.5 : 5.0);
    cairo_set_line_width(cr, end ? 1.4 : 1.0);
    c.SetColour(tick);
    cairo_move_to(cr, cx + std::sin(a) * r0, cy - std::cos(a) * r0);
    cairo_line_to(cr, cx + std::sin(a) * r1, cy - std::cos(a) * r1);
    cairo_stroke(cr);
  }
  // End labels sit beside the scale ends and above the value-text rows.
  const TextStyle range{7.0, true, tick, 0.3};
  // The baseline falls on row 53 of the knob's rectangle, one above the first row kept free for
  // the value text.
  const double base = knob.mT + kKnobFreeFromRow - 1;
  c.Text(print.mMin, cx - 15, base, Align::kRight, range);
  c.Text(print.mMax, cx + 15, base, Align::kLeft, range);
  const TextStyle label{7.5, true, onLight ? kLabelOnLight : kLabelOnDark, onLight ? 0.4 : 1.0};
  c.Text(print.mLabel, cx, knob.mT - 3, Align::kCentre, label);
}

// The gradient covers the whole fill of the recess, so only the recess's edge stays visible. The
// grain is inset by 2 pixels, which keeps its square corners inside the rounded ones of radius 6.
void DrawPanelSurface(ArtworkCanvas& c, const Rect& r, unsigned seed) {
  c.Recess(r.mL, r.mT, r.W(), r.H(), 6, Rgb(0x16191d));
  c.FillBoxGradient(r.mL, r.mT, r.W(), r.H(), 6, Rgb(0x1c2025), Rgb(0x121417));
  c.Grain(r.mL + 2, r.mT + 2, r.W() - 4, r.H() - 4, 0.035, seed);
}

void DrawHeader(ArtworkCanvas& c) {
  c.FillBoxGradient(0, 0, kEditorW, 74, 0, Rgb(0x22262c), Rgb(0x181b1f));
  c.FillBox(0, 74, kEditorW, 1, 0, Rgb(0x000000, 0.6));
  c.FillBox(0, 75, kEditorW, 1, 0, Rgb(0xffffff, 0.07));
  c.Text("TARVIK", 22, 33, Align::kLeft, {8.5, true, kEngraved, 3.2});
  c.Text("HALVANE", 21, 57, Align::kLeft, {22.0, true, kAmber, 1.6});
  c.Text("STEREO ROOM", 610, 42, Align::kRight, {8.0, true, kEngraved, 2.0});
  c.Text("REVERB", 610, 55, Align::kRight, {8.0, true, kEngraved, 2.0});
  c.Text("ROOM TYPE", kSelector.CX(), 28, Align::kCentre, {7.5, true, kEngraved, 2.2});
  // The recess is 2 pixels larger than the selector on each side, so a dark border remains around
  // the image drawn over it.
  c.Recess(kSelector.mL - 2, kSelector.mT - 2, kSelector.W() + 4, kSelector.H() + 4, 5, Rgb(0x0c0e10));
}

void DrawLeftPanel(ArtworkCanvas& c) {
  DrawPanelSurface(c, kLeftPanel, 11);
  static const KnobPrint kPrints[3] = {
      {"DRY / WET", "DRY", "WET"}, {"STEREO WIDTH", "0", "200"}, {"ACCURACY", "1", "10"}};
  for (int i = 0; i < 3; ++i) PrintKnobScale(c, kLeftKnobs[i], kPrints[i], false);
}

void DrawFaderPanel(ArtworkCanvas& c) {
  DrawPanelSurface(c, kFaderPanel, 23);
  cairo_t* cr = c.Cr();
  static const char* const kLabels[3] = {"HEIGHT", "WIDTH", "LENGTH"};
  const double groupCX = (kFaders[0].mL + kFaders[2].mR) * 0.5;
  c.Text("ROOM SIZE", groupCX, 96, Align::kCentre, {7.5, true, kEngraved, 2.2});
  // Integer division: 59 / 2 gives 29. For a fader whose top is 126 the ticks therefore run from
  // 155 to 126 + 230 - 29 = 327.
  const double half = kFaderHandleH / 2;
  for (int i = 0; i < 3; ++i) {
    const Rect& f = kFaders[i];
    const double cx = f.CX();
    c.Text(kLabels[i], cx, 115, Align::kCentre, {7.5, true, kLabelOnDark, 0.8});
    // The handle's centre travels from T + half (value 1) to T + length - half (value 0).
    const double top = f.mT + half, bottom = f.mT + kFaderLength - half;
    for (int t = 0; t <= 10; ++t) {
      // Rounding and then adding 0.5 puts the one-pixel line on the middle of a pixel row, so it
      // is not smeared over two. The middle tick, t = 5, lands at 241.5.
      const double y = std::round(top + (bottom - top) * t / 10.0) + 0.5;
      const double len = t % 5 == 0 ? 5.5 : 3.5;
      c.SetColour(Rgb(0x8e98a6, t % 5 == 0 ? 0.9 : 0.6));
      cairo_set_line_width(cr, 1.0);
      cairo_move_to(cr, cx - 7 - len, y);
      cairo_line_to(cr, cx - 7, y);
      cairo_move_to(cr, cx + 7, y);
      cairo_line_to(cr, cx + 7 + len, y);
      cairo_stroke(cr);
    }
    // The groove runs 7 pixels past the first and last tick. It is 5 wide and the ticks begin 7
    // from the centre, so the two do not touch.
    c.Recess(cx - 2.5, top - 7, 5, bottom - top + 14, 2.5, Rgb(0x050607));
  }
}

void DrawScreen(ArtworkCanvas& c) {
  cairo_t* cr = c.Cr();
  c.Recess(kScreen.mL, kScreen.mT, kScreen.W(), kScreen.H(), 6, Rgb(0x0b0e11));
  c.FillBoxGradient(kScreen.mL, kScreen.mT, kScreen.W(), kScreen.H(), 6, Rgb(0x121820), Rgb(0x0a0d10));
  const TextStyle tag{7.0, true, Rgb(0x6f7c8c), 1.6};

  c.Text("PRESET", kPresetField.mL + 1, kPresetField.mT - 5, Align::kLeft, tag);
  c.Recess(kPresetField.mL, kPresetField.mT, kPresetField.W(), kPresetField.H(), 3, Rgb(0xd0d8c9));
  c.FillBoxGradient(kPresetField.mL, kPresetField.mT, kPresetField.W(), kPresetField.H(), 3,
                    Rgb(0xe2e8da), Rgb(0xc3ccbb));
  // A drop-down mark at the right end, clear of the centred preset name.
  c.SetColour(Rgb(0x30343a));
  const double ax = kPresetField.mR - 12, ay = kPresetField.CY() - 2;
  cairo_move_to(cr, ax - 4, ay);
  cairo_line_to(cr, ax + 4, ay);
  cairo_line_to(cr, ax, ay + 4.5);
  cairo_close_path(cr);
  cairo_fill(cr);

  // Room display: a header row over the cells, the row labels in a column to
  // their left, the cells themselves empty for the display's numbers.
  const Rect& d = kRoomDisplay;
  // The cell sizes are whole numbers, 160 / 3 = 53 and 108 / 3 = 36. The cells thus end at x =
  // 421, one pixel short of the rectangle's right edge at 422, and at y = 269.
  const int cellsR = d.mL + 3 * kCellW, cellsB = d.mT + 3 * kCellH;
  const int headerT = d.mT - 16;
  c.FillBox(kLabelColumnL, headerT, cellsR - kLabelColumnL, 16, 0, Rgb(0x1d2633));
  c.Text("MODE", (kLabelColumnL + d.mL) * 0.5, headerT + 11, Align::kCentre, tag);
  c.Text("LOWEST ROOM MODES  (Hz)", (d.mL + cellsR) * 0.5, headerT + 11, Align::kCentre, tag);
  static const char* const kRows[3] = {"AXIAL", "TANGENTIAL", "OBLIQUE"};
  // One tag per cell, in the row order of kRows. The middle dot is a two-byte UTF-8 character,
  // which Text keeps whole; an empty tag draws nothing.
  static const char* const kTags[3][3] = {{"H", "W", "L"}, {"W\xc2\xb7L", "L\xc2\xb7H", "W\xc2\xb7H"}, {"H\xc2\xb7W\xc2\xb7L", "", ""}};
  for (int r = 0; r < 3; ++r) {
    const double top = d.mT + r * kCellH;
    c.FillBox(kLabelColumnL, top, d.mL - kLabelColumnL, kCellH, 0, Rgb(0x131921));
    c.Text(kRows[r], d.mL - 6, top + kCellH * 0.5 + 3, Align::kRight, {7.5, true, kLabelOnDark, 0.9});
    for (int j = 0; j < 3; ++j) {
      const double left = d.mL + j * kCellW;
      // The last row uses only its first cell; the other two are filled darker and get no
      // highlight.
      const bool used = r < 2 || j == 0;
      c.FillBox(left, top, kCellW, kCellH, 0, used ? Rgb(0x1a2330) : Rgb(0x10151b));
      if (used) c.FillBox(left, top, kCellW, 1, 0, Rgb(0xffffff, 0.04));
    }
  }
  // Grid lines over the cell edges, and the tags naming each cell's dimensions.
  cairo_set_line_width(cr, 1.0);
  c.SetColour(Rgb(0x34425a));
  for (int j = 0; j <= 3; ++j) {
    // The last line is pulled back by one pixel to stay on the cells: j = 3 gives 420.5 rather
    // than 421.5. Only the two outer lines reach up through the header row, so its titles are not
    // crossed.
    cairo_move_to(cr, d.mL + j * kCellW + 0.5 - (j == 3), j == 0 || j == 3 ? headerT : d.mT);
    cairo_line_to(cr, d.mL + j * kCellW + 0.5 - (j == 3), cellsB);
  }
  for (int r = 0; r <= 3; ++r) {
    cairo_move_to(cr, kLabelColumnL, d.mT + r * kCellH + 0.5 - (r == 3));
    cairo_line_to(cr, cellsR, d.mT + r * kCellH + 0.5 - (r == 3));
  }
  cairo_move_to(cr, kLabelColumnL + 0.5, headerT);
  cairo_line_to(cr, kLabelColumnL + 0.5, cellsB);
  cairo_move_to(cr, kLabelColumnL, headerT + 0.5);
  cairo_line_to(cr, cellsR, headerT + 0.5);
  cairo_stroke(cr);
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 3; ++j)
      c.Text(kTags[r][j], d.mL + j * kCellW + 4, d.mT + r * kCellH + 9, Align::kLeft,
             {6.0, true, Rgb(0x62738a), 0.3});

  // Meters: a recessed track for both bars, a dB scale above, L and R beside.
  const Rect& ml = kMeters[0];
  const Rect& mr = kMeters[1];
  // One track holds both bars and the gap between them: from two rows above the upper bar to two
  // below the lower, 21 rows in all.
  c.Recess(ml.mL - 2, ml.mT - 2, ml.W() + 4, mr.mB - ml.mT + 4, 2, Rgb(0x040506));
  const TextStyle scale{6.5, true, Rgb(0x6f7c8c), 0.2};
  static const int kMarks[] = {-24, -18, -12, -9, -6, -3, 0};
  for (int db : kMarks) {
    // Maps -24 dB to the left end of the bar and 0 dB to the right. For -12 dB this is 194 + 0.5 x
    // 229 = 308.5.
    const double x = ml.mL + (db - kMeterFloorDb) / -kMeterFloorDb * ml.W();
    // The 0 dB mark would fall at 423, just past the bar, so it is held to 422 and drawn at 422.5,
    // inside the last column.
    const double tx = std::round(std::min(x, ml.mR - 1.0)) + 0.5;
    c.SetColour(Rgb(0x6f7c8c));
    cairo_move_to(cr, tx, ml.mT - 6);
    cairo_line_to(cr, tx, ml.mT - 3);
    cairo_stroke(cr);
    char text[8];
    std::snprintf(text, sizeof text, "%d", db);
    // The two end numbers are aligned inwards so that they do not stick out beyond the bar; the
    // others are centred on their marks.
    const Align align = db == -24 ? Align::kLeft : db == 0 ? Align::kRight : Align::kCentre;
    c.Text(text, align == Align::kLeft ? ml.mL : align == Align::kRight ? ml.mR : x, ml.mT - 8, align, scale);
  }
  c.Text("dB", ml.mR + 5, mr.mT + 1, Align::kLeft, scale);
  const TextStyle letter{8.0, true, kLabelOnDark, 0};
  c.Text("L", ml.mL - 9, ml.mT + 6.5, Align::kCentre, letter);
  c.Text("R", mr.mL - 9, mr.mT + 6.5, Align::kCentre, letter);
}

void DrawLightPanel(ArtworkCanvas& c) {
  cairo_t* cr = c.Cr();
  c.FillBox(0, kLightTop - 2, kEditorW, 2, 0, Rgb(0x000000, 0.5));
  c.FillBoxGradient(0, kLightTop, kEditorW, kEditorH - kLightTop, 0, Rgb(0xe4e1da), Rgb(0xc7c3ba));
  c.FillBox(0, kLightTop, kEditorW, 1, 0, Rgb(0xffffff, 0.7));
  // The grain starts one row down so that the light edge drawn just above stays even.
  c.Grain(0, kLightTop + 1, kEditorW, kEditorH - kLightTop - 1, 0.05, 37);
  static const KnobPrint kPrints[4] = {{"HIGH ABSORPTION", "0", "100"},
                                       {"LOW ABSORPTION", "0", "100"},
                                       {"DAMPING", "1", "100"},
                                       {"DIFFUSION", "1", "100"}};
  for (int i = 0; i < 4; ++i) PrintKnobScale(c, kBottomKnobs[i], kPrints[i], true);

  // Maker's mark over the version caption, a line apart from it.
  const double cx = kVersionCaption.CX();
  c.Text("TARVIK", cx, 404, Align::kCentre, {10.0, true, Rgb(0x3a3e44), 3.0});
  c.SetColour(Rgb(0x3a3e44, 0.5));
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, cx - 26, 411.5);
  cairo_line_to(cr, cx + 26, 411.5);
  cairo_stroke(cr);

  c.Text("WAVEGUIDE", 606, 412, Align::kRight, {7.5, true, Rgb(0x5a5e64), 2.0});
  c.Text("ROOM MODEL", 606, 424, Align::kRight, {7.5, true, Rgb(0x5a5e64), 2.0});
  c.Screw(10, kLightTop + 10, 3.2);
  c.Screw(kEditorW - 10, kLightTop + 10, 3.2);
  c.Screw(10, kEditorH - 10, 3.2);
  c.Screw(kEditorW - 10, kEditorH - 10, 3.2);
}

// Copies h rows of src, starting at row srcY, to (x, y) at full width. The clip picks out the one
// frame; without it the paint would also lay down the rest of a strip.
void Blit(ArtworkCanvas& dst, ArtworkCanvas& src, int x, int y, int srcY, int h) {
  cairo_t* cr = dst.Cr();
  cairo_save(cr);
  cairo_rectangle(cr, x, y, src.Width(), h);
  cairo_clip(cr);
  // The source is shifted up by srcY, so that its row srcY lands on y. For the third meter frame
  // srcY is 14 and the strip's origin lies 14 rows above y.
  cairo_set_source_surface(cr, src.Surface(), x, y - srcY);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Turns a value from 0 to 1 into a frame number counted from 1, rounding to the nearest step. With
// 100 frames, 0.2 gives int(19.8 + 0.5) = 20 and so frame 21, and 1 gives frame 100. Values
// outside the range end at the first or last frame.
int FrameForValue(double value, int frames) {
  const int i = int((frames - 1) * value + 0.5);
  return i < 0 ? 1 : i >= frames ? frames : i + 1;
}

}  // namespace

// The base gradient and grain must come first because they cover the whole canvas. The upper
// screws come after the header, which would otherwise paint over them; the lower four belong to
// DrawLightPanel.
std::unique_ptr<ArtworkCanvas> DrawBackground() {
  auto c = std::make_unique<ArtworkCanvas>(kEditorW, kEditorH);
  c->FillBoxGradient(0, 0, kEditorW, kEditorH, 0, Rgb(0x2e333b), Rgb(0x1f2228));
  c->Grain(0, 0, kEditorW, kEditorH, 0.04, 5);
  DrawHeader(*c);
  DrawLeftPanel(*c);
  DrawFaderPanel(*c);
  DrawScreen(*c);
  DrawLightPanel(*c);
  c->Screw(10, 10, 3.2);
  c->Screw(kEditorW - 10, 10, 3.2);
  return c;
}

// Reads the six canvases and draws only on a new one. The images must have the sizes given in the
// layout header, since the frame offsets are worked out from those constants.
std::unique_ptr<ArtworkCanvas> DrawPreview(ArtworkCanvas& background, ArtworkCanvas& yellowKnob,
                                           ArtworkCanvas& blackKnob, ArtworkCanvas& handle,
                                           ArtworkCanvas& meter, ArtworkCanvas& selector) {
  auto c = std::make_unique<ArtworkCanvas>(kEditorW, kEditorH);
  Blit(*c, background, 0, 0, 0, kEditorH);
  Blit(*c, selector, kSelector.mL, kSelector.mT, 0, kSelectorFrameH);

  const TextStyle light{13, false, Rgb(0xffffff), 0};
  const TextStyle dark{13, false, Rgb(0x000000), 0};
  struct Knob {
    const Rect* mRect;
    double mValue;
    const char* mText;
  };
  // The values are positions between 0 and 1, not the numbers shown. A scale from 1 to 10 at 4 is
  // (4 - 1) / 9, and one from 1 to 100 at 20 is (20 - 1) / 99, which selects frame 20.
  const Knob knobs[] = {{&kBottomKnobs[0], 0.2, "20 %"}, {&kBottomKnobs[1], 0.2, "20 %"},
                        {&kBottomKnobs[2], 19 / 99.0, "20 %"}, {&kBottomKnobs[3], 49 / 99.0, "50 %"},
                        {&kLeftKnobs[0], 0.5, "50 %"}, {&kLeftKnobs[1], 0.5, "100 %"},
                        {&kLeftKnobs[2], 3 / 9.0, "4"}};
  for (const Knob& k : knobs) {
    // The three left knobs share the left edge 40 and no bottom knob has it, so the edge alone
    // tells which strip and which text colour to use.
    const bool left = k.mRect->mL == kLeftKnobs[0].mL;
    const int frame = FrameForValue(k.mValue, kKnobFrames);
    Blit(*c, left ? yellowKnob : blackKnob, k.mRect->mL, k.mRect->mT, (frame - 1) * kKnobH, kKnobH);
    c->Text(k.mText, k.mRect->CX(), k.mRect->mT + kKnobTextTop + 13, Align::kCentre, left ? light : dark);
  }
  const double faderValues[3] = {3 / 49.0, 3 / 149.0, 3 / 199.0};
  static const char* const kDims[3] = {"4 m", "5 m", "6 m"};
  for (int i = 0; i < 3; ++i) {
    // Value 1 puts the handle at the top and value 0 puts it 230 - 59 = 171 pixels lower. For 3 /
    // 49 the offset is int(160.5), which is 160.
    const int o = int((1 - faderValues[i]) * (kFaderLength - kFaderHandleH));
    Blit(*c, handle, kFaders[i].mL, kFaders[i].mT + o, 0, kFaderHandleH);
    c->Text(kDims[i], kCaptions[i].CX(), kCaptions[i].mB, Align::kCentre, light);
  }
  // Frame 40 lights 39 segments of 0.5 dB, up to -4.5 dB; frame 35 on the lower bar lights 34, up
  // to -7 dB.
  Blit(*c, meter, kMeters[0].mL, kMeters[0].mT, (40 - 1) * kMeterH, kMeterH);
  Blit(*c, meter, kMeters[1].mL, kMeters[1].mT, (35 - 1) * kMeterH, kMeterH);
  static const char* const kModes[7] = {"42.8 Hz", "37.5 Hz", "30.8 Hz", "48.5 Hz",
                                        "52.7 Hz", "56.9 Hz", "64.7 Hz"};
  for (int m = 0; m < 7; ++m) {
    // The seven values fill the cells row by row: 0 to 2 in the first, 3 to 5 in the second and 6
    // in the first cell of the last.
    const int r = m < 3 ? 0 : m < 6 ? 1 : 2, j = m < 6 ? m % 3 : 0;
    c->Text(kModes[m], kRoomDisplay.mL + (j + 0.5) * kCellW, kRoomDisplay.mT + r * kCellH + 23,
            Align::kCentre, {13, false, Rgb(0xdfe5ed), 0});
  }
  c->Text("Default", kPresetField.CX(), kPresetField.mB - 7, Align::kCentre, {16, false, Rgb(0x000000), 0});
  c->Text("v. 1.1.4", kVersionCaption.CX(), kVersionCaption.CY() + 5, Align::kCentre, dark);
  return c;
}

}  // namespace artwork
