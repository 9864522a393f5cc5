#include "mac/IGraphicsCocoa.h"

#include "graphics/IControl.h"
#include "mac/GNUstepQuirks.h"
#include "mac/IGraphicsMac.h"

NSRect ToCocoaRect(int h, const IRECT& r)
{
  return NSMakeRect(r.mLeft, h - r.mBottom - 1, r.mRight - r.mLeft + 1, r.mBottom - r.mTop + 1);
}

IRECT FromCocoaRect(int h, NSRect r)
{
  const int x = (int)r.origin.x;
  const int y = (int)r.origin.y;
  const int w = (int)r.size.width;
  const int rh = (int)r.size.height;
  return IRECT(x, h - (y + rh), x + w, h - y);
}

void CocoaPointToEditor(int h, NSPoint p, int* x, int* y)
{
  *x = (int)p.x - 2;
  *y = h - (int)p.y - 3;
}

int CocoaKeyToIKey(unsigned short keyCode, unichar c)
{
  switch (keyCode)
  {
  case 123:
    return kKeyLeft;
  case 124:
    return kKeyRight;
  case 125:
    return kKeyDown;
  case 126:
    return kKeyUp;
  case 49:
    return kKeySpace;
  default:
    break;
  }
  if (c >= '0' && c <= '9')
    return kKeyDigit0 + (c - '0');
  if (c >= 'A' && c <= 'Z')
    return kKeyLetterA + (c - 'A');
  if (c >= 'a' && c <= 'z')
    return kKeyLetterA + (c - 'a');
  return -1;
}

namespace
{
IMouseKeys LeftKeys(NSEvent* event)
{
  const NSUInteger mods = [event modifierFlags];
  IMouseKeys keys;
  keys.mLeftButton = true;
  keys.mRightButton = (mods & NSCommandKeyMask) != 0;
  keys.mShift = (mods & NSShiftKeyMask) != 0;
  keys.mControl = (mods & NSControlKeyMask) != 0;
  keys.mAlt = (mods & NSAlternateKeyMask) != 0;
  return keys;
}

IMouseKeys RightKeys(NSEvent* event)
{
  const NSUInteger mods = [event modifierFlags];
  IMouseKeys keys;
  keys.mRightButton = true;
  keys.mShift = (mods & NSShiftKeyMask) != 0;
  keys.mControl = (mods & NSControlKeyMask) != 0;
  keys.mAlt = (mods & NSAlternateKeyMask) != 0;
  return keys;
}
} // namespace

@implementation IGraphicsCocoa_vTarvikHalvane_vst3

- (id)init
{
  mGraphics = nullptr;
  mTimer = nil;
  mPrevX = 0;
  mPrevY = 0;
  return self;
}

- (id)initWithIGraphics:(IGraphicsMac*)pGraphics
{
  mGraphics = pGraphics;
  self = [super initWithFrame:NSMakeRect(0, 0, pGraphics->Width(), pGraphics->Height())];
  if (!self)
    return nil;
  const double interval = 1.0 / pGraphics->FrameRate();
  mTimer = [NSTimer timerWithTimeInterval:interval target:self selector:@selector(onTimer:) userInfo:nil repeats:YES];
  AddTimerForCommonModes(mTimer);
  return self;
}

- (BOOL)isOpaque
{
  return mGraphics ? YES : NO;
}

- (BOOL)acceptsFirstResponder
{
  return YES;
}

- (BOOL)acceptsFirstMouse:(NSEvent*)pEvent
{
  return YES;
}

- (void)viewDidMoveToWindow
{
  NSWindow* window = [self window];
  if (window)
  {
    [window makeFirstResponder:self];
    [window setAcceptsMouseMovedEvents:YES];
  }
}

- (void)drawRect:(NSRect)rect
{
  if (!mGraphics)
    return;
  IRECT r = FromCocoaRect(mGraphics->Height(), rect);
  mGraphics->RedrawRegion(&r);
}

- (void)onTimer:(NSTimer*)pTimer
{
  // main thread
  if (pTimer != mTimer || !mGraphics)
    return;
  IRECT r;
  if (mGraphics->CollectDirtyRegion(&r))
    [self setNeedsDisplayInRect:ToCocoaRect(mGraphics->Height(), r)];
}

- (void)getMouseXY:(NSEvent*)pEvent x:(int*)pX y:(int*)pY
{
  if (!mGraphics)
    return;
  const NSPoint p = [self convertPoint:[pEvent locationInWindow] fromView:nil];
  CocoaPointToEditor(mGraphics->Height(), p, pX, pY);
  mPrevX = *pX;
  mPrevY = *pY;
}

- (void)mouseDown:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = LeftKeys(pEvent);
  if ([pEvent clickCount] > 1)
    mGraphics->DispatchDoubleClick(x, y, &keys);
  else
    mGraphics->DispatchPress(x, y, &keys);
}

- (void)mouseUp:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = LeftKeys(pEvent);
  mGraphics->DispatchRelease(x, y, &keys);
}

- (void)mouseDragged:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = LeftKeys(pEvent);
  if (!mTextFieldView)
    mGraphics->DispatchDrag(x, y, &keys);
}

- (void)rightMouseDown:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = RightKeys(pEvent);
  mGraphics->DispatchPress(x, y, &keys);
}

- (void)rightMouseUp:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = RightKeys(pEvent);
  mGraphics->DispatchRelease(x, y, &keys);
}

- (void)rightMouseDragged:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = RightKeys(pEvent);
  if (!mTextFieldView)
    mGraphics->DispatchDrag(x, y, &keys);
}

- (void)mouseMoved:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = LeftKeys(pEvent);
  mGraphics->DispatchHover(x, y, &keys);
}

- (void)keyDown:(NSEvent*)pEvent
{
  NSString* s = [pEvent charactersIgnoringModifiers];
  if ([s length] != 1)
    return;
  if (!mGraphics)
  {
    [[self nextResponder] keyDown:pEvent];
    return;
  }
  const int key = CocoaKeyToIKey([pEvent keyCode], [s characterAtIndex:0]);
  if (key < 0 || !mGraphics->DispatchKey(mPrevX, mPrevY, static_cast<IKeyCode>(key)))
    [[self nextResponder] keyDown:pEvent];
}

- (void)scrollWheel:(NSEvent*)pEvent
{
  if (!mGraphics)
    return;
  if (mTextFieldView)
    [self endUserInput];
  int x, y;
  [self getMouseXY:pEvent x:&x y:&y];
  IMouseKeys keys = LeftKeys(pEvent);
  mGraphics->DispatchWheel(x, y, &keys, (int)[pEvent deltaY]);
}

- (void)killTimer
{
  [mTimer invalidate];
  mTimer = nil;
}

- (void)removeFromSuperview
{
  if (IsRemovalBeforeAdding(self))
  {
    [super removeFromSuperview];
    return;
  }
  if (mTextFieldView)
    [self endUserInput];
  if (mGraphics)
  {
    IGraphicsMac* graphics = mGraphics;
    mGraphics = nullptr;
    graphics->ClosePlugWindow();
  }
  [super removeFromSuperview];
}

- (NSString*)view:(NSView*)view stringForToolTip:(NSToolTipTag)tag point:(NSPoint)point userData:(void*)data
{
  // The hover index may point past the list once controls are gone.
  if (!mGraphics)
    return @"";
  const int index = mGraphics->mHoverIndex;
  IControl* control = mGraphics->GetControl(index);
  if (index < 0 || !control || !control->mHintText)
    return @"";
  return [NSString stringWithCString:control->mHintText encoding:NSUTF8StringEncoding];
}

- (void)registerToolTip:(IRECT*)pRECT
{
  [self addToolTipRect:ToCocoaRect(mGraphics->Height(), *pRECT) owner:self userData:nil];
}

@end

@implementation CustomCocoaWindow_vTarvikHalvane_vst3
- (BOOL)canBecomeKeyWindow
{
  return YES;
}
@end
