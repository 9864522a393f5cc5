#pragma once

#include <vector>

#include "graphics/IBitmapControl.h"

// Steps through the frames of its strip on each press, wrapping from the
// last back to the first. Only its subclasses are created.
class ISwitchControl : public IBitmapControl
{
public:
  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void OnDoubleClick(int x, int y, const IMouseKeys* mods) override { OnPress(x, y, mods); }

protected:
  ISwitchControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image, int blend)
    : IBitmapControl(plug, x, y, paramIdx, image, blend)
  {
  }
};

// A multi-position switch whose frames also divide its area into click
// zones, one per frame, side by side or stacked.
class ISwitchFramesControl : public ISwitchControl
{
public:
  ISwitchFramesControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                       bool horizontalLayout = false, int blend = kBlendOver);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void MoveTo(int x, int y) override;

  std::vector<IRECT> mFrameRects;
  bool mHorizontalLayout;

private:
  void BuildZones();
};

// A toggle without pixels of its own.
class IInvisibleSwitchControl : public IControl
{
public:
  IInvisibleSwitchControl(IFxBase* plug, const IRECT& rect, int paramIdx);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics*) override { return true; }
};

// A row or column of buttons spread over the rectangle, one of them lit:
// frame 1 of the image is a button off, frame 2 on.
class IRadioButtonsControl : public IControl
{
public:
  IRadioButtonsControl(IFxBase* plug, const IRECT& rect, int paramIdx, int nButtons, const IFrameImage& image,
                       int direction = kDirVertical, bool reverse = false);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics* g) override;

  std::vector<IRECT> mButtonRects;
  IFrameImage mImage;
};
