#pragma once
// Where GNUstep's Cocoa differs from macOS in what the editor host relies
// on; the rest of mac/ is written as for macOS. Objective-C++ only.
#import <AppKit/AppKit.h>

#include "sdk/carbon/Carbon.h"
#include "sdk/cg/CoreGraphics.h"

#if defined(GNUSTEP)
#include <fontconfig/fontconfig.h>
#endif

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

// macOS refuses an edit the field's formatter refuses: the field keeps the
// text it had. GNUstep asks the formatter only once the text has changed,
// keeps the change anyway and logs that it should not. There the view, as
// the field's delegate, puts back the last text the formatter took, which
// it keeps in the field's cell (before the first edit: the cell's value,
// the text the field opened with), with the caret where the edit went in.
inline void KeepAcceptedText(NSTextField* field)
{
#if defined(GNUSTEP)
  NSFormatter* formatter = [field formatter];
  NSText* editor = [field currentEditor];
  if (!formatter || !editor)
    return;
  NSCell* cell = [field cell];
  NSString* text = [editor string];
  if ([formatter isPartialStringValid:text newEditingString:NULL errorDescription:NULL])
  {
    [cell setRepresentedObject:[[text copy] autorelease]];
    return;
  }
  NSString* accepted = [cell representedObject] ? [cell representedObject] : [cell stringValue];
  const NSInteger length = (NSInteger)[accepted length];
  NSInteger caret = (NSInteger)[editor selectedRange].location - ((NSInteger)[text length] - length);
  caret = caret < 0 ? 0 : caret > length ? length : caret;
  [editor setString:accepted];
  [editor setSelectedRange:NSMakeRange((NSUInteger)caret, 0)];
#else
  (void)field;
#endif
}

// GNUstep's removeAllToolTips removes the view's areas while it walks them
// and so drops only every other one: each call halves what is left. A view
// holds at most one area per control of its editor (most).
inline void RemoveAllToolTips(NSView* view, int most)
{
#if defined(GNUSTEP)
  do
    [view removeAllToolTips];
  while ((most /= 2) > 0);
#else
  (void)most;
  [view removeAllToolTips];
#endif
}

// macOS has the editor's faces ("Arial"); GNUstep knows a font only by the
// name of one installed here. There a face it lacks is looked up through
// fontconfig, which answers with an installed twin (Liberation Sans for
// Arial), as the editor's own text drawing does.
inline NSFont* FontWithFace(const char* face, CGFloat size)
{
  NSFont* font = [NSFont fontWithName:[NSString stringWithUTF8String:face ? face : ""] size:size];
#if defined(GNUSTEP)
  if (font || !face)
    return font;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(face));
  if (!pattern)
    return nil;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* name = nullptr;
  if (match && FcPatternGetString(match, FC_POSTSCRIPT_NAME, 0, &name) == FcResultMatch && name)
    font = [NSFont fontWithName:[NSString stringWithUTF8String:reinterpret_cast<const char*>(name)] size:size];
  if (match)
    FcPatternDestroy(match);
#endif
  return font;
}

// macOS: initWithWindowRef: makes a window over the Carbon window that takes
// no reference to it but gives one back when it goes, so one is taken first;
// letting that window go then leaves the Carbon window as it was. GNUstep
// keeps one window per native window: a second one made over a native window
// takes its events over and destroys it when it goes. There a window
// reference points to the X window (windowRef) of one of the process's own
// windows, and that window itself is taken, retained. Any other X window is
// made over as on macOS, and GNUstep destroys it with the window made over it.
inline NSWindow* RetainWindowOverHostWindow(void* windowRef)
{
#if defined(GNUSTEP)
  void* device = windowRef ? *static_cast<void**>(windowRef) : nullptr;
  NSArray* windows = [NSApp windows];
  for (NSUInteger i = 0; device && i < [windows count]; ++i)
    if ([[windows objectAtIndex:i] windowRef] == device)
      return [[windows objectAtIndex:i] retain];
#else
  if (windowRef)
    RetainWindow(static_cast<WindowRef>(windowRef));
#endif
  return [[NSWindow alloc] initWithWindowRef:windowRef];
}
