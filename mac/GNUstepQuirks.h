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

// macOS sends a context menu's target-less actions along the responder chain
// of the view the menu was shown for; GNUstep starts at the key window's first
// responder, so there the item is given that view as its target.
inline void AimMenuItemAt(NSMenuItem* item, NSView* receiver)
{
#if defined(GNUSTEP)
  [item setTarget:receiver];
#else
  (void)item;
  (void)receiver;
#endif
}

// macOS drops a keystroke the field's formatter refuses; GNUstep asks the
// formatter, keeps the character anyway and logs that it should not. There
// the view, as the field's delegate, takes the refused character back out.
inline void DropRefusedKeystroke(NSTextField* field)
{
#if defined(GNUSTEP)
  NSFormatter* formatter = [field formatter];
  NSText* editor = [field currentEditor];
  if (!formatter || !editor)
    return;
  NSString* text = [editor string];
  if ([formatter isPartialStringValid:text newEditingString:NULL errorDescription:NULL])
    return;
  const NSRange at = [editor selectedRange];
  if (at.location > 0 && at.location <= [text length])
    [editor replaceCharactersInRange:NSMakeRange(at.location - 1, 1) withString:@""];
#else
  (void)field;
#endif
}
