#pragma once
// Popup menus built from IPopupMenu, and the input filter of the text
// field. Objective-C++ only.
#import <AppKit/AppKit.h>

class IPopupMenu;

// Takes the item chosen in a menu shown for it.
@interface IGraphicsMenuRcvr_vTarvikHalvane_vst3 : NSView
{
  NSMenuItem* nsMenuItem;
}
- (void)OnMenuSelection:(id)sender;
- (NSMenuItem*)MenuItem;
@end

// One NSMenu item per model entry, separators included, so indices agree.
@interface IGraphicsNSMenu_vTarvikHalvane_vst3 : NSMenu
{
  IPopupMenu* mIPopupMenu;
}
- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)pMenu :(NSView*)pView;
- (IPopupMenu*)AssociatedIPopupMenu;
@end

// Refuses an edit whose text leaves the character set or exceeds the
// length or value (each only when set).
@interface CocoaFormatter_vTarvikHalvane_vst3 : NSFormatter
{
  NSCharacterSet* filterCharacterSet;
  int maxLength;
  int maxValue;
}
- (void)setAcceptableCharacterSet:(NSCharacterSet*)inCharacterSet;
- (void)setMaximumLength:(int)inLength;
- (void)setMaximumValue:(int)inValue;
@end

// The menu title of entry index under a numbering style, "001: Label".
NSString* NumberedMenuTitle(const char* label, int numbering, int index);
