#include "tests/mac/MacTestSupport.h"

#import <GNUstepGUI/GSDisplayServer.h>
#import <GNUstepGUI/GSTrackingRect.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <objc/runtime.h>

#include <cstdio>
#include <cstdlib>

@interface TestHostWindow : NSWindow
@end

@implementation TestHostWindow
- (BOOL)canBecomeKeyWindow
{
  return YES;
}
@end

@implementation KeyRecordingView
- (void)keyDown:(NSEvent*)event
{
  ++mKeysSeen;
}
@end

NSWindow* MakeHostWindow(int width, int height)
{
  NSWindow* window = [[TestHostWindow alloc] initWithContentRect:NSMakeRect(100, 100, width, height)
                                                       styleMask:NSBorderlessWindowMask
                                                         backing:NSBackingStoreBuffered
                                                           defer:NO];
  [window setReleasedWhenClosed:NO];
  KeyRecordingView* content = [[KeyRecordingView alloc] initWithFrame:NSMakeRect(0, 0, width, height)];
  [window setContentView:content];
  [content release];
  [window makeKeyAndOrderFront:nil];
  RunLoopFor(0.05);
  return window;
}

NativeWindowRef::NativeWindowRef(NSWindow* window)
  : mDevice([GSCurrentServer() windowDevice:(int)[window windowNumber]])
{
}

namespace
{
void CollectXWindows(Display* display, Window window, std::set<unsigned long>* out)
{
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count))
    return;
  for (unsigned int i = 0; i < count; ++i)
  {
    out->insert(children[i]);
    CollectXWindows(display, children[i], out);
  }
  if (children)
    XFree(children);
}
} // namespace

std::set<unsigned long> XWindowsOnDisplay()
{
  std::set<unsigned long> windows;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return windows;
  CollectXWindows(display, DefaultRootWindow(display), &windows);
  XCloseDisplay(display);
  return windows;
}

bool XWindowViewable(unsigned long window)
{
  // Asked only of a window that exists: X reports any other as an error.
  if (!XWindowsOnDisplay().count(window))
    return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return false;
  XWindowAttributes attributes{};
  const bool viewable = XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
  XCloseDisplay(display);
  return viewable;
}

IColor XWindowPixel(unsigned long window, int x, int y)
{
  IColor colour(0, 0, 0, 0);
  if (!XWindowViewable(window))
    return colour;
  Display* display = XOpenDisplay(nullptr);
  if (!display)
    return colour;
  if (XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap))
  {
    // The display's 24-bit TrueColor visual.
    const unsigned long p = XGetPixel(image, 0, 0);
    colour = IColor(255, int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff));
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return colour;
}

void RunLoopFor(double seconds, NSString* mode)
{
  // The application's own loop: events are dispatched and windows redisplayed.
  NSDate* until = [NSDate dateWithTimeIntervalSinceNow:seconds];
  while ([until timeIntervalSinceNow] > 0)
  {
    NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
    NSEvent* event = [NSApp nextEventMatchingMask:NSAnyEventMask
                                        untilDate:[NSDate dateWithTimeIntervalSinceNow:0.01]
                                           inMode:mode
                                          dequeue:YES];
    if (event)
      [NSApp sendEvent:event];
    [pool release];
  }
}

namespace
{
// The inverse of the view's conversion, half a point inside the pixel.
NSPoint WindowPointFor(int x, int y, int editorHeight)
{
  return NSMakePoint(x + 2 + 0.5, editorHeight - y - 3 + 0.5);
}
} // namespace

namespace
{
NSEvent* MouseEventAtWindowPoint(NSWindow* window, NSEventType type, NSPoint point, NSUInteger modifiers, int clicks)
{
  return [NSEvent mouseEventWithType:type
                            location:point
                       modifierFlags:modifiers
                           timestamp:[[NSProcessInfo processInfo] systemUptime]
                        windowNumber:[window windowNumber]
                             context:nil
                         eventNumber:0
                          clickCount:clicks
                            pressure:1.0];
}
} // namespace

NSEvent* MouseEventAt(NSWindow* window, NSEventType type, int x, int y, int editorHeight, NSUInteger modifiers,
                      int clicks)
{
  return MouseEventAtWindowPoint(window, type, WindowPointFor(x, y, editorHeight), modifiers, clicks);
}

NSEvent* WheelEventAt(NSWindow* window, int x, int y, int editorHeight, double deltaY)
{
  // GNUstep's own factory for events with deltas (macOS makes them from a CGEvent).
  return [NSEvent mouseEventWithType:NSScrollWheel
                            location:WindowPointFor(x, y, editorHeight)
                       modifierFlags:0
                           timestamp:[[NSProcessInfo processInfo] systemUptime]
                        windowNumber:[window windowNumber]
                             context:nil
                         eventNumber:0
                          clickCount:1
                            pressure:0
                        buttonNumber:0
                              deltaX:0
                              deltaY:deltaY
                              deltaZ:0];
}

NSEvent* KeyEvent(NSWindow* window, unsigned short keyCode, NSString* characters)
{
  return [NSEvent keyEventWithType:NSKeyDown
                          location:NSZeroPoint
                     modifierFlags:0
                         timestamp:[[NSProcessInfo processInfo] systemUptime]
                      windowNumber:[window windowNumber]
                           context:nil
                        characters:characters
       charactersIgnoringModifiers:characters
                         isARepeat:NO
                           keyCode:keyCode];
}

void Type(NSWindow* window, NSString* text)
{
  for (NSUInteger i = 0; i < [text length]; ++i)
  {
    NSString* c = [text substringWithRange:NSMakeRange(i, 1)];
    [window sendEvent:KeyEvent(window, [c isEqualToString:@"\r"] ? 36 : 0, c)];
  }
}

void Insert(NSWindow* window, NSString* text) { [(NSText*)[window firstResponder] insertText:text]; }

void MovePointerTo(NSPoint onScreen) { [GSCurrentServer() setMouseLocation:onScreen onScreen:0]; }

std::vector<NSRect> TooltipAreas(NSView* view)
{
  std::vector<NSRect> areas;
  Ivar ivar = class_getInstanceVariable([NSView class], "_tracking_rects");
  NSArray* rects = ivar ? *reinterpret_cast<NSArray**>(reinterpret_cast<char*>(view) + ivar_getOffset(ivar)) : nil;
  for (NSUInteger i = 0; i < [rects count]; ++i)
  {
    GSTrackingRect* r = [rects objectAtIndex:i];
    if (std::string(object_getClassName(r->owner)) == "GSToolTips")
      areas.push_back(r->rectangle);
  }
  return areas;
}

ReadBack ReadBackView(NSView* view)
{
  ReadBack out;
  const NSRect bounds = [view bounds];
  // What the window shows: GNUstep reads the window's backing store back.
  [view display];
  NSBitmapImageRep* rep = [view bitmapImageRepForCachingDisplayInRect:bounds];
  [view cacheDisplayInRect:bounds toBitmapImageRep:rep];
  out.mWidth = (int)[rep pixelsWide];
  out.mHeight = (int)[rep pixelsHigh];
  out.mPixels.resize(size_t(out.mWidth) * size_t(out.mHeight));
  const unsigned char* data = [rep bitmapData];
  const NSInteger rowBytes = [rep bytesPerRow];
  const NSInteger step = [rep bitsPerPixel] / 8;
  for (int y = 0; y < out.mHeight; ++y)
    for (int x = 0; x < out.mWidth; ++x)
    {
      const unsigned char* p = data + y * rowBytes + x * step;
      out.mPixels[size_t(y) * size_t(out.mWidth) + size_t(x)] = IColor(255, p[0], p[1], p[2]);
    }
  return out;
}

bool WritePng(const ReadBack& picture, const std::string& path)
{
  NSBitmapImageRep* rep = [[NSBitmapImageRep alloc] initWithBitmapDataPlanes:NULL
                                                                   pixelsWide:picture.mWidth
                                                                   pixelsHigh:picture.mHeight
                                                                bitsPerSample:8
                                                              samplesPerPixel:3
                                                                     hasAlpha:NO
                                                                     isPlanar:NO
                                                               colorSpaceName:NSDeviceRGBColorSpace
                                                                  bytesPerRow:picture.mWidth * 3
                                                                 bitsPerPixel:24];
  unsigned char* data = [rep bitmapData];
  for (size_t i = 0; i < picture.mPixels.size(); ++i)
  {
    data[3 * i] = (unsigned char)picture.mPixels[i].mRed;
    data[3 * i + 1] = (unsigned char)picture.mPixels[i].mGreen;
    data[3 * i + 2] = (unsigned char)picture.mPixels[i].mBlue;
  }
  NSData* png = [rep representationUsingType:NSPNGFileType properties:[NSDictionary dictionary]];
  const bool written = png && [png writeToFile:[NSString stringWithUTF8String:path.c_str()] atomically:YES];
  [rep release];
  return written;
}

@interface DelayedAction : NSObject
{
@public
  std::function<bool()> mAction;
}
- (void)fire:(NSTimer*)timer;
@end

@implementation DelayedAction
- (void)fire:(NSTimer*)timer
{
  // The timer holds the only reference; invalidating lets it go.
  if (mAction())
    [timer invalidate];
}
@end

void WhenReady(double delay, std::function<bool()> action)
{
  DelayedAction* target = [[DelayedAction alloc] init];
  target->mAction = std::move(action);
  NSTimer* timer = [NSTimer timerWithTimeInterval:0.05 target:target selector:@selector(fire:) userInfo:nil repeats:YES];
  [timer setFireDate:[NSDate dateWithTimeIntervalSinceNow:delay]];
  [target release];
  for (NSString* mode : {NSDefaultRunLoopMode, NSEventTrackingRunLoopMode, NSModalPanelRunLoopMode})
    [[NSRunLoop currentRunLoop] addTimer:timer forMode:mode];
}

namespace
{
NSMenuView* FindMenuView(NSView* view)
{
  if ([view isKindOfClass:[NSMenuView class]])
    return (NSMenuView*)view;
  NSArray* subviews = [view subviews];
  for (NSUInteger i = 0; i < [subviews count]; ++i)
    if (NSMenuView* found = FindMenuView([subviews objectAtIndex:i]))
      return found;
  return nil;
}
} // namespace

NSMenuView* ShownMenuView()
{
  NSArray* windows = [NSApp windows];
  for (NSUInteger i = 0; i < [windows count]; ++i)
  {
    NSWindow* w = [windows objectAtIndex:i];
    NSMenuView* view = [w isVisible] ? FindMenuView([w contentView]) : nil;
    if (view && [view menu] != [NSApp mainMenu] && [[view menu] numberOfItems] > 0)
      return view;
  }
  return nil;
}

void ReleaseMouseOverMenuItem(int index)
{
  NSMenuView* view = ShownMenuView();
  NSWindow* window = [view window];
  if (view && index >= 0)
  {
    // GNUstep's menu follows the real pointer, so the X server moves it and
    // clicks, from outside the process as a user would.
    const NSRect r = [view rectOfItemAtIndex:index];
    // Near the item's top edge: GNUstep lays separators out shorter than it reports.
    const NSPoint inWindow = [view convertPoint:NSMakePoint(NSMidX(r), [view isFlipped] ? NSMinY(r) + 3 : NSMaxY(r) - 3) toView:nil];
    const NSPoint onScreen = [window convertBaseToScreen:inWindow];
    const int screenHeight = (int)[[NSScreen mainScreen] frame].size.height;
    char command[128];
    std::snprintf(command, sizeof command, "xdotool mousemove %d %d sleep 0.2 mousemove_relative 1 0 sleep 0.2 click 1 &", (int)onScreen.x,
                  screenHeight - (int)onScreen.y);
    if (std::system(command) != 0)
      fprintf(stderr, "cannot run xdotool\n");
    return;
  }
  // A release away from the menu closes it without a choice.
  NSEvent* up = MouseEventAtWindowPoint(window, NSLeftMouseUp, NSMakePoint(-50, -50), 0, 1);
  [NSApp postEvent:up atStart:NO];
}
