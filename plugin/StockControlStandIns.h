/*
 * Declares the text, switch, knob and fader controls that BuildEditor creates with new and hands
 * to the graphics object through AddControl. Each class derives from IControl, directly or through
 * another control class, and overrides its virtual hooks for drawing and pointer input. Controls
 * tied to a parameter take its index in the constructor, while plain text takes only a string.
 */
#pragma once
// Stand-ins for the stock controls the editor uses, with their constructors
// and behaviour, until the control library provides them.

#include <string>
#include <vector>

#include "graphics/IBitmapControl.h"

enum IKnobTextPosition
{
  kTextBelow = 0,
  kTextAbove = 1,
  kTextCentred = 2,
  kTextLeft = 3,
  kTextRight = 4,
  kTextLowerRight = 5
};

class ITextControl : public IControl
{
public:
  ITextControl(IFxBase* plug, const IRECT& rect, IText* text, const char* str);
  bool Render(IGraphics* g) override;
  // The pointer leads into mText, so it holds only until the text next changes or the control is
  // destroyed.
  const char* GetText() const override { return mText.c_str(); }
  void SetText(const char* str) override;

  std::string mText;
};

class ICaptionControl : public ITextControl
{
public:
  ICaptionControl(IFxBase* plug, const IRECT& rect, int paramIdx, IText* text, bool showLabel);
  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void OnDoubleClick(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics* g) override;

  bool mShowLabel;
};

class ISwitchFramesControl : public IBitmapControl
{
public:
  ISwitchFramesControl(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image, bool horizontalLayout,
                       int blend = kBlendOver);
  void OnPress(int x, int y, const IMouseKeys* mods) override;
  // The second click of a quick pair counts as one more press, in place of the inherited
  // double-click handling.
  void OnDoubleClick(int x, int y, const IMouseKeys* mods) override { OnPress(x, y, mods); }
  void MoveTo(int x, int y) override;

  std::vector<IRECT> mFrameRects;
  bool mHorizontalLayout;

private:
  void BuildZones();
};

class IKnobMultiControlText : public IControl
{
public:
  IKnobMultiControlText(IFxBase* plug, int x, int y, int paramIdx, const IFrameImage& image, IText* text,
                        bool showLabel, IKnobTextPosition position, int offset);
  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void OnDrag(int x, int y, int dX, int dY, const IMouseKeys* mods) override;
  void OnWheel(int x, int y, const IMouseKeys* mods, int delta) override;
  bool Render(IGraphics* g) override;

  int mDirection = kDirVertical;
  double mGearing = 4.0;
  IFrameImage mImage;
  IRECT mTextBounds;
  std::string mDisplayText;
  bool mShowLabel;
};

class IFaderControl : public IControl
{
public:
  // The editor passes the same handle image and a length of 230 to three vertical faders, one per
  // room dimension.
  IFaderControl(IFxBase* plug, int x, int y, int length, int paramIdx, const IFrameImage& handle, int direction,
                bool handleOnlyHit);
  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void OnDrag(int x, int y, int dX, int dY, const IMouseKeys* mods) override;
  void OnWheel(int x, int y, const IMouseKeys* mods, int delta) override;
  bool HitTest(int x, int y) override;
  bool Render(IGraphics* g) override;
  // Takes the value as an argument and is const, so a caller can ask where the handle would lie
  // for a value without changing the control.
  IRECT HandleRect(double value) const;
  virtual void TrackPointer(int x, int y, const IMouseKeys* mods);

  int mLength;
  int mHandleSize;
  IFrameImage mHandleImage;
  int mDirection;
  bool mHandleOnlyHit;
};
