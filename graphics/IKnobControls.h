#pragma once

#include <string>

#include "graphics/IControl.h"

enum IKnobTextPosition
{
  kTextBelow = 0,
  kTextAbove = 1,
  kTextCentred = 2,
  kTextLeft = 3,
  kTextRight = 4,
  kTextLowerRight = 5
};

// The value change of delta wheel steps; Shift or Control gives fine steps.
// Knobs and faders share it.
inline double WheelIncrement(const IMouseKeys* mods, int delta)
{
  const bool fine = mods && (mods->mShift || mods->mControl);
  return delta * (fine ? 0.001 : 0.01);
}

// A knob: drags along one axis and wheel steps move the value; subclasses
// only draw it. A drag over the whole knob moves the value by 1 / gearing.
class IKnobControl : public IControl
{
public:
  void OnDrag(int x, int y, int dX, int dY, const IMouseKeys* mods) override;
  void OnWheel(int x, int y, const IMouseKeys* mods, int delta) override;

  int mDirection;
  double mGearing;

protected:
  IKnobControl(IFxBase* plug, const IRECT& rect, int paramIdx, int direction, double gearing, int blend)
    : IControl(plug, rect, paramIdx, blend), mDirection(direction), mGearing(gearing)
  {
  }
};

// A knob drawn as the frame of an image strip that its value selects.
class IKnobMultiControl : public IKnobControl
{
public:
  IKnobMultiControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image,
                    int direction = kDirVertical, double gearing = 4.0);

  bool Render(IGraphics* g) override;

  IFrameImage mImage;
};

// A strip knob with its parameter's display text (and unit label) beside
// it; a click on the text opens the parameter's menu or text entry.
class IKnobMultiControlText : public IKnobMultiControl
{
public:
  IKnobMultiControlText(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image, const IText* text,
                        bool showLabel = true, int position = kTextBelow, int offset = 0);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics* g) override;

  // Fitted to the text each time it is drawn.
  IRECT mTextBounds;
  std::string mDisplayText;
  bool mShowLabel;
};

// A knob drawn as one line from the centre outwards; angles in radians,
// 0 straight up, growing clockwise.
class IKnobLineControl : public IKnobControl
{
public:
  // An outer radius of 0 reaches the rectangle's half width.
  IKnobLineControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IColor* colour, double innerRadius,
                   double outerRadius, double minAngle, double maxAngle, int direction = kDirVertical,
                   double gearing = 4.0);

  bool Render(IGraphics* g) override;

  IColor mColor;
  float mMinAngle;
  float mMaxAngle;
  float mInnerRadius;
  float mOuterRadius;
};
