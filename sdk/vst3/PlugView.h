/*
 * Embeds a plug-in's editor in a window the host owns. The host checks a platform type, calls
 * setFrame, passes its parent handle to attached and later ends that with removed. Resizing runs
 * both ways: the host can ask canResize and checkSizeConstraint before onSize, while the view asks
 * for a new size through resizeView on the frame, and the host answers with onSize.
 */
#pragma once
// The editor view a controller hands the host, and the host frame around it.
#include "sdk/vst3/Base.h"

namespace vst3 {

// Compare these by content, since host and module each have their own copy at a different address.
inline constexpr FIDString kPlatformTypeHWND = "HWND";
inline constexpr FIDString kPlatformTypeHIView = "HIView";
inline constexpr FIDString kPlatformTypeNSView = "NSView";
inline constexpr FIDString kPlatformTypeUIView = "UIView";
inline constexpr FIDString kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";

#include "sdk/vst3/PackPush.h"

struct ViewRect
{
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;

  // right lies one past the last column, so left 10 and right 410 give 400. Swapped edges give a
  // negative width.
  int32 getWidth() const { return right - left; }
  int32 getHeight() const { return bottom - top; }
};

#include "sdk/vst3/PackPop.h"

static_assert(sizeof(ViewRect) == 16);

class IPlugFrame;

class IPlugView : public FUnknown
{
public:
  virtual tresult VST3_CALL isPlatformTypeSupported(FIDString type) = 0;
  virtual tresult VST3_CALL attached(void* parent, FIDString type) = 0;
  virtual tresult VST3_CALL removed() = 0;
  virtual tresult VST3_CALL onWheel(float distance) = 0;
  virtual tresult VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
  virtual tresult VST3_CALL getSize(ViewRect* size) = 0;
  virtual tresult VST3_CALL onSize(ViewRect* newSize) = 0;
  virtual tresult VST3_CALL onFocus(TBool state) = 0;
  virtual tresult VST3_CALL setFrame(IPlugFrame* frame) = 0;
  virtual tresult VST3_CALL canResize() = 0;
  virtual tresult VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
  VST3_DECLARE_IID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
};

class IPlugFrame : public FUnknown
{
public:
  virtual tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
  VST3_DECLARE_IID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
};

class IPlugViewContentScaleSupport : public FUnknown
{
public:
  using ScaleFactor = float;
  virtual tresult VST3_CALL setContentScaleFactor(ScaleFactor factor) = 0;
  VST3_DECLARE_IID(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);
};

} // namespace vst3
