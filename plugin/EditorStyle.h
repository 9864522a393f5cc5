#pragma once

#include "graphics/IGraphicsTypes.h"

// Every build draws the editor's texts at the Windows size, as the graphics
// core takes the Windows font metrics everywhere.
inline constexpr int kEditorTextSize = 13;
inline constexpr int kMenuTextSize = 16;

inline constexpr int kEditorWidth = 630;
inline constexpr int kEditorHeight = 465;

// White text on the dark panels, black on the light ones.
inline IText LightEditorText() { return IText(kEditorTextSize, kColourWhite); }
inline IText DarkEditorText() { return IText(kEditorTextSize, kColourBlack); }
inline IText MenuEditorText() { return IText(kMenuTextSize, kColourBlack); }
