#pragma once

#include "graphics/IControl.h"

// A slider: a one-frame handle image moving along a straight travel of
// mLength pixels; value 1 is the top (vertical) or right end (horizontal).
// The groove is part of the background.
class IFaderControl : public IControl
{
public:
  IFaderControl(IFxBase* plug, int x, int y, int length, int paramIdx, const IFrameImage& handle,
                int direction = kDirVertical, bool handleOnlyHit = false);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void OnDrag(int x, int y, int dX, int dY, const IMouseKeys* mods) override;
  void OnWheel(int x, int y, const IMouseKeys* mods, int delta) override;
  bool Render(IGraphics* g) override;
  bool HitTest(int x, int y) override;
  // Moves the handle's centre to the pointer.
  virtual void TrackPointer(int x, int y, const IMouseKeys* mods);

  // Where the handle is drawn at value v.
  IRECT HandleRect(double v) const;
  IRECT HandleRect() const { return HandleRect(GetValue()); }
  // Pixels the handle can move; never negative.
  int Travel() const;

  int mLength;
  int mHandleSize;
  IFrameImage mHandleImage;
  int mDirection;
  bool mHandleOnlyHit;
};
