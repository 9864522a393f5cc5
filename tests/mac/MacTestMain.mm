// The macOS suites run as a Cocoa application on the display the runner
// started: the application is made and launched before any test, and the
// plug-in bundle is opened as a host opens it, so the editor finds its
// images by the bundle identifier.
#import <AppKit/AppKit.h>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  [NSApplication sharedApplication];
  [NSApp finishLaunching];
  if (![NSBundle bundleWithPath:@HALVANE_MAC_BUNDLE])
  {
    fprintf(stderr, "no bundle at %s\n", HALVANE_MAC_BUNDLE);
    return 1;
  }
  const int result = RUN_ALL_TESTS();
  [pool release];
  return result;
}
