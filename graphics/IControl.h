#pragma once

#include <atomic>
#include <vector>

#include "graphics/IGraphicsTypes.h"

class IFxBase;
class IGraphics;
class IParam;

// Base of every editor element: a rectangle holding one normalised value,
// optionally bound to a plug-in parameter.
//
// Threads: the audio thread writes values and marks controls (meters, host
// automation, MarkAllControlsChanged once a block) while the editor's timer
// reads and draws them, so the value, default, clamps and dirty state are
// atomics. Dirtiness is a change counter compared with the count the last
// drawing covered: a mark made while the control is being drawn survives.
// Everything else belongs to the main thread.
class IControl
{
public:
  // The linked value is written by the audio thread (host automation).
  struct AuxParam
  {
    AuxParam() = default;
    AuxParam(const AuxParam& o) : mLinkedValue(o.mLinkedValue.load()), mLinkedParam(o.mLinkedParam) {}

    std::atomic<double> mLinkedValue{-1.0};
    int mLinkedParam = -1;
  };

  IControl(IFxBase* plug, const IRECT& rect, int paramIdx = -1, int blend = kBlendOver);
  virtual ~IControl();
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual void OnPress(int x, int y, const IMouseKeys* mods);
  virtual void OnRelease(int /*x*/, int /*y*/, const IMouseKeys* /*mods*/) {}
  virtual void OnDrag(int /*x*/, int /*y*/, int /*dX*/, int /*dY*/, const IMouseKeys* /*mods*/) {}
  virtual void OnDoubleClick(int x, int y, const IMouseKeys* mods);
  virtual void OnWheel(int /*x*/, int /*y*/, const IMouseKeys* /*mods*/, int /*delta*/) {}
  virtual bool OnKeyPress(int /*x*/, int /*y*/, IKeyCode /*key*/) { return false; }
  virtual void OnHover(int /*x*/, int /*y*/, const IMouseKeys* /*mods*/) {}
  virtual void OnHoverEnd() {}
  virtual bool Render(IGraphics* g) = 0;
  virtual void ApplyPlugValue(double normalised);
  virtual void AcceptEnteredText(const char* /*text*/) {}
  virtual void SetHidden(bool hide);
  virtual void SetInactive(bool inactive);
  virtual bool HitTest(int x, int y);
  virtual void MarkChanged(bool notifyPlug);
  virtual void MarkDrawn();
  virtual bool NeedsRedraw();
  virtual void OnIdleTick() {}
  virtual void ApplyAuxPlugValue(int auxIndex, double normalised);
  virtual void MoveTo(int x, int y);
  // Caption controls (the ones a value or name label points to) override
  // these; SetText marks the control when the text changes.
  virtual const char* GetText() const { return ""; }
  virtual void SetText(const char* /*text*/) {}

  void ApplyUserValue(double normalised);
  void AskUserForValue();
  void AskUserForValue(IRECT* rect);
  void AddAuxParam(int paramIdx);
  int FindAuxParam(int paramIdx) const;
  AuxParam* AuxParamAt(int auxIndex);
  int AuxParamCount() const { return static_cast<int>(mAuxParams.size()); }
  void SendAuxParamsToPlug();

  // Main thread, by IGraphics just before Render: the change count that this
  // drawing covers, so that MarkDrawn keeps marks made meanwhile.
  void BeginDrawing() { mDrawingStamp = mChangeCount.load(std::memory_order_acquire); mDrawingStampTaken = true; }
  // Set by IGraphics when the control joins an editor; user changes go
  // through it so that the host's edit gestures stay balanced.
  void SetGraphics(IGraphics* g) { mGraphics = g; }
  IGraphics* GetGraphics() const { return mGraphics; }
  // The bound parameter of the owner plug-in, or null.
  IParam* BoundParam() const;

  double GetValue() const { return mNormValue.load(std::memory_order_relaxed); }
  void SetValue(double v) { mNormValue.store(v, std::memory_order_relaxed); }
  double GetDefault() const { return mResetValue.load(std::memory_order_relaxed); }
  double GetMinValue() const { return mMinValue.load(std::memory_order_relaxed); }
  double GetMaxValue() const { return mMaxValue.load(std::memory_order_relaxed); }
  void SetClamp(double lo, double hi);
  bool IsHidden() const { return mIsHidden.load(std::memory_order_relaxed); }
  bool IsInactive() const { return mIsInactive.load(std::memory_order_relaxed); }
  bool RedrawsNext() const { return mRedrawNext.load(std::memory_order_relaxed); }

  int mEntryMaxChars = 7;
  IText mTextSpec;
  IFxBase* mOwnerPlug;
  IRECT mBounds;
  IRECT mHitBounds;
  int mBoundParam;
  std::vector<AuxParam> mAuxParams;
  std::atomic<double> mNormValue{0.0};
  std::atomic<double> mResetValue{-1.0};
  std::atomic<double> mMinValue{0.0};
  std::atomic<double> mMaxValue{1.0};
  std::atomic<bool> mIsHidden{false};
  std::atomic<bool> mIsInactive{false};
  std::atomic<bool> mRedrawNext{false};
  bool mNoPrompt = true;
  bool mDoubleAsSingle = false;
  bool mHoverWhenInactive = false;
  IChannelBlend mBlending;
  IControl* mValueLabel = nullptr; // not owned
  IControl* mNameLabel = nullptr;  // not owned
  const char* mHintText = nullptr; // not owned

private:
  void SendToPlug(int paramIdx, double normalised);

  // Dirty while they differ; a new control starts dirty.
  std::atomic<unsigned> mChangeCount{1};
  std::atomic<unsigned> mDrawnCount{0};
  unsigned mDrawingStamp = 0;
  bool mDrawingStampTaken = false;
  IGraphics* mGraphics = nullptr;

  static_assert(std::atomic<double>::is_always_lock_free, "control values must be lock-free on every target");
};
