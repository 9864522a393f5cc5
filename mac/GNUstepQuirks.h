#pragma once
// Where GNUstep's Cocoa differs from macOS in what the editor host relies
// on; the rest of mac/ is written as for macOS. Objective-C++ only.
#import <AppKit/AppKit.h>

#include "sdk/cg/CoreGraphics.h"

// macOS: one addTimer:forMode: with NSRunLoopCommonModes. GNUstep never
// fires a timer added for the common modes, so it is added to each mode
// the editor needs it in: normal, menu and mouse tracking, modal panels.
inline void AddTimerForCommonModes(NSTimer* timer)
{
#if defined(GNUSTEP)
  NSRunLoop* loop = [NSRunLoop currentRunLoop];
  [loop addTimer:timer forMode:NSDefaultRunLoopMode];
  [loop addTimer:timer forMode:NSEventTrackingRunLoopMode];
  [loop addTimer:timer forMode:NSModalPanelRunLoopMode];
#else
  [[NSRunLoop currentRunLoop] addTimer:timer forMode:NSRunLoopCommonModes];
#endif
}

// macOS: the current context's graphics port, wrapped in a flipped
// NSGraphicsContext, whose own port is the CGContext to draw the canvas in.
// GNUstep's contexts have no CoreGraphics port; the drawing stand-in draws
// into the current context, which stands for the port. Null: no context.
inline CGContextRef CurrentCanvasContext()
{
  NSGraphicsContext* current = [NSGraphicsContext currentContext];
#if defined(GNUSTEP)
  return reinterpret_cast<CGContextRef>(current);
#else
  NSGraphicsContext* flipped = [NSGraphicsContext graphicsContextWithGraphicsPort:[current graphicsPort] flipped:YES];
  return reinterpret_cast<CGContextRef>([flipped graphicsPort]);
#endif
}

// GNUstep's addSubview: first sends the view removeFromSuperview, before it
// has any superview; macOS does not. That call is no removal by the host.
inline bool IsRemovalBeforeAdding(NSView* view)
{
#if defined(GNUSTEP)
  return [view superview] == nil;
#else
  (void)view;
  return false;
#endif
}
