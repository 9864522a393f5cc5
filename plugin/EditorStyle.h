#pragma once

#include "graphics/IGraphicsTypes.h"
#include "plug/BuildPlatform.h"

#if HALVANE_OS_MAC
inline constexpr int kEditorTextSize = 11;
#else
inline constexpr int kEditorTextSize = 13;
#endif
inline constexpr int kMenuTextSize = 16;

inline constexpr int kEditorWidth = 630;
inline constexpr int kEditorHeight = 465;

// White text on the dark panels, black on the light ones.
inline IText LightEditorText() { return IText(kEditorTextSize, kColourWhite); }
inline IText DarkEditorText() { return IText(kEditorTextSize, kColourBlack); }
inline IText MenuEditorText() { return IText(kMenuTextSize, kColourBlack); }
