/*
 * Computes seven room resonances from length, width and height and draws them as text.
 * SetDimensions publishes a new room through the sequence count; the next Render or Mode call sees
 * that the count differs, takes a copy with ReadDimensions and refills mModes before using it.
 * Both Render methods place their cells by the fixed order in mModes: three axial, three
 * tangential, then the oblique one.
 */
#include "plugin/IRoom.h"

#include <cmath>
#include <cstdio>

#include "graphics/IGraphics.h"
#include "plugin/EditorStyle.h"

IRoom::IRoom(IFxBase* plug, const IRECT& rect) : IControl(plug, rect, -1, kBlendOver) {}

void IRoom::SetDimensions(double length, double width, double height)
{
  // main or audio thread, inside the rebuild; rebuilds never overlap.
  const unsigned seq = mRoomSeq.load(std::memory_order_relaxed);
  // The odd count must be visible before any new dimension. With the fence, a reader that picked
  // up a new length cannot then find the old even count and accept a mixed room.
  mRoomSeq.store(seq + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  mLength.store(length, std::memory_order_relaxed);
  mWidth.store(width, std::memory_order_relaxed);
  mHeight.store(height, std::memory_order_relaxed);
  mRoomSeq.store(seq + 2, std::memory_order_release);
  // No audio block may come to mark it (a stopped host, a new insert): the
  // new frequencies are drawn with the next tick.
  MarkChanged(false);
}

unsigned IRoom::ReadDimensions(double* length, double* width, double* height) const
{
  for (;;)
  {
    const unsigned before = mRoomSeq.load(std::memory_order_acquire);
    *length = mLength.load(std::memory_order_relaxed);
    *width = mWidth.load(std::memory_order_relaxed);
    *height = mHeight.load(std::memory_order_relaxed);
    // Keeps the second count load after the dimension loads; an odd or altered count means a write
    // overlapped, so the copy is taken again.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (!(before & 1u) && mRoomSeq.load(std::memory_order_relaxed) == before)
      return before;
  }
}

void IRoom::UpdateModes()
{
  // main thread
  double l, w, h;
  // Keeps the count that belongs to this copy, so a room stored during the calculation leaves the
  // control dirty.
  mModesSeq = ReadDimensions(&l, &w, &h);
  // Axial modes, for height, width and length in that order; a height of 3 m gives 57 Hz.
  mModes[0] = kHalfSpeedOfSound / h;
  mModes[1] = kHalfSpeedOfSound / w;
  mModes[2] = kHalfSpeedOfSound / l;
  // Tangential modes: a width of 3 m and a length of 4 m give 171 * 5/12 = 71.25 Hz.
  mModes[3] = kHalfSpeedOfSound * std::sqrt(1.0 / (w * w) + 1.0 / (l * l));
  mModes[4] = kHalfSpeedOfSound * std::sqrt(1.0 / (l * l) + 1.0 / (h * h));
  mModes[5] = kHalfSpeedOfSound * std::sqrt(1.0 / (w * w) + 1.0 / (h * h));
  mModes[6] = kHalfSpeedOfSound * std::sqrt(1.0 / (h * h) + 1.0 / (w * w) + 1.0 / (l * l));
}

void IRoom::UpdateModesIfDirty()
{
  if (IsDirty())
    UpdateModes();
}

double IRoom::Mode(int index)
{
  UpdateModesIfDirty();
  return index >= 0 && index < kNumModes ? mModes[index] : 0.0;
}

void IRoom::FormatMode(double hz, char* out, int outSize)
{
  std::snprintf(out, static_cast<size_t>(outSize), "%4.1f Hz", hz);
}

bool IRoom::Render(IGraphics* g)
{
  // main thread
  UpdateModesIfDirty();
  const IColor colour(255, 64, 255, 201);
  IText label(16, colour, "Arial", kFontRegular, kJustifyCentre, 0, kRenderSmoothed);
  IText value(18, colour, "Arial Black", kFontRegular, kJustifyCentre, 0, kRenderSmoothed);
  const int cw = mBounds.W() / 3;
  const int rh = mBounds.H() / 6;
  auto cell = [&](int row, int col) {
    return IRECT(mBounds.mLeft + col * cw, mBounds.mTop + row * rh, mBounds.mLeft + (col + 1) * cw,
                 mBounds.mTop + (row + 1) * rh);
  };
  const char* headings[3] = {"Axial", "Tangential", "Oblique"};
  char text[32];
  for (int group = 0; group < 3; ++group)
  {
    // Heading and value rows alternate: group 1 has its heading in row 2 and modes 3 to 5 in row
    // 3.
    IRECT head = cell(2 * group, 0);
    g->RenderText(&label, headings[group], &head);
    const int first = 3 * group;
    const int count = group < 2 ? 3 : 1;
    for (int j = 0; j < count; ++j)
    {
      IRECT at = cell(2 * group + 1, j);
      FormatMode(mModes[first + j], text, sizeof text);
      g->RenderText(&value, text, &at);
    }
  }
  return true;
}

IRECT IRoomVardole::CellOfMode(const IRECT& bounds, int mode)
{
  const int cw = bounds.W() / 3;
  const int ch = bounds.H() / 3;
  // Mode 4 lands in row 1, column 1; the oblique mode 6 stands alone in row 2, column 0.
  const int row = mode < 3 ? 0 : (mode < 6 ? 1 : 2);
  const int col = mode < 6 ? mode % 3 : 0;
  return IRECT(bounds.mLeft + col * cw, bounds.mTop + row * ch, bounds.mLeft + (col + 1) * cw,
               bounds.mTop + (row + 1) * ch);
}

bool IRoomVardole::Render(IGraphics* g)
{
  // main thread
  UpdateModesIfDirty();
  IText text(kEditorTextSize, IColor(255, 223, 229, 237), "Arial", kFontRegular, kJustifyCentre, 0,
             kRenderSmoothed);
  char str[32];
  for (int mode = 0; mode < kNumModes; ++mode)
  {
    IRECT cell = CellOfMode(mBounds, mode);
    FormatMode(mModes[mode], str, sizeof str);
    g->RenderText(&text, str, &cell);
  }
  return true;
}
