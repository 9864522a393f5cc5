#pragma once

// The editor's geometry as the plug-in's layout places its controls; the
// artwork is drawn around these rectangles so that every printed label and
// groove meets the control that the editor draws over it.
namespace artwork {

struct Rect {
  int mL, mT, mR, mB;
  constexpr int W() const { return mR - mL; }
  constexpr int H() const { return mB - mT; }
  constexpr double CX() const { return (mL + mR) * 0.5; }
  constexpr double CY() const { return (mT + mB) * 0.5; }
};

inline constexpr int kEditorW = 630;
inline constexpr int kEditorH = 465;

// Knob strips: 100 frames of 57 x 85, stacked. The value text below each knob
// is drawn from frame row 55 down (size 11 ends at row 70, size 13 at 72), so
// the knob body lives above kKnobFreeFromRow.
inline constexpr int kKnobW = 57;
inline constexpr int kKnobH = 85;
inline constexpr int kKnobFrames = 100;
inline constexpr int kKnobTextTop = 55;
inline constexpr int kKnobFreeFromRow = 54;
inline constexpr double kKnobCX = 28.5;
inline constexpr double kKnobCY = 28.0;
inline constexpr double kKnobRadius = 18.0;
// Frame 1 points to the lower left, frame 100 to the lower right: 135 degrees
// either side of straight up, clockwise.
inline constexpr double kKnobSweepDeg = 135.0;

inline constexpr int kFaderHandleW = 33;
inline constexpr int kFaderHandleH = 59;
inline constexpr int kFaderLength = 230;

inline constexpr int kMeterW = 229;
inline constexpr int kMeterH = 7;
inline constexpr int kMeterFrames = 49;
// One segment per frame step: frame k lights k - 1 segments of 0.5 dB each,
// from -24 dBFS (frame 1, none) to 0 dBFS (frame 49, all).
inline constexpr int kMeterSegments = kMeterFrames - 1;
inline constexpr double kMeterFloorDb = -24.0;

inline constexpr int kSelectorW = 286;
inline constexpr int kSelectorImageH = 122;
inline constexpr int kSelectorFrames = 4;
inline constexpr int kSelectorFrameH = kSelectorImageH / kSelectorFrames;
// The click zones are (286 / 4) wide; the two rightmost columns belong to none.
inline constexpr int kSelectorZoneW = kSelectorW / kSelectorFrames;

// First source row the frame blit reads for frame k (1-based) of a stacked
// strip: trunc((k - 1) x H / N + 0.5). For the selector that is 0, 31, 61, 92,
// so rows 30 and 91 never reach the screen.
constexpr int FrameSourceRow(int frame, int imageH, int frames) {
  return frame < 2 || frames < 2 ? 0 : int(double(frame - 1) * imageH / frames + 0.5);
}

inline constexpr Rect kSelector{164, 35, 450, 65};
inline constexpr Rect kBottomKnobs[4] = {
    {146, 383, 203, 468}, {237, 383, 294, 468}, {326, 383, 383, 468}, {414, 383, 471, 468}};
inline constexpr Rect kLeftKnobs[3] = {{40, 97, 97, 182}, {40, 187, 97, 272}, {40, 281, 97, 366}};
inline constexpr Rect kFaders[3] = {{498, 126, 531, 356}, {540, 126, 573, 356}, {583, 126, 616, 356}};
inline constexpr Rect kCaptions[3] = {{501, 342, 530, 353}, {542, 342, 571, 353}, {584, 342, 613, 353}};
inline constexpr Rect kMeters[2] = {{194, 287, 423, 294}, {194, 297, 423, 304}};
inline constexpr Rect kRoomDisplay{262, 161, 422, 269};
inline constexpr Rect kPresetField{171, 102, 441, 128};
inline constexpr Rect kVersionCaption{33, 420, 109, 453};

// The room display splits its rectangle into 3 x 3 cells in integer steps.
inline constexpr int kCellW = kRoomDisplay.W() / 3;
inline constexpr int kCellH = kRoomDisplay.H() / 3;

}  // namespace artwork
