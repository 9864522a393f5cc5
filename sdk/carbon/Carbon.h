#pragma once
// The Carbon calls the macOS editor host makes, for a build on GNUstep: the
// colour picker (GetColor, run here on the colour panel), the window
// reference of a Carbon host window (here an NSWindow stands behind it) and
// NSApplicationLoad, which readies Cocoa inside a non-Cocoa host.
#include <cstdint>

typedef unsigned char Boolean;
typedef unsigned char Str255[256];
typedef const unsigned char* ConstStr255Param;
typedef struct OpaqueWindowPtr* WindowRef;
struct Point
{
  short v;
  short h;
};
struct RGBColor
{
  unsigned short red;
  unsigned short green;
  unsigned short blue;
};

// where (0, 0) is the default position; the prompt is a Pascal string.
// True when the user confirmed; outColor is then the picked colour.
Boolean GetColor(Point where, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor);

// Test hooks of the stand-in: the answer of the next GetColor (confirmed
// or not, and the colour) instead of running the panel, and what the last
// GetColor was asked with.
void CarbonStandInQueueColor(bool confirm, RGBColor colour);
struct CarbonStandInColorRequest
{
  RGBColor mInitial{0, 0, 0};
  unsigned char mPrompt[256] = {0}; // Pascal string
};
const CarbonStandInColorRequest& CarbonStandInLastColorRequest();

// False when Cocoa cannot be readied (GNUstep without a display).
bool NSApplicationLoad();
