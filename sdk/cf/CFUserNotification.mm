#include "sdk/cf/CFUserNotification.h"

#import <AppKit/AppKit.h>

#include <map>
#include <mutex>
#include <string>

const CFAllocatorRef kCFAllocatorNull = reinterpret_cast<CFAllocatorRef>(1);

namespace
{
NSString* AsNS(CFStringRef s) { return (NSString*)s; }
}

CFStringRef CFStringMakeConstant(const char* text)
{
  static std::mutex lock;
  static std::map<std::string, NSString*> strings;
  std::lock_guard<std::mutex> hold(lock);
  NSString*& s = strings[text ? text : ""];
  if (!s)
    s = [[NSString alloc] initWithUTF8String:text ? text : ""];
  return (CFStringRef)s;
}

CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef, const char* text, CFStringEncoding encoding,
                                            CFAllocatorRef)
{
  if (!text)
    return nullptr;
  // GNUstep may copy where a Mac would not; the result is the same text.
  const NSStringEncoding ns = encoding == kCFStringEncodingUTF8 ? NSUTF8StringEncoding : NSMacOSRomanStringEncoding;
  return (CFStringRef)[[NSString alloc] initWithCString:text encoding:ns];
}

void CFRelease(const void* object) { [(id)object release]; }

SInt32 CFUserNotificationDisplayAlert(CFTimeInterval, CFOptionFlags, CFURLRef, CFURLRef, CFURLRef,
                                      CFStringRef alertHeader, CFStringRef alertMessage,
                                      CFStringRef defaultButtonTitle, CFStringRef alternateButtonTitle,
                                      CFStringRef otherButtonTitle, CFOptionFlags* responseFlags)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSAlert* alert = [[[NSAlert alloc] init] autorelease];
  [alert setMessageText:alertHeader ? AsNS(alertHeader) : @""];
  [alert setInformativeText:alertMessage ? AsNS(alertMessage) : @""];
  [alert addButtonWithTitle:defaultButtonTitle ? AsNS(defaultButtonTitle) : @"OK"];
  if (alternateButtonTitle)
    [alert addButtonWithTitle:AsNS(alternateButtonTitle)];
  if (otherButtonTitle)
    [alert addButtonWithTitle:AsNS(otherButtonTitle)];
  const NSInteger answer = [alert runModal];
  CFOptionFlags response = kCFUserNotificationCancelResponse;
  if (answer == NSAlertFirstButtonReturn)
    response = kCFUserNotificationDefaultResponse;
  else if (answer == NSAlertSecondButtonReturn)
    response = kCFUserNotificationAlternateResponse;
  else if (answer == NSAlertThirdButtonReturn)
    response = kCFUserNotificationOtherResponse;
  if (responseFlags)
    *responseFlags = response;
  [pool release];
  return 0;
}
