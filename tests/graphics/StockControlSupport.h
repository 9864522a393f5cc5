#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "graphics/IFontCache.h"
#include "tests/graphics/GraphicsTestSupport.h"

inline constexpr IMouseKeys kLeftButton{true, false, false, false, false};
inline constexpr IMouseKeys kRightButton{false, true, false, false, false};
inline constexpr IMouseKeys kMiddleButton{false, false, false, false, false};
inline constexpr IMouseKeys kShiftLeft{true, false, true, false, false};
inline constexpr IMouseKeys kControlLeft{true, false, false, true, false};

// A strip of solid frames (FrameColour) registered under id and loaded into
// the fixture's editor; the image cache is process-wide, so every test
// takes ids of its own.
inline IFrameImage LoadStrip(EditorFixture& f, int id, int frameWidth, int frameHeight, int frameCount)
{
  f.g->AddImage(id, *MakeStrip(frameWidth, frameHeight, frameCount, false));
  return f.g->LoadFrameImage(id, "strip.png", frameCount);
}

// Fonts are cached process-wide by style: a test that measures the fixed
// font's text must not be answered by an outline font made earlier.
struct FontsReleased
{
  FontsReleased() { IFontCache::Release(); }
};

struct FixedFontEditorFixture : FontsReleased, EditorFixture
{
  explicit FixedFontEditorFixture(int width = 100, int height = 60) : EditorFixture(width, height) {}
};

inline LICE_pixel PixelAt(EditorFixture& f, int x, int y) { return PackColor(f.g->ReadPixel(x, y)); }

// The values the host was told of one parameter, in order.
inline std::vector<double> InformedValues(const GraphicsPlug& plug, int paramIdx)
{
  std::vector<double> values;
  for (const std::string& c : plug.mCalls)
  {
    int p = -1;
    double v = 0;
    if (std::sscanf(c.c_str(), "inform %d %lf", &p, &v) == 2 && p == paramIdx)
      values.push_back(v);
  }
  return values;
}

// Sets parameter paramIdx of the test plug-in to a room dimension in metres:
// 1 to 50 in centimetre steps, shown with two decimals.
inline void MakeDimension(GraphicsPlug& plug, int paramIdx, double metres)
{
  plug.GetParam(paramIdx)->SetupContinuous("Room Height", metres, 1.0, 50.0, 0.01, "m");
  plug.GetParam(paramIdx)->Set(metres);
}
