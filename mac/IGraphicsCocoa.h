#pragma once
// The editor's Cocoa view and the borderless child window over Carbon host
// windows. Objective-C++ only.
#import <AppKit/AppKit.h>

#include "graphics/IGraphicsTypes.h"

class IControl;
class IGraphicsMac;
class IParam;
class IPopupMenu;

// Editor rectangle (top-left origin) to the view's bottom-left coordinates.
NSRect ToCocoaRect(int editorHeight, const IRECT& r);
// The area Cocoa asks drawRect: for, back to editor coordinates.
IRECT FromCocoaRect(int editorHeight, NSRect r);
// A point in view coordinates to the editor's, as the mouse handlers take it.
void CocoaPointToEditor(int editorHeight, NSPoint p, int* x, int* y);
// The key code of the editor for a key event's key code and its one
// character, -1 when the editor has none.
int CocoaKeyToIKey(unsigned short keyCode, unichar character);

@interface IGraphicsCocoa_vTarvikHalvane_vst3 : NSView
{
@public
  NSTimer* mTimer;
  NSTextField* mTextFieldView;
  IControl* mEdControl;
  IParam* mEdParam;
  int mPrevX;
  int mPrevY;
  IGraphicsMac* mGraphics;
}
- (id)init;
- (id)initWithIGraphics:(IGraphicsMac*)pGraphics;
- (BOOL)isOpaque;
- (BOOL)acceptsFirstResponder;
- (BOOL)acceptsFirstMouse:(NSEvent*)pEvent;
- (void)viewDidMoveToWindow;
- (void)drawRect:(NSRect)rect;
- (void)onTimer:(NSTimer*)pTimer;
- (void)getMouseXY:(NSEvent*)pEvent x:(int*)pX y:(int*)pY;
- (void)mouseDown:(NSEvent*)pEvent;
- (void)mouseUp:(NSEvent*)pEvent;
- (void)mouseDragged:(NSEvent*)pEvent;
- (void)rightMouseDown:(NSEvent*)pEvent;
- (void)rightMouseUp:(NSEvent*)pEvent;
- (void)rightMouseDragged:(NSEvent*)pEvent;
- (void)mouseMoved:(NSEvent*)pEvent;
- (void)keyDown:(NSEvent*)pEvent;
- (void)scrollWheel:(NSEvent*)pEvent;
- (void)killTimer;
- (void)removeFromSuperview;
- (NSString*)view:(NSView*)view stringForToolTip:(NSToolTipTag)tag point:(NSPoint)point userData:(void*)data;
- (void)registerToolTip:(IRECT*)pRECT;
@end

// Menus and text entry (IGraphicsCocoaMenus.h).
@interface IGraphicsCocoa_vTarvikHalvane_vst3 (MenusAndText)
- (IPopupMenu*)createIPopupMenu:(IPopupMenu*)pMenu :(NSRect)rect;
- (void)createTextEntry:(IControl*)pControl :(IParam*)pParam :(IText*)pText :(const char*)pString :(NSRect)areaRect;
- (void)controlTextDidEndEditing:(NSNotification*)aNotification;
- (void)controlTextDidChange:(NSNotification*)aNotification;
- (void)endUserInput;
@end

@interface CustomCocoaWindow_vTarvikHalvane_vst3 : NSWindow
- (BOOL)canBecomeKeyWindow;
@end
