#pragma once
// Base of editor views: holds the view rectangle, the host's parent window
// while attached, and the host frame. Subclasses open and close their window.
#include "sdk/vst3/PlugView.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class CPluginView : public IPlugView
{
public:
  explicit CPluginView(const ViewRect* rect = nullptr);
  virtual ~CPluginView();
  CPluginView(const CPluginView&) = delete;
  CPluginView& operator=(const CPluginView&) = delete;

  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  tresult VST3_CALL isPlatformTypeSupported(FIDString type) override;
  // Keeps the parent and calls attachedToParent.
  tresult VST3_CALL attached(void* parent, FIDString type) override;
  // Forgets the parent and calls removedFromParent.
  tresult VST3_CALL removed() override;
  tresult VST3_CALL onWheel(float distance) override;
  tresult VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
  tresult VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
  tresult VST3_CALL getSize(ViewRect* size) override;
  tresult VST3_CALL onSize(ViewRect* newSize) override;
  tresult VST3_CALL onFocus(TBool state) override;
  // The host owns its frame and clears it before it goes; no reference is kept.
  tresult VST3_CALL setFrame(IPlugFrame* frame) override;
  tresult VST3_CALL canResize() override;
  tresult VST3_CALL checkSizeConstraint(ViewRect* rect) override;

  const ViewRect& getRect() const { return mRect; }
  void setRect(const ViewRect& rect) { mRect = rect; }
  bool isAttached() const { return mSystemWindow != nullptr; }
  void* getSystemWindow() const { return mSystemWindow; }
  IPlugFrame* getFrame() const { return mPlugFrame; }

protected:
  virtual void attachedToParent() {}
  virtual void removedFromParent() {}

  ViewRect mRect{};
  void* mSystemWindow = nullptr;
  IPlugFrame* mPlugFrame = nullptr;

private:
  RefCount mRefCount;
};

} // namespace vst3
