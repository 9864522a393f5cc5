#include "mac/IGraphicsCocoaMenus.h"

#include <cstdio>

#include "graphics/IControl.h"
#include "graphics/IPopupMenu.h"
#include "mac/GNUstepQuirks.h"
#include "mac/IGraphicsCocoa.h"
#include "mac/IGraphicsMac.h"
#include "plug/IParam.h"

NSString* NumberedMenuTitle(const char* label, int numbering, int index)
{
  NSMutableString* title = [NSMutableString stringWithCString:label ? label : "" encoding:NSUTF8StringEncoding];
  const char* format = nullptr;
  switch (numbering)
  {
  case kNumberPlain:
    format = "%1d: ";
    break;
  case kNumberTwoDigits:
    format = "%02d: ";
    break;
  case kNumberThreeDigits:
    format = "%03d: ";
    break;
  default:
    break;
  }
  if (format)
  {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, format, index + 1);
    [title insertString:[NSString stringWithUTF8String:prefix] atIndex:0];
  }
  return title;
}

@implementation IGraphicsMenuRcvr_vTarvikHalvane_vst3
- (NSMenuItem*)MenuItem
{
  return nsMenuItem;
}

- (void)OnMenuSelection:(id)sender
{
  nsMenuItem = sender;
}
@end

@implementation IGraphicsNSMenu_vTarvikHalvane_vst3
- (id)initWithIPopupMenuAndReciever:(IPopupMenu*)pMenu :(NSView*)pView
{
  self = [super initWithTitle:@""];
  if (!self)
    return nil;
  [self setAutoenablesItems:NO];
  for (int i = 0; i < pMenu->ItemCount(); ++i)
  {
    IPopupMenuItem* entry = pMenu->ItemAt(i);
    NSString* title = NumberedMenuTitle(entry->mLabel.c_str(), pMenu->mNumbering, i);
    if (entry->mChildMenu)
    {
      NSMenuItem* item = [self addItemWithTitle:title action:NULL keyEquivalent:@""];
      IGraphicsNSMenu_vTarvikHalvane_vst3* sub =
          [[IGraphicsNSMenu_vTarvikHalvane_vst3 alloc] initWithIPopupMenuAndReciever:(entry->mChildMenu) :(pView)];
      [self setSubmenu:sub forItem:item];
      [sub release];
    }
    else if (entry->mItemFlags & kItemDivider)
    {
      [self addItem:[NSMenuItem separatorItem]];
    }
    else
    {
      NSMenuItem* item = [self addItemWithTitle:title action:@selector(OnMenuSelection:) keyEquivalent:@""];
      AimMenuItemAt(item, pView);
      if (entry->mItemFlags & kItemHeading)
        [item setIndentationLevel:1];
      [item setState:(entry->mItemFlags & kItemTicked) ? NSOnState : NSOffState];
      [item setEnabled:(entry->mItemFlags & kItemGrayed) ? NO : YES];
    }
  }
  mIPopupMenu = pMenu;
  return self;
}

- (IPopupMenu*)AssociatedIPopupMenu
{
  return mIPopupMenu;
}
@end

@implementation CocoaFormatter_vTarvikHalvane_vst3
- (void)dealloc
{
  [filterCharacterSet release];
  [super dealloc];
}

- (BOOL)isPartialStringValid:(NSString*)partialString
            newEditingString:(NSString**)newString
            errorDescription:(NSString**)error
{
  if (filterCharacterSet)
  {
    const NSUInteger n = [partialString length];
    for (NSUInteger i = 0; i < n; ++i)
      if (![filterCharacterSet characterIsMember:[partialString characterAtIndex:i]])
        return NO;
  }
  if (maxLength && (int)[partialString length] > maxLength)
    return NO;
  if (maxValue && [partialString intValue] > maxValue)
    return NO;
  return YES;
}

- (void)setAcceptableCharacterSet:(NSCharacterSet*)inCharacterSet
{
  [inCharacterSet retain];
  [filterCharacterSet release];
  filterCharacterSet = inCharacterSet;
}

- (void)setMaximumLength:(int)inLength
{
  maxLength = inLength;
}

- (void)setMaximumValue:(int)inValue
{
  maxValue = inValue;
}

- (NSString*)stringForObjectValue:(id)anObject
{
  return [anObject isKindOfClass:[NSString class]] ? anObject : nil;
}

- (BOOL)getObjectValue:(id*)anObject forString:(NSString*)string errorDescription:(NSString**)error
{
  if (anObject && string)
    *anObject = [NSString stringWithString:string];
  return YES;
}
@end

@implementation IGraphicsCocoa_vTarvikHalvane_vst3 (MenusAndText)

- (IPopupMenu*)createIPopupMenu:(IPopupMenu*)pMenu :(NSRect)rect
{
  // main thread; modal until the menu closes, the timer still redrawing
  IGraphicsMenuRcvr_vTarvikHalvane_vst3* receiver =
      [[[IGraphicsMenuRcvr_vTarvikHalvane_vst3 alloc] initWithFrame:rect] autorelease];
  IGraphicsNSMenu_vTarvikHalvane_vst3* menu =
      [[[IGraphicsNSMenu_vTarvikHalvane_vst3 alloc] initWithIPopupMenuAndReciever:(pMenu) :(receiver)] autorelease];

  NSPoint point = [self convertPointToBase:NSMakePoint(rect.origin.x, rect.origin.y - 4)];
  NSScreen* screen = [[self window] screen];
  const float scale = [screen respondsToSelector:@selector(backingScaleFactor)] ? (float)[screen backingScaleFactor] : 1.0f;
  point.x /= scale;
  point.y /= scale;

  NSEvent* event = [NSEvent otherEventWithType:NSApplicationDefined
                                      location:point
                                 modifierFlags:15
                                     timestamp:0
                                  windowNumber:[[self window] windowNumber]
                                       context:[NSGraphicsContext currentContext]
                                       subtype:0
                                         data1:0
                                         data2:0];
  [NSMenu popUpContextMenu:menu withEvent:event forView:receiver];

  NSMenuItem* chosen = [receiver MenuItem];
  IGraphicsNSMenu_vTarvikHalvane_vst3* holder = (IGraphicsNSMenu_vTarvikHalvane_vst3*)[chosen menu];
  IPopupMenu* model = holder ? [holder AssociatedIPopupMenu] : nullptr;
  const NSInteger index = holder ? [holder indexOfItem:chosen] : -1;
  if (!model || index < 0)
    return nullptr;
  model->mChosenIndex = (int)index;
  return model;
}

- (void)createTextEntry:(IControl*)pControl :(IParam*)pParam :(IText*)pText :(const char*)pString :(NSRect)areaRect
{
  if (!pControl || mTextFieldView)
    return;
  mTextFieldView = [[NSTextField alloc] initWithFrame:areaRect];
  [mTextFieldView setFont:FontWithFace(pText->mFace, (int)(pText->mPointSize * 0.9))];
  switch (pText->mJustify)
  {
  case kJustifyLeft:
    [mTextFieldView setAlignment:NSLeftTextAlignment];
    break;
  case kJustifyCentre:
    [mTextFieldView setAlignment:NSCenterTextAlignment];
    break;
  case kJustifyRight:
    [mTextFieldView setAlignment:NSRightTextAlignment];
    break;
  default:
    break;
  }
  if (pParam)
  {
    NSMutableCharacterSet* set = [[NSMutableCharacterSet alloc] init];
    switch (pParam->Kind())
    {
    case kParamKindSwitch:
    case kParamKindInteger:
    case kParamKindChoice:
      [set addCharactersInString:@"0123456789-+"];
      break;
    case kParamKindContinuous:
      [set addCharactersInString:@"0123456789.-+"];
      break;
    default:
      break;
    }
    CocoaFormatter_vTarvikHalvane_vst3* formatter = [[[CocoaFormatter_vTarvikHalvane_vst3 alloc] init] autorelease];
    [mTextFieldView setFormatter:formatter];
    [formatter setAcceptableCharacterSet:set];
    [formatter setMaximumLength:pControl->mEntryMaxChars];
    [set release];
  }
  [[mTextFieldView cell] setLineBreakMode:NSLineBreakByTruncatingTail];
  [mTextFieldView setAllowsEditingTextAttributes:NO];
  const IColor& fore = pText->mEntryFore;
  const IColor& back = pText->mEntryBack;
  [mTextFieldView setTextColor:[NSColor colorWithCalibratedRed:fore.mRed / 255.0
                                                         green:fore.mGreen / 255.0
                                                          blue:fore.mBlue / 255.0
                                                         alpha:fore.mAlpha / 255.0]];
  [mTextFieldView setBackgroundColor:[NSColor colorWithCalibratedRed:back.mRed / 255.0
                                                               green:back.mGreen / 255.0
                                                                blue:back.mBlue / 255.0
                                                               alpha:back.mAlpha / 255.0]];
  [mTextFieldView setStringValue:[NSString stringWithUTF8String:pString ? pString : ""]];
  [mTextFieldView setBordered:NO];
  [mTextFieldView setFocusRingType:NSFocusRingTypeNone];
  [mTextFieldView setDelegate:(id)self];
  [self addSubview:mTextFieldView];
  NSWindow* window = [self window];
  [window makeKeyAndOrderFront:nil];
  [window makeFirstResponder:mTextFieldView];
  mEdParam = pParam;
  mEdControl = pControl;
}

- (void)controlTextDidEndEditing:(NSNotification*)aNotification
{
  if (!mTextFieldView)
    return;
  const char* text = [[mTextFieldView stringValue] UTF8String];
  if (mGraphics && mEdParam)
    mGraphics->CommitEnteredText(mEdControl, mEdParam, text);
  else if (mEdControl)
    mEdControl->AcceptEnteredText(text);
  [self endUserInput];
  [self setNeedsDisplay:YES];
}

- (void)controlTextDidChange:(NSNotification*)aNotification
{
  if (mTextFieldView)
    KeepAcceptedText(mTextFieldView);
}

- (void)endUserInput
{
  if (!mTextFieldView)
    return;
  NSTextField* field = mTextFieldView;
  mTextFieldView = nil;
  [field setDelegate:nil];
  [field removeFromSuperview];
  // Ending may come from inside the field's own end-of-editing call.
  [field autorelease];
  [[self window] makeFirstResponder:self];
  mEdControl = nullptr;
  mEdParam = nullptr;
}

@end
