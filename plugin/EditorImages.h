#pragma once

// The editor's six images: resource ids in the Windows modules, file names
// (under the plug-in's resource folder) elsewhere. Frames are stacked.
struct EditorImage
{
  int mId;
  const char* mFileName;
  int mFrames;
};

inline constexpr EditorImage kBackgroundImage{101, "resources/img/vardole/bkg-vardole.png", 1};
inline constexpr EditorImage kBlackKnobImage{102, "resources/img/vardole/black-knob-vardole.png", 100};
inline constexpr EditorImage kFaderHandleImage{103, "resources/img/vardole/fader-handle-vardole.png", 1};
inline constexpr EditorImage kMeterImage{104, "resources/img/vardole/vumeter-vardole.png", 49};
inline constexpr EditorImage kYellowKnobImage{105, "resources/img/vardole/yellow-knob-vardole.png", 100};
inline constexpr EditorImage kRoomSelectorImage{106, "resources/img/vardole/room-selector-vardole.png", 4};
