#include "sdk/carbon/Carbon.h"

#import <AppKit/AppKit.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

namespace
{
std::deque<std::pair<bool, RGBColor>> gQueuedColors;
CarbonStandInColorRequest gLastRequest;
}

void CarbonStandInQueueColor(bool confirm, RGBColor colour) { gQueuedColors.emplace_back(confirm, colour); }
const CarbonStandInColorRequest& CarbonStandInLastColorRequest() { return gLastRequest; }

Boolean GetColor(Point, ConstStr255Param prompt, const RGBColor* inColor, RGBColor* outColor)
{
  gLastRequest = CarbonStandInColorRequest();
  if (inColor)
    gLastRequest.mInitial = *inColor;
  if (prompt)
    std::memcpy(gLastRequest.mPrompt, prompt, size_t(prompt[0]) + 1);
  if (!gQueuedColors.empty())
  {
    const auto answer = gQueuedColors.front();
    gQueuedColors.pop_front();
    if (answer.first && outColor)
      *outColor = answer.second;
    return answer.first;
  }
  // The colour panel is not modal; its colour after the panel closes is the answer.
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSColorPanel* panel = [NSColorPanel sharedColorPanel];
  if (prompt && prompt[0])
    [panel setTitle:[[[NSString alloc] initWithBytes:prompt + 1 length:prompt[0]
                                            encoding:NSMacOSRomanStringEncoding] autorelease]];
  if (inColor)
    [panel setColor:[NSColor colorWithCalibratedRed:inColor->red / 65535.0
                                              green:inColor->green / 65535.0
                                               blue:inColor->blue / 65535.0
                                              alpha:1.0]];
  const NSInteger code = [NSApp runModalForWindow:panel];
  const bool confirmed = code != NSModalResponseAbort && code != NSModalResponseCancel;
  if (confirmed && outColor)
  {
    NSColor* c = [[panel color] colorUsingColorSpaceName:NSCalibratedRGBColorSpace];
    outColor->red = (unsigned short)([c redComponent] * 65535.0 + 0.5);
    outColor->green = (unsigned short)([c greenComponent] * 65535.0 + 0.5);
    outColor->blue = (unsigned short)([c blueComponent] * 65535.0 + 0.5);
  }
  [pool release];
  return confirmed;
}

bool NSApplicationLoad()
{
  // GNUstep's X back end raises, through frames that cannot be unwound,
  // when it has no display to connect to: that is a Cocoa that cannot load.
  const char* display = std::getenv("DISPLAY");
  if (!NSApp && (!display || !display[0]))
    return false;
  return [NSApplication sharedApplication] != nil;
}
