#pragma once

#include <string>
#include <vector>

#include "graphics/IGraphics.h"

#ifdef __OBJC__
@class IGraphicsCocoa_vTarvikHalvane_vst3;
@class NSWindow;
#else
typedef struct objc_object IGraphicsCocoa_vTarvikHalvane_vst3;
typedef struct objc_object NSWindow;
#endif
typedef struct CGColorSpace* CGColorSpaceRef;

// The editor's pixels ready for the screen: the canvas itself, or its
// pixel-doubled copy on a high-resolution screen.
struct IScreenImage
{
  const LICE_pixel* mPixels = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mRowSpan = 0; // in pixels
};

// Doubles every pixel of image into four, in rows of (2w + 3) & ~3 pixels
// starting on a 32-byte boundary inside buffer, which grows when it must.
// False (image unchanged) when the buffer cannot be grown.
bool DoubleScreenImage(IScreenImage* image, std::vector<unsigned char>* buffer);

// A PNG of the bundle's resources by file name: only the last path
// component counts and its extension must be "png" in any case. Null when
// it is not a PNG name, the bundle or the resource is not found, or the file
// does not decode. The caller owns the bitmap.
LICE_IBitmap* LoadBundlePng(const char* bundleId, const char* fileName);

int GetUserOSVersion();

// The macOS back end of the editor: the Cocoa view while the editor is open,
// the screen copy, bundle images and the modal services. Main thread only.
class IGraphicsMac : public IGraphics
{
public:
  IGraphicsMac(IFxBase* plug, int width, int height, int fps = 0);
  ~IGraphicsMac() override;

  void SetBundleID(const char* bundleId) { mPluginBundle = bundleId ? bundleId : ""; }
  const char* GetBundleID() const { return mPluginBundle.c_str(); }

  bool PaintToScreen(IRECT* region) override;
  bool MeasureTextBox(IText* text, const char* str, IRECT* box) override;
  void DismissTextEntry() override;
  void ResizeEditor(int width, int height) override;
  bool HasOpenWindow() override { return mCocoaView != nullptr; }
  const char* GetBackendName() override { return "Cocoa GUI"; }
  int ShowAlert(const char* text, const char* caption, int buttons) override;
  IPopupMenu* ShowPopupMenu(IPopupMenu* menu, IRECT* where) override;
  void BeginTextEntry(IControl* control, IText* text, IRECT* where, const char* initial, IParam* param) override;
  void GetHostFolder(std::string* out) override;
  void GetPluginFolder(std::string* out) override;
  void GetDesktopFolder(std::string* out) override;
  void GetAppDataFolder(std::string* out, bool systemWide) override;
  void GetUserContentFolder(std::string* out) override;
  void ChooseFile(std::string* file, int action, std::string* folder, const char* extensions) override;
  bool PickColor(IColor* colour, const char* prompt) override;
  bool OpenWebLink(const char* url, const char* title, const char* confirm, const char* error) override;
  void* OpenPlugWindow(void* parent) override;
  void AttachToHostWindow(void* hostWindowRef) override;
  void DetachFromHostWindow() override;
  void ClosePlugWindow() override;
  void* GetPlatformView() override { return mCocoaView; }
  bool ReadClipboardText(std::string* out) override;
  void HidePointer() override;
  void RestorePointer() override;
  void RebuildTooltips() override;
  void ForgetTooltips() override;
  LICE_IBitmap* LoadPlatformImage(int id, const char* fileName) override;

  // What the last PaintToScreen handed to the screen (for tests).
  const IScreenImage& LastScreenImage() const { return mLastScreenImage; }

  IGraphicsCocoa_vTarvikHalvane_vst3* mCocoaView = nullptr;
  std::string mPluginBundle;
  CGColorSpaceRef mDeviceColors = nullptr;
  std::vector<unsigned char> mRetinaBuffer;
  NSWindow* mHostWindow = nullptr;

private:
  IScreenImage mLastScreenImage;
};
