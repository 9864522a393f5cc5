#include "mac/IGraphicsMac.h"

#import <AppKit/AppKit.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "mac/GNUstepQuirks.h"
#include "mac/IGraphicsCocoa.h"
#include "plug/OSVersion.h"
#include "sdk/carbon/Carbon.h"
#include "sdk/cf/CFUserNotification.h"
#include "sdk/cg/CoreGraphics.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Png.h"

namespace
{
NSString* MakeNSString(const char* text) { return [NSString stringWithCString:text ? text : "" encoding:NSUTF8StringEncoding]; }

void SetFromNSString(std::string* out, NSString* s)
{
  const char* utf8 = s ? [s UTF8String] : nullptr;
  if (utf8)
    *out = utf8;
}

NSBundle* PluginBundle(const std::string& bundleId) { return [NSBundle bundleWithIdentifier:MakeNSString(bundleId.c_str())]; }

bool FirstSearchPath(std::string* out, NSSearchPathDirectory dir, NSSearchPathDomainMask domain)
{
  NSArray* paths = NSSearchPathForDirectoriesInDomains(dir, domain, YES);
  if (![paths count])
    return false;
  SetFromNSString(out, [[paths objectAtIndex:0] stringByExpandingTildeInPath]);
  return true;
}
} // namespace

int GetUserOSVersion() { return OSVersionCode(); }

bool DoubleScreenImage(IScreenImage* image, std::vector<unsigned char>* buffer)
{
  const int w = image->mWidth;
  const int h = image->mHeight;
  const int s2 = (2 * w + 3) & ~3;
  const size_t need = size_t(h) * size_t(s2) * 8 + 32;
  if (buffer->size() < need)
  {
    // Grows in steps of 4096 bytes and never shrinks between repaints.
    try
    {
      buffer->resize((need + 4095) & ~size_t(4095));
    }
    catch (const std::bad_alloc&)
    {
      return false;
    }
  }
  const uintptr_t base = reinterpret_cast<uintptr_t>(buffer->data());
  auto* out = reinterpret_cast<LICE_pixel*>((base + 31) & ~uintptr_t(31));
  for (int y = 0; y < h; ++y)
  {
    const LICE_pixel* in = image->mPixels + size_t(y) * size_t(image->mRowSpan);
    LICE_pixel* row0 = out + size_t(2 * y) * size_t(s2);
    LICE_pixel* row1 = row0 + s2;
    for (int x = 0; x < w; ++x)
    {
      const LICE_pixel p = in[x];
      row0[2 * x] = row0[2 * x + 1] = p;
      row1[2 * x] = row1[2 * x + 1] = p;
    }
  }
  image->mPixels = out;
  image->mWidth = 2 * w;
  image->mHeight = 2 * h;
  image->mRowSpan = s2;
  return true;
}

LICE_IBitmap* LoadBundlePng(const char* bundleId, const char* fileName)
{
  if (!fileName)
    return nullptr;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const char* dot = std::strrchr(fileName, '.');
  const char* ext = dot ? dot + 1 : fileName;
  LICE_IBitmap* bitmap = nullptr;
  if (strcasecmp(ext, "png") == 0)
  {
    NSBundle* bundle = [NSBundle bundleWithIdentifier:MakeNSString(bundleId)];
    NSString* name = [[MakeNSString(fileName) lastPathComponent] stringByDeletingPathExtension];
    NSString* path = bundle && name ? [bundle pathForResource:name ofType:@"png"] : nil;
    const char* cpath = path ? [path UTF8String] : nullptr;
    if (cpath && cpath[0])
      bitmap = LICE_LoadPNG(cpath);
  }
  [pool release];
  return bitmap;
}

IGraphicsMac::IGraphicsMac(IFxBase* plug, int width, int height, int fps) : IGraphics(plug, width, height, fps)
{
  NSApplicationLoad();
}

IGraphicsMac::~IGraphicsMac()
{
  ClosePlugWindow();
  if (mDeviceColors)
    CGColorSpaceRelease(mDeviceColors);
}

bool IGraphicsMac::PaintToScreen(IRECT*)
{
  // main thread, from drawRect:
  if (!mCocoaView)
    return false;
  CGContextRef context = CurrentCanvasContext();
  if (!context)
    return false;
  if (!mDeviceColors)
  {
    if (GetUserOSVersion() >= 0x1070)
      mDeviceColors = CGDisplayCopyColorSpace(CGMainDisplayID());
    if (!mDeviceColors)
      mDeviceColors = CGColorSpaceCreateDeviceRGB();
  }
  IScreenImage image;
  image.mPixels = mCanvas->GetBits();
  image.mWidth = mCanvas->GetWidth();
  image.mHeight = mCanvas->GetHeight();
  image.mRowSpan = mCanvas->GetRowSpan();
  const CGSize unit = CGContextConvertSizeToDeviceSpace(context, CGSizeMake(1, 1));
  if (unit.width > 1.9)
    DoubleScreenImage(&image, &mRetinaBuffer);
  mLastScreenImage = image;

  const size_t bytes = size_t(4) * size_t(image.mRowSpan) * size_t(image.mHeight);
  CGDataProviderRef provider = CGDataProviderCreateWithData(nullptr, image.mPixels, bytes, nullptr);
  CGImageRef cgImage = CGImageCreate(size_t(image.mWidth), size_t(image.mHeight), 8, 32, size_t(4 * image.mRowSpan),
                                     mDeviceColors, kCGImageAlphaNoneSkipFirst, provider, nullptr, false,
                                     kCGRenderingIntentDefault);
  CGDataProviderRelease(provider);
  if (cgImage)
  {
    CGContextDrawImage(context, CGRectMake(0, 0, mEditorWidth, mEditorHeight), cgImage);
    CGImageRelease(cgImage);
  }
  return true;
}

bool IGraphicsMac::MeasureTextBox(IText* text, const char* str, IRECT* box)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  const bool fits = RenderText(text, str, box, true);
  [pool release];
  return fits;
}

void IGraphicsMac::DismissTextEntry()
{
  if (mCocoaView)
    [mCocoaView endUserInput];
}

void IGraphicsMac::ResizeEditor(int width, int height)
{
  if (width == mEditorWidth && height == mEditorHeight)
    return;
  IGraphics::ResizeEditor(width, height);
  if (mCocoaView)
    [mCocoaView setFrameSize:NSMakeSize(width, height)];
}

int IGraphicsMac::ShowAlert(const char* text, const char* caption, int buttons)
{
  CFStringRef defaultButton = nullptr;
  CFStringRef alternateButton = nullptr;
  CFStringRef otherButton = nullptr;
  switch (buttons)
  {
  case 1:
    alternateButton = CFSTR("Cancel");
    break;
  case 3:
    defaultButton = CFSTR("Yes");
    alternateButton = CFSTR("No");
    otherButton = CFSTR("Cancel");
    break;
  case 4:
    defaultButton = CFSTR("Yes");
    alternateButton = CFSTR("No");
    break;
  default:
    break;
  }
  CFStringRef header = CFStringCreateWithCStringNoCopy(nullptr, caption ? caption : "", kCFStringEncodingMacRoman,
                                                       kCFAllocatorNull);
  CFStringRef message = CFStringCreateWithCStringNoCopy(nullptr, text ? text : "", kCFStringEncodingMacRoman,
                                                        kCFAllocatorNull);
  CFOptionFlags response = kCFUserNotificationCancelResponse;
  CFUserNotificationDisplayAlert(0, kCFUserNotificationNoteAlertLevel, nullptr, nullptr, nullptr, header, message,
                                 defaultButton, alternateButton, otherButton, &response);
  if (header)
    CFRelease(header);
  if (message)
    CFRelease(message);
  switch (response)
  {
  case kCFUserNotificationDefaultResponse:
    return 1;
  case kCFUserNotificationAlternateResponse:
    return 7;
  case kCFUserNotificationOtherResponse:
    return 2;
  default:
    return 0;
  }
}

IPopupMenu* IGraphicsMac::ShowPopupMenu(IPopupMenu* menu, IRECT* where)
{
  // main thread
  ResetPointerTracking();
  if (!mCocoaView || !menu || !where)
    return nullptr;
  return [mCocoaView createIPopupMenu:menu :ToCocoaRect(mEditorHeight, *where)];
}

void IGraphicsMac::BeginTextEntry(IControl* control, IText* text, IRECT* where, const char* initial, IParam* param)
{
  if (!mCocoaView || !text || !where)
    return;
  [mCocoaView createTextEntry:control :param :text :initial :ToCocoaRect(mEditorHeight, *where)];
}

void IGraphicsMac::GetHostFolder(std::string* out)
{
  // As on Windows: the folder of the host's executable, with a trailing separator.
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* exe = [[NSBundle mainBundle] executablePath];
  if (exe)
  {
    SetFromNSString(out, [exe stringByDeletingLastPathComponent]);
    out->append("/");
  }
  [pool release];
}

void IGraphicsMac::GetPluginFolder(std::string* out)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSBundle* bundle = PluginBundle(mPluginBundle);
  if (bundle)
  {
    SetFromNSString(out, [[bundle bundlePath] stringByDeletingLastPathComponent]);
    out->append("/");
  }
  [pool release];
}

void IGraphicsMac::GetDesktopFolder(std::string* out)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  FirstSearchPath(out, NSDesktopDirectory, NSUserDomainMask);
  [pool release];
}

void IGraphicsMac::GetAppDataFolder(std::string* out, bool systemWide)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  FirstSearchPath(out, NSApplicationSupportDirectory, systemWide ? NSSystemDomainMask : NSUserDomainMask);
  [pool release];
}

void IGraphicsMac::GetUserContentFolder(std::string* out)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  SetFromNSString(out, NSHomeDirectory());
  out->append("/Music");
  [pool release];
}

void IGraphicsMac::ChooseFile(std::string* file, int action, std::string* folder, const char* extensions)
{
  // main thread
  if (!file)
    return;
  if (!HasOpenWindow())
  {
    file->clear();
    return;
  }
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* defaultName = MakeNSString(file->c_str());
  std::string dir = folder ? *folder : "";
  if (dir.empty())
  {
    dir = "~/Desktop";
    if (folder)
      *folder = dir;
  }
  // The panel takes a real path; "~" stays in the folder text only.
  NSString* defaultDir = [MakeNSString(dir.c_str()) stringByExpandingTildeInPath];
  file->clear();

  NSMutableArray* types = [NSMutableArray array];
  std::istringstream words(extensions ? extensions : "");
  for (std::string word; std::getline(words, word, ' ');)
    if (!word.empty())
      [types addObject:MakeNSString(word.c_str())];

  NSInteger answer = 0;
  NSSavePanel* panel = nil;
  if (action == 1)
  {
    NSSavePanel* save = [NSSavePanel savePanel];
    [save setAllowedFileTypes:types];
    [save setAllowsOtherFileTypes:NO];
    answer = [save runModalForDirectory:defaultDir file:defaultName];
    panel = save;
  }
  else
  {
    NSOpenPanel* open = [NSOpenPanel openPanel];
    [open setCanChooseFiles:YES];
    [open setCanChooseDirectories:NO];
    [open setResolvesAliases:YES];
    answer = [open runModalForDirectory:defaultDir file:defaultName types:types];
    panel = open;
  }
  if (answer == 1)
  {
    NSString* chosen = [panel filename];
    SetFromNSString(file, chosen);
    if (folder)
    {
      SetFromNSString(folder, [chosen stringByDeletingLastPathComponent]);
      folder->append("/");
    }
  }
  [pool release];
}

bool IGraphicsMac::PickColor(IColor* colour, const char* prompt)
{
  if (!colour)
    return false;
  // The picker takes a Pascal string.
  Str255 pascal = {0};
  const size_t n = prompt ? std::min<size_t>(std::strlen(prompt), 255) : 0;
  pascal[0] = static_cast<unsigned char>(n);
  if (n)
    std::memcpy(pascal + 1, prompt, n);
  RGBColor c;
  c.red = static_cast<unsigned short>((colour->mRed & 0xff) << 8);
  c.green = static_cast<unsigned short>((colour->mGreen & 0xff) << 8);
  c.blue = static_cast<unsigned short>((colour->mBlue & 0xff) << 8);
  Point where = {0, 0};
  if (!GetColor(where, pascal, &c, &c))
    return false;
  colour->mRed = c.red >> 8;
  colour->mGreen = c.green >> 8;
  colour->mBlue = c.blue >> 8;
  return true;
}

bool IGraphicsMac::OpenWebLink(const char* url, const char*, const char*, const char*)
{
  if (!url)
    return false;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* text = MakeNSString(url);
  NSURL* link = std::strstr(url, "http") ? [NSURL URLWithString:text] : [NSURL fileURLWithPath:text];
  const bool opened = link && [[NSWorkspace sharedWorkspace] openURL:link];
  [pool release];
  return opened;
}

void* IGraphicsMac::OpenPlugWindow(void* parent)
{
  // main thread
  ClosePlugWindow();
  mCocoaView = [[IGraphicsCocoa_vTarvikHalvane_vst3 alloc] initWithIGraphics:this];
  if (parent)
    [(NSView*)parent addSubview:mCocoaView];
  RebuildTooltips();
  return mCocoaView;
}

void IGraphicsMac::AttachToHostWindow(void* hostWindowRef)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  // Ours until the detach lets it go; the child goes with its close there.
  NSWindow* host = RetainWindowOverHostWindow(hostWindowRef);
  [host setCanHide:YES];
  const NSRect frame = host ? [host frame] : NSZeroRect;
  const CGFloat offset = frame.size.width > mEditorWidth ? std::floor((frame.size.width - mEditorWidth) * 0.5) : 0;
  NSRect content = NSMakeRect(frame.origin.x + offset, frame.origin.y, mEditorWidth, mEditorHeight);
  CustomCocoaWindow_vTarvikHalvane_vst3* child =
      [[CustomCocoaWindow_vTarvikHalvane_vst3 alloc] initWithContentRect:content
                                                               styleMask:0
                                                                 backing:NSBackingStoreBuffered
                                                                   defer:NO];
  [child setOpaque:YES];
  [child setCanHide:YES];
  [child setHasShadow:NO];
  [child setReleasedWhenClosed:YES];
  OpenPlugWindow([child contentView]);
  [host addChildWindow:child ordered:NSWindowAbove];
  [host orderFront:nil];
  [host display];
  [child performSelector:@selector(orderFront:) withObject:nil afterDelay:0.05];
  mHostWindow = host;
  [pool release];
}

void IGraphicsMac::DetachFromHostWindow()
{
  // Nothing was attached: nothing to undo.
  if (!mHostWindow)
    return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSWindow* host = mHostWindow;
  mHostWindow = nullptr;
  NSArray* children = [host childWindows];
  NSWindow* child = [children count] ? [children objectAtIndex:0] : nil;
  ClosePlugWindow();
  // A detach right after the attach comes before the child's delayed
  // ordering front, which would show it again once closed.
  if (child)
    [NSObject cancelPreviousPerformRequestsWithTarget:child selector:@selector(orderFront:) object:nil];
  [child orderOut:nil];
  [host orderOut:nil];
  // The host's list of children (and the array above) hold the child while
  // its close releases it; taking it out of the list then lets it go.
  [child close];
  if (child)
    [host removeChildWindow:child];
  // Closing the window made over the host's would close the host's own.
  [host release];
  [pool release];
}

void IGraphicsMac::ClosePlugWindow()
{
  // main thread; the view's own removeFromSuperview comes back here once
  if (!mCocoaView)
    return;
  IGraphicsCocoa_vTarvikHalvane_vst3* view = mCocoaView;
  RemoveAllToolTips(view, NControls());
  [view killTimer];
  mCocoaView = nullptr;
  if (view->mGraphics)
  {
    view->mGraphics = nullptr;
    [view removeFromSuperview];
  }
  [view release];
}

bool IGraphicsMac::ReadClipboardText(std::string* out)
{
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  NSString* text = [[NSPasteboard generalPasteboard] stringForType:NSStringPboardType];
  out->clear();
  if (text)
    SetFromNSString(out, text);
  [pool release];
  return text != nil;
}

void IGraphicsMac::HidePointer()
{
  if (!mPointerHidden)
  {
    if (CGDisplayHideCursor(CGMainDisplayID()) == kCGErrorSuccess)
      mPointerHidden = true;
    const NSPoint p = [NSEvent mouseLocation];
    mSavedPointerX = (int)p.x;
    mSavedPointerY = (int)(CGDisplayPixelsHigh(CGMainDisplayID()) - p.y);
  }
}

void IGraphicsMac::RestorePointer()
{
  if (mPointerHidden)
  {
    CGDisplayMoveCursorToPoint(CGMainDisplayID(), CGPointMake(mSavedPointerX, mSavedPointerY));
    if (CGDisplayShowCursor(CGMainDisplayID()) == kCGErrorSuccess)
      mPointerHidden = false;
  }
}

void IGraphicsMac::RebuildTooltips()
{
  if (!mCocoaView || !mTooltipsOn)
    return;
  NSAutoreleasePool* pool = [[NSAutoreleasePool alloc] init];
  RemoveAllToolTips(mCocoaView, NControls());
  for (IControl* control : mControlList)
  {
    IRECT* r = &control->mHitBounds;
    if (control->mHintText && !control->IsHidden() && !(r->mLeft == 0 && r->mTop == 0 && r->mRight == 0 && r->mBottom == 0))
      [mCocoaView registerToolTip:r];
  }
  [pool release];
}

void IGraphicsMac::ForgetTooltips()
{
  // main thread; the areas are those of the controls about to go
  if (mCocoaView)
    RemoveAllToolTips(mCocoaView, NControls());
}

LICE_IBitmap* IGraphicsMac::LoadPlatformImage(int, const char* fileName)
{
  return LoadBundlePng(mPluginBundle.c_str(), fileName);
}
