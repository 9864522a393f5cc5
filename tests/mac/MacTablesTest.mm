// The macOS host's rules as tables: coordinate conversions, the pixel
// doubling, bundle image names, the key map, menu titles and the formatter.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "graphics/IPopupMenu.h"
#include "mac/IGraphicsCocoa.h"
#include "mac/IGraphicsCocoaMenus.h"
#include "mac/IGraphicsMac.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "tests/mac/MacTestSupport.h"

namespace
{
constexpr int H = 465;
}

TEST(CocoaCoordinates, RectanglesAndPointsConvertBothWays)
{
  struct Case
  {
    IRECT mEditor;
    NSRect mCocoa;
  };
  const Case cases[] = {
      {{10, 20, 30, 40}, NSMakeRect(10, 424, 21, 21)},
      {{0, 0, 630, 465}, NSMakeRect(0, -1, 631, 466)},
      {{171, 102, 441, 128}, NSMakeRect(171, 336, 271, 27)},
  };
  for (const Case& c : cases)
  {
    const NSRect r = ToCocoaRect(H, c.mEditor);
    EXPECT_TRUE(NSEqualRects(r, c.mCocoa)) << c.mEditor.mLeft;
    // Drawing exactly the requested area redraws one more row and column.
    const IRECT back = FromCocoaRect(H, r);
    EXPECT_EQ(back, IRECT(c.mEditor.mLeft, c.mEditor.mTop, c.mEditor.mRight + 1, c.mEditor.mBottom + 1));
  }

  struct PointCase
  {
    NSPoint mView;
    int mX, mY;
  };
  const PointCase points[] = {
      {NSMakePoint(0, H - 1), -2, -2},
      {NSMakePoint(2, H - 3), 0, 0},
      {NSMakePoint(2.9, H - 3 + 0.9), 0, 0},
      {NSMakePoint(632, 0), 630, H - 3},
  };
  for (const PointCase& p : points)
  {
    int x = 99, y = 99;
    CocoaPointToEditor(H, p.mView, &x, &y);
    EXPECT_EQ(x, p.mX);
    EXPECT_EQ(y, p.mY);
  }
}

TEST(RetinaDoubling, RowsSpanWholeGroupsOfFourFromAnAlignedStart)
{
  struct Case
  {
    int mWidth, mHeight, mSpan;
  };
  for (const Case& c : {Case{630, 3, 1260}, Case{631, 2, 1264}, Case{1, 1, 4}, Case{3, 2, 8}})
  {
    SCOPED_TRACE(c.mWidth);
    LICE_MemBitmap canvas(c.mWidth, c.mHeight);
    for (int y = 0; y < c.mHeight; ++y)
      for (int x = 0; x < c.mWidth; ++x)
        canvas.GetBits()[y * canvas.GetRowSpan() + x] = LICE_pixel(y * 10000 + x + 1);
    IScreenImage image{canvas.GetBits(), c.mWidth, c.mHeight, canvas.GetRowSpan()};
    std::vector<unsigned char> buffer;
    ASSERT_TRUE(DoubleScreenImage(&image, &buffer));
    EXPECT_EQ(image.mRowSpan, c.mSpan);
    EXPECT_EQ(image.mWidth, 2 * c.mWidth);
    EXPECT_EQ(image.mHeight, 2 * c.mHeight);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.mPixels) % 32, 0u);
    EXPECT_GE(buffer.size(), size_t(c.mHeight) * size_t(c.mSpan) * 8 + 32);
    int wrong = 0;
    for (int y = 0; y < 2 * c.mHeight; ++y)
      for (int x = 0; x < 2 * c.mWidth; ++x)
        wrong += image.mPixels[y * image.mRowSpan + x] != LICE_pixel((y / 2) * 10000 + x / 2 + 1);
    EXPECT_EQ(wrong, 0);

    // A buffer that is big enough is kept between repaints.
    const unsigned char* before = buffer.data();
    IScreenImage again{canvas.GetBits(), c.mWidth, c.mHeight, canvas.GetRowSpan()};
    ASSERT_TRUE(DoubleScreenImage(&again, &buffer));
    EXPECT_EQ(buffer.data(), before);
  }
}

namespace
{
// A bundle of our own whose resources show which names are taken as PNGs.
NSString* MakeFixtureBundle()
{
  NSString* root = [NSTemporaryDirectory() stringByAppendingPathComponent:@"halvane-fixture.bundle"];
  NSString* resources = [root stringByAppendingPathComponent:@"Resources"];
  [[NSFileManager defaultManager] createDirectoryAtPath:resources withIntermediateDirectories:YES attributes:nil error:NULL];
  NSDictionary* info = [NSDictionary dictionaryWithObject:@"com.Tarvik.test.fixture" forKey:@"CFBundleIdentifier"];
  [info writeToFile:[resources stringByAppendingPathComponent:@"Info-gnustep.plist"] atomically:YES];
  ReadBack pixel;
  pixel.mWidth = 3;
  pixel.mHeight = 2;
  pixel.mPixels.assign(6, IColor(255, 10, 20, 30));
  for (NSString* name : {@"png", @"PnG", @"knob", @"noext"})
    WritePng(pixel, [[resources stringByAppendingPathComponent:[name stringByAppendingString:@".png"]] UTF8String]);
  [@"not a png" writeToFile:[resources stringByAppendingPathComponent:@"broken.png"] atomically:YES
                   encoding:NSUTF8StringEncoding error:NULL];
  return root;
}
} // namespace

TEST(BundlePng, TakesPngNamesByTheirLastComponent)
{
  ASSERT_NE([NSBundle bundleWithPath:MakeFixtureBundle()], nil);
  struct Case
  {
    const char* mBundle;
    const char* mName;
    bool mLoads;
  };
  const Case cases[] = {
      {"com.Tarvik.test.fixture", "knob.png", true},
      {"com.Tarvik.test.fixture", "resources/img/knob.png", true},
      {"com.Tarvik.test.fixture", "knob.PNG", true},
      {"com.Tarvik.test.fixture", "png", true},
      {"com.Tarvik.test.fixture", "PnG", true},
      {"com.Tarvik.test.fixture", "noext", false},
      {"com.Tarvik.test.fixture", "knob.jpg", false},
      {"com.Tarvik.test.fixture", "knob.png.bak", false},
      {"com.Tarvik.test.fixture", "broken.png", false},
      {"com.Tarvik.test.fixture", "missing.png", false},
      {"com.Tarvik.test.fixture", nullptr, false},
      {"com.Tarvik.nobody", "knob.png", false},
      {"", "knob.png", false},
      {"com.Tarvik.vst3.TarvikHalvane", "resources/img/vardole/black-knob-vardole.png", true},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName ? c.mName : "(null)");
    LICE_IBitmap* bitmap = LoadBundlePng(c.mBundle, c.mName);
    EXPECT_EQ(bitmap != nullptr, c.mLoads);
    delete bitmap;
  }
  LICE_IBitmap* knob = LoadBundlePng("com.Tarvik.test.fixture", "knob.png");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetWidth(), 3);
  EXPECT_EQ(UnpackColor(knob->GetBits()[0]), IColor(255, 10, 20, 30));
  delete knob;
}

TEST(CocoaKeys, KeyCodesFirstThenTheCharacter)
{
  struct Case
  {
    unsigned short mCode;
    unichar mChar;
    int mKey;
  };
  const Case cases[] = {
      {123, 'q', kKeyLeft},       {124, 0, kKeyRight},       {125, 0, kKeyDown},     {126, 0, kKeyUp},
      {49, ' ', kKeySpace},       {0, 'a', kKeyLetterA},     {0, 'A', kKeyLetterA},  {6, 'z', kKeyLetterZ},
      {0, 'Z', kKeyLetterZ},      {29, '0', kKeyDigit0},     {25, '9', kKeyDigit9},  {0, 0x00E9, -1},
      {36, '\r', -1},             {0, '-', -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CocoaKeyToIKey(c.mCode, c.mChar), c.mKey) << c.mCode << " " << int(c.mChar);
}

TEST(CocoaMenu, OneItemPerEntryNumberedAcrossSeparators)
{
  IPopupMenu sub;
  sub.InsertItem("Inner");
  IPopupMenu menu;
  menu.InsertItem("First");
  menu.InsertSeparator();
  menu.InsertItem("Gray", -1, kItemGrayed | kItemTicked);
  menu.InsertItem("Title", -1, kItemHeading);
  menu.AppendSubmenu("More", &sub);

  struct Case
  {
    int mNumbering;
    const char* mFirst;
    const char* mThird;
  };
  const Case cases[] = {
      {kNumberNone, "First", "Gray"},
      {kNumberPlain, "1: First", "3: Gray"},
      {kNumberTwoDigits, "01: First", "03: Gray"},
      {kNumberThreeDigits, "001: First", "003: Gray"},
  };
  NSView* receiver = [[[NSView alloc] initWithFrame:NSZeroRect] autorelease];
  for (const Case& c : cases)
  {
    menu.SetNumbering(c.mNumbering);
    IGraphicsNSMenu_vTarvikHalvane_vst3* ns =
        [[[IGraphicsNSMenu_vTarvikHalvane_vst3 alloc] initWithIPopupMenuAndReciever:(&menu) :(receiver)] autorelease];
    ASSERT_EQ([ns numberOfItems], 5);
    EXPECT_STREQ([[[ns itemAtIndex:0] title] UTF8String], c.mFirst);
    EXPECT_TRUE([[ns itemAtIndex:1] isSeparatorItem]);
    EXPECT_STREQ([[[ns itemAtIndex:2] title] UTF8String], c.mThird);
    EXPECT_EQ([ns AssociatedIPopupMenu], &menu);
  }
  IGraphicsNSMenu_vTarvikHalvane_vst3* ns =
      [[[IGraphicsNSMenu_vTarvikHalvane_vst3 alloc] initWithIPopupMenuAndReciever:(&menu) :(receiver)] autorelease];
  EXPECT_FALSE([[ns itemAtIndex:2] isEnabled]);
  EXPECT_EQ([[ns itemAtIndex:2] state], NSOnState);
  EXPECT_TRUE([[ns itemAtIndex:0] isEnabled]);
  EXPECT_EQ([[ns itemAtIndex:0] state], NSOffState);
  EXPECT_EQ([[ns itemAtIndex:3] indentationLevel], 1);
  NSMenuItem* more = [ns itemAtIndex:4];
  ASSERT_TRUE([more hasSubmenu]);
  EXPECT_EQ([(IGraphicsNSMenu_vTarvikHalvane_vst3*)[more submenu] AssociatedIPopupMenu], &sub);
  // The submenu numbers by its own style.
  EXPECT_STREQ([[[[more submenu] itemAtIndex:0] title] UTF8String], "Inner");
}

TEST(CocoaFormatter, RefusesCharactersOutsideTheSetAndTextsBeyondTheLength)
{
  struct Case
  {
    NSString* mSet; // nil: no set
    int mMaxLength;
    NSString* mText;
    bool mAccepted;
  };
  NSString* integer = @"0123456789-+";
  NSString* continuous = @"0123456789.-+";
  const Case cases[] = {
      {integer, 7, @"1234567", true},     {integer, 7, @"12345678", false}, {integer, 7, @"1.5", false},
      {integer, 7, @"-+3", true},         {continuous, 7, @"-1.5", true},   {continuous, 7, @"1e5", false},
      {continuous, 7, @"", true},         {continuous, 0, @"123456789012", true},
      {nil, 0, @"any text at all, é", true},
  };
  for (const Case& c : cases)
  {
    CocoaFormatter_vTarvikHalvane_vst3* f = [[[CocoaFormatter_vTarvikHalvane_vst3 alloc] init] autorelease];
    if (c.mSet)
      [f setAcceptableCharacterSet:[NSCharacterSet characterSetWithCharactersInString:c.mSet]];
    [f setMaximumLength:c.mMaxLength];
    NSString* replacement = nil;
    NSString* error = nil;
    EXPECT_EQ([f isPartialStringValid:c.mText newEditingString:&replacement errorDescription:&error] == YES, c.mAccepted)
        << [c.mText UTF8String];
    EXPECT_EQ(replacement, nil);
    EXPECT_EQ(error, nil);
  }
  CocoaFormatter_vTarvikHalvane_vst3* f = [[[CocoaFormatter_vTarvikHalvane_vst3 alloc] init] autorelease];
  id value = nil;
  EXPECT_TRUE([f getObjectValue:&value forString:@"12" errorDescription:NULL]);
  EXPECT_STREQ([value UTF8String], "12");
  EXPECT_EQ([f stringForObjectValue:[NSNumber numberWithInt:3]], nil);
}
