#pragma once
// The Cocoa side of the macOS suites: a host window, the run loop, events
// sent through the window as a host's would arrive, and pixels read back.
#import <AppKit/AppKit.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "graphics/IGraphicsTypes.h"

// A borderless window that can take the keyboard, content 630 x 465.
NSWindow* MakeHostWindow(int width, int height);
// What a Carbon host hands over for its window: on GNUstep, whose
// initWithWindowRef: stands for it, a pointer to the native window's id.
struct NativeWindowRef
{
  explicit NativeWindowRef(NSWindow* window);
  void* Ref() { return &mDevice; }
  unsigned long XWindow() const { return reinterpret_cast<uintptr_t>(mDevice); }
  void* mDevice = nullptr;
};
// The X server's own account, on a connection of the caller's: every window
// under the root, whether one of them is mapped and viewable, and what it
// shows at a point (top left origin; alpha 0 when it cannot be read).
std::set<unsigned long> XWindowsOnDisplay();
bool XWindowViewable(unsigned long window);
IColor XWindowPixel(unsigned long window, int x, int y);
void RunLoopFor(double seconds, NSString* mode = NSDefaultRunLoopMode);

// A mouse event at editor point (x, y) of a view filling the window's content.
NSEvent* MouseEventAt(NSWindow* window, NSEventType type, int x, int y, int editorHeight, NSUInteger modifiers = 0,
                      int clicks = 1);
NSEvent* WheelEventAt(NSWindow* window, int x, int y, int editorHeight, double deltaY);
NSEvent* KeyEvent(NSWindow* window, unsigned short keyCode, NSString* characters);
// One key event per character through the window ("\r" is Return).
void Type(NSWindow* window, NSString* text);
// Several characters in one edit of the first responder, as a paste or an
// input method gives them.
void Insert(NSWindow* window, NSString* text);
// Moves the display's pointer to a point of the screen (origin bottom left).
void MovePointerTo(NSPoint onScreen);
// The tooltip areas registered on a view, in its coordinates (read from
// GNUstep's tracking areas, which hold them).
std::vector<NSRect> TooltipAreas(NSView* view);

// The view as Cocoa draws it, in the layout of the editor canvas
// (top row first, one 32-bit pixel as IColor).
struct ReadBack
{
  int mWidth = 0;
  int mHeight = 0;
  std::vector<IColor> mPixels;
  const IColor& At(int x, int y) const { return mPixels[size_t(y) * size_t(mWidth) + size_t(x)]; }
};
ReadBack ReadBackView(NSView* view);
bool WritePng(const ReadBack& picture, const std::string& path);

// Records the keys that reach the host view: those the editor passes on.
@interface KeyRecordingView : NSView
{
@public
  int mKeysSeen;
}
@end

// Runs action on the run loop after delay, also while a menu tracks the
// mouse or a modal panel runs; again and again while it answers false.
void WhenReady(double delay, std::function<bool()> action);
// The menu being shown (its window's NSMenuView), nil when none.
NSMenuView* ShownMenuView();
// Ends menu tracking with a mouse-up over item index, or outside the menu for -1.
void ReleaseMouseOverMenuItem(int index);
