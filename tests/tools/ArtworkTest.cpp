// The committed editor images, decoded as the editor decodes them, against
// the geometry the editor layout draws them with.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Png.h"

namespace {

using Image = std::unique_ptr<LICE_IBitmap>;

// The caller owns the bitmap. A file that does not load comes back as a null pointer, so the tests
// assert the image before they touch a pixel.
Image Load(const char* name) {
  const std::string path = std::string(HALVANE_ARTWORK_DIR) + "/" + name;
  return Image(LICE_LoadPNG(path.c_str()));
}

// Rows lie GetRowSpan() pixels apart, which may be more than the width. No bounds are checked: x
// and y must stay inside the image.
LICE_pixel At(const LICE_IBitmap& b, int x, int y) { return b.GetBits()[y * b.GetRowSpan() + x]; }

// The weights add up to 1, so the result runs from 0 for black to 255 for white. Alpha is ignored;
// callers that care test it themselves.
double Luma(LICE_pixel p) { return 0.299 * LICE_GETR(p) + 0.587 * LICE_GETG(p) + 0.114 * LICE_GETB(p); }

// First source row of frame k (1-based) of a stacked strip, as the frame blit computes it.
int FrameRow(int frame, int height, int frames) {
  return frame < 2 ? 0 : int(double(frame - 1) * height / frames + 0.5);
}

// Right and bottom are exclusive: {40, 152, 97, 169} covers 57 by 17 pixels.
struct Rect {
  int mL, mT, mR, mB;
};

double MeanLuma(const LICE_IBitmap& b, const Rect& r) {
  double sum = 0;
  for (int y = r.mT; y < r.mB; ++y)
    for (int x = r.mL; x < r.mR; ++x) sum += Luma(At(b, x, y));
  // An empty rectangle would divide zero by zero and give NaN, so each Rect needs a positive width
  // and height.
  return sum / ((r.mR - r.mL) * (r.mB - r.mT));
}

TEST(Artwork, ImagesHaveTheLayoutsSizes) {
  struct Case {
    const char* mName;
    int mW, mH;
  };
  // The strip heights carry the frame counts that the later tests step by: 8500 is 100 knob frames
  // of 85 rows, 343 is 49 meter frames of 7 rows. The selector's 122 rows do not divide evenly by
  // 4, which is why its frames need FrameRow.
  const Case cases[] = {{"bkg-vardole.png", 630, 465},          {"black-knob-vardole.png", 57, 8500},
                        {"fader-handle-vardole.png", 33, 59},   {"vumeter-vardole.png", 229, 343},
                        {"yellow-knob-vardole.png", 57, 8500},  {"room-selector-vardole.png", 286, 122}};
  for (const Case& c : cases) {
    Image img = Load(c.mName);
    ASSERT_TRUE(img) << c.mName;
    EXPECT_EQ(img->GetWidth(), c.mW) << c.mName;
    EXPECT_EQ(img->GetHeight(), c.mH) << c.mName;
  }
}

TEST(Artwork, BackgroundIsDarkBehindLightTextAndLightBehindDarkText) {
  Image bkg = Load("bkg-vardole.png");
  ASSERT_TRUE(bkg);
  // Knob text rows for both text sizes (bottom 2 lower at 13 points), the
  // dimension captions and the room display's seven used cells take light text.
  const Rect dark[] = {{40, 152, 97, 169},   {40, 242, 97, 259},   {40, 336, 97, 353},
                       {501, 342, 530, 353}, {542, 342, 571, 353}, {584, 342, 613, 353},
                       {262, 161, 315, 197}, {315, 161, 368, 197}, {368, 161, 421, 197},
                       {262, 197, 315, 233}, {315, 197, 368, 233}, {368, 197, 421, 233},
                       {262, 233, 315, 269}};
  // The bottom knobs' text rows, the preset field and the version caption take black text.
  const Rect light[] = {{146, 438, 203, 455}, {237, 438, 294, 455}, {326, 438, 383, 455},
                        {414, 438, 471, 455}, {171, 102, 441, 128}, {33, 420, 109, 453}};
  for (const Rect& r : dark) EXPECT_LT(MeanLuma(*bkg, r), 70) << r.mL << "," << r.mT;
  for (const Rect& r : light) EXPECT_GT(MeanLuma(*bkg, r), 170) << r.mL << "," << r.mT;
  // The text checks above average colours only, so opacity is tested on its own, on every row but
  // only every seventh column.
  for (int y = 0; y < 465; ++y)
    for (int x = 0; x < 630; x += 7) ASSERT_EQ(LICE_GETA(At(*bkg, x, y)), 255) << x << "," << y;
}

TEST(Artwork, MeterFramesLightOneMoreSegmentEachFromNoneToAll) {
  Image meter = Load("vumeter-vardole.png");
  ASSERT_TRUE(meter);
  // Transparent pixels are neither lit nor dark, so gaps between segments count for nothing in the
  // scan below.
  auto lit = [](LICE_pixel p) { return LICE_GETA(p) == 255 && Luma(p) > 110; };
  // Starting below zero lets frame 1, with no lit pixel, pass the same strict increase as the
  // others.
  int previous = -1;
  for (int frame = 1; frame <= 49; ++frame) {
    // The middle row of the 7-row frame: 3 for frame 1, 339 for frame 49.
    const int row = (frame - 1) * 7 + 3;
    // 229, the image width, means that no dark pixel was found, and -1 that no lit one was. Both
    // keep lastLit below firstDark in the empty and the full frame.
    int count = 0, lastLit = -1, firstDark = 229;
    for (int x = 0; x < 229; ++x) {
      const LICE_pixel p = At(*meter, x, row);
      if (lit(p)) {
        ++count;
        lastLit = x;
      } else if (LICE_GETA(p) == 255 && firstDark == 229) {
        firstDark = x;
      }
    }
    if (frame == 1) {
      EXPECT_EQ(count, 0);
    }
    if (frame == 49) {
      EXPECT_EQ(firstDark, 229) << "an unlit segment in the full frame";
    }
    EXPECT_GT(count, previous) << "frame " << frame;
    EXPECT_LT(lastLit, firstDark) << "frame " << frame << " lights from the left";
    previous = count;
  }
}

TEST(Artwork, SelectorFramesLightTheirOwnButtonInTheRowsShown) {
  Image sel = Load("room-selector-vardole.png");
  ASSERT_TRUE(sel);
  auto amber = [](LICE_pixel p) {
    return LICE_GETA(p) == 255 && LICE_GETR(p) > 180 && LICE_GETG(p) > 100 && LICE_GETB(p) < 110;
  };
  // Frames start 30.5 rows apart, rounded half up: 30.5 gives 31, 61 stays 61 and 91.5 gives 92.
  const int expectedRows[4] = {0, 31, 61, 92};
  for (int frame = 1; frame <= 4; ++frame) {
    const int top = FrameRow(frame, 122, 4);
    ASSERT_EQ(top, expectedRows[frame - 1]);
    int zoneCount[4] = {};
    // Both start outside the frame, so the first amber pixel replaces them. With none at all the
    // row checks would pass, but the count of the frame's own zone fails.
    int firstRow = 30, lastRow = -1;
    for (int y = top; y < top + 30; ++y)
      for (int x = 0; x < 284; ++x)
        if (amber(At(*sel, x, y))) {
          // Four zones of 71 columns make 284. The image is 286 wide, and the loop stops at 284
          // because column 284 would index a fifth zone.
          ++zoneCount[x / 71];
          firstRow = std::min(firstRow, y - top);
          lastRow = std::max(lastRow, y - top);
        }
    for (int z = 0; z < 4; ++z) {
      if (z == frame - 1) {
        EXPECT_GT(zoneCount[z], 500) << "frame " << frame;
      } else {
        EXPECT_EQ(zoneCount[z], 0) << "frame " << frame << " zone " << z;
      }
    }
    // The lit button sits whole inside the 30 rows the blit shows.
    EXPECT_GT(firstRow, 0) << "frame " << frame;
    EXPECT_LT(lastRow, 29) << "frame " << frame;
  }
}

TEST(Artwork, KnobFramesKeepTheValueTextRowsClearAndTurnLeftToRight) {
  for (const char* name : {"black-knob-vardole.png", "yellow-knob-vardole.png"}) {
    Image knob = Load(name);
    ASSERT_TRUE(knob) << name;
    // Frames are 85 rows high and counted from 1, so frame 100 ends at row 8499, the last of the
    // strip.
    auto frameAt = [&](int frame, int x, int y) { return At(*knob, x, (frame - 1) * 85 + y); };
    for (int frame = 1; frame <= 100; ++frame) {
      // The value text fills rows 55 to 70 (11 points) or 72 (13 points).
      for (int y = 55; y < 85; ++y)
        for (int x = 0; x < 57; ++x)
          ASSERT_EQ(LICE_GETA(frameAt(frame, x, y)), 0) << name << " frame " << frame << " row " << y;
      if (frame > 1) {
        bool moved = false;
        // Both loops stop at the first differing pixel, which is enough to tell two frames apart.
        for (int y = 0; y < 55 && !moved; ++y)
          for (int x = 0; x < 57 && !moved; ++x) moved = frameAt(frame, x, y) != frameAt(frame - 1, x, y);
        EXPECT_TRUE(moved) << name << " frame " << frame << " repeats its predecessor";
      }
    }
    // Frame 51 points straight up, so below the knob's centre only the
    // pointer of the other frame differs from it.
    auto lowerPointerX = [&](int frame) {
      double sum = 0, n = 0;
      for (int y = 32; y < 55; ++y)
        for (int x = 0; x < 57; ++x)
          if (frameAt(frame, x, y) != frameAt(51, x, y)) {
            sum += x;
            ++n;
          }
      // Without any difference the centre column of the 57 is returned, which fails both the left
      // and the right check below.
      return n > 0 ? sum / n : 28.5;
    };
    EXPECT_LT(lowerPointerX(1), 24) << name;
    EXPECT_GT(lowerPointerX(100), 33) << name;
  }
}

}  // namespace
