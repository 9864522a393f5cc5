#pragma once

#include "sdk/vst3/helpers/PluginView.h"

class IFxVST3;
class IGraphics;

// The editor view a VST3 host asks for: hands the host's parent window to
// the plug-in's editor and reports its size. Holds one reference on the
// plug-in, so the plug-in outlives all its views.
//
// Threads: main thread only.
class IFxVST3View : public vst3::CPluginView
{
public:
  explicit IFxVST3View(IFxVST3* plug);
  ~IFxVST3View() override;

  vst3::tresult VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult VST3_CALL attached(void* parent, vst3::FIDString type) override;
  vst3::tresult VST3_CALL removed() override;
  vst3::tresult VST3_CALL getSize(vst3::ViewRect* size) override;
  vst3::tresult VST3_CALL onSize(vst3::ViewRect* newSize) override;

  void RequestResize(int width, int height);
  bool ExpectingResize() const { return mExpectingResize; }

private:
  IGraphics* Editor() const;
  // The editor when it can be shown in a host window, else null.
  IGraphics* ShowableEditor() const;

  IFxVST3* mPlug;
  bool mExpectingResize = false;
};
