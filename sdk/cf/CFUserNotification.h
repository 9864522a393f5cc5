#pragma once
// CoreFoundation's modal alert, for a build on GNUstep, which has none: the
// strings the editor makes and CFUserNotificationDisplayAlert, shown as an
// NSAlert. A string here is an NSString underneath, as CFString is one on a
// Mac. Time-out, icon, sound and localisation are not covered.
#include <cstdint>

typedef const struct __CFString* CFStringRef;
typedef const struct __CFURL* CFURLRef;
typedef const struct __CFAllocator* CFAllocatorRef;
typedef double CFTimeInterval;
typedef unsigned long CFOptionFlags;
typedef uint32_t CFStringEncoding;
typedef int32_t SInt32;

inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;
extern const CFAllocatorRef kCFAllocatorNull;
enum : CFStringEncoding { kCFStringEncodingMacRoman = 0, kCFStringEncodingUTF8 = 0x08000100 };
enum : CFOptionFlags
{
  kCFUserNotificationNoteAlertLevel = 1,
  kCFUserNotificationDefaultResponse = 0,
  kCFUserNotificationAlternateResponse = 1,
  kCFUserNotificationOtherResponse = 2,
  kCFUserNotificationCancelResponse = 3
};

// A string that lives as long as the process, as CFSTR gives.
CFStringRef CFStringMakeConstant(const char* text);
#define CFSTR(text) CFStringMakeConstant(text)
// Reads the text in the encoding given; with kCFAllocatorNull as the
// deallocator the caller keeps the bytes, which must outlive the string.
CFStringRef CFStringCreateWithCStringNoCopy(CFAllocatorRef alloc, const char* text, CFStringEncoding encoding,
                                            CFAllocatorRef contentsDeallocator);
void CFRelease(const void* object);

// Blocks until a button is pressed; a null button title leaves that button
// out, except the default one, which is then "OK". The response names the
// button; the result is 0 when the alert was shown.
SInt32 CFUserNotificationDisplayAlert(CFTimeInterval timeout, CFOptionFlags flags, CFURLRef iconURL,
                                      CFURLRef soundURL, CFURLRef localizationURL, CFStringRef alertHeader,
                                      CFStringRef alertMessage, CFStringRef defaultButtonTitle,
                                      CFStringRef alternateButtonTitle, CFStringRef otherButtonTitle,
                                      CFOptionFlags* responseFlags);
