#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/IControl.h"
#include "graphics/IGraphicsTypes.h"
#include "graphics/IPopupMenu.h"
#include "plug/IPlugEditor.h"

class IFxBase;
class IParam;
class LICE_IBitmap;
class LICE_IFont;
class LICE_MemBitmap;
class LICE_SysBitmap;
struct LICE_FontDesc;

// The platform-neutral editor of one plug-in instance: its controls, the
// offscreen canvas they draw into, redraw, input dispatch and the drawing
// operations. Back ends (and the headless one) supply the pure operations.
//
// Threads: everything runs on the host's main thread except
// UpdateControlsForParam, ApplyPlugValueToControl and MarkAllControlsChanged,
// which the audio thread calls under the plug-in mutex; they touch only the
// controls' atomic values and dirty counters.
class IGraphics : public IPlugEditor
{
public:
  IGraphics(IFxBase* plug, int width, int height, int fps = 0);
  ~IGraphics() override;
  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  // Platform operations.
  virtual bool PaintToScreen(IRECT* region) = 0;
  virtual bool MeasureTextBox(IText* text, const char* str, IRECT* box);
  virtual void DismissTextEntry() = 0;
  virtual void ResizeEditor(int width, int height);
  virtual bool HasOpenWindow() { return GetPlatformView() != nullptr; }
  virtual const char* GetBackendName() { return ""; }
  virtual int ShowAlert(const char* text, const char* caption, int buttons) = 0;
  virtual IPopupMenu* ShowPopupMenu(IPopupMenu* menu, IRECT* where) = 0;
  virtual void BeginTextEntry(IControl* control, IText* text, IRECT* where, const char* initial, IParam* param) = 0;
  virtual void GetHostFolder(std::string* out) = 0;
  virtual void GetPluginFolder(std::string* out) = 0;
  virtual void GetDesktopFolder(std::string* out) = 0;
  virtual void GetAppDataFolder(std::string* out, bool systemWide) = 0;
  virtual void GetUserContentFolder(std::string* out) = 0;
  // action 0 open, 1 save; extensions separated by blanks.
  virtual void ChooseFile(std::string* file, int action, std::string* folder, const char* extensions) = 0;
  virtual bool PickColor(IColor* colour, const char* prompt) = 0;
  virtual bool OpenWebLink(const char* url, const char* title, const char* confirm, const char* error) = 0;
  virtual void* OpenPlugWindow(void* parent) = 0;
  virtual void* OpenInHostControl(void* /*hostWindow*/, void* /*hostControl*/) { return nullptr; }
  virtual void AttachToHostWindow(void* /*hostWindowRef*/) {}
  virtual void DetachFromHostWindow() {}
  virtual void ClosePlugWindow() = 0;
  virtual void* GetPlatformView() = 0;
  virtual bool ReadClipboardText(std::string* out) = 0;
  virtual void HidePointer() {}
  virtual void RestorePointer() {}
  virtual void RebuildTooltips() = 0;
  // Tooltips point at controls: a back end drops what it shows or tracks
  // before the controls go.
  virtual void ForgetTooltips() {}
  // A decoded image the caller owns, or null.
  virtual LICE_IBitmap* LoadPlatformImage(int id, const char* fileName) = 0;
  // The font for a text style; the default draws with FreeType where the
  // build has it. The Windows back end answers native fonts. Null: none.
  virtual LICE_IFont* CreatePlatformFont(const LICE_FontDesc& desc);

  // Surfaces and pointer tracking.
  void AllocateSurfaces() override;
  // Drops the capture and ends the edit gesture it held.
  void ResetPointerTracking();

  // Control list; the editor owns every control handed to it.
  void SetBackgroundImage(int id, const char* fileName);
  void SetBackgroundPanel(const IColor* colour);
  int AddControl(IControl* control);
  void SetKeyTarget(IControl* control);
  int NControls() const { return static_cast<int>(mControlList.size()); }
  IControl* GetControl(int index) const;
  IControl* GetKeyTarget() const { return mKeyTarget; }
  // Changes whenever controls are deleted or their indices shift, so that
  // handles to them (IControlHandle) can tell they are gone.
  unsigned ControlListGeneration() const { return mListGeneration.load(std::memory_order_acquire); }

  // Parameters and controls.
  void UpdateControlsForParam(int paramIdx, double value, bool normalised) override;
  void MarkAllControlsChanged();
  void ApplyPlugValueToControl(int controlIdx, double normalised);
  void ApplyUserValueForParam(int paramIdx, double normalised);
  void HideParamControls(int paramIdx, bool hide);
  void DisableParamControls(int paramIdx, bool disable);
  void ClampParamControls(int paramIdx, bool normalised, double lo, double hi);
  void NameTooltipsAfterParams();

  // Redraw, driven by the back end's timer and paint handler.
  bool CollectDirtyRegion(IRECT* region);
  bool RedrawRegion(IRECT* region);
  void ChooseRedrawMode(bool strict);

  // Input dispatch (IGraphicsInput.cpp).
  int ControlIndexAt(int x, int y, bool forHover = false);
  void DispatchPress(int x, int y, const IMouseKeys* keys);
  bool DispatchDoubleClick(int x, int y, const IMouseKeys* keys);
  void DispatchDrag(int x, int y, const IMouseKeys* keys);
  void DispatchRelease(int x, int y, const IMouseKeys* keys);
  void DispatchWheel(int x, int y, const IMouseKeys* keys, int delta);
  bool DispatchKey(int x, int y, IKeyCode key);
  bool DispatchHover(int x, int y, const IMouseKeys* keys);
  void DispatchHoverLeave();
  void DispatchIdle();
  int ParamUnderPointer(int x, int y);
  int TakeAutomationParam();
  void OpenParamEditor(IControl* control, IParam* param, IRECT* where);
  void CommitEnteredText(IControl* control, IParam* param, const char* text);
  // A user change of one parameter on its way to the plug-in (controls call
  // it from MarkChanged): inside the open gesture when it is that
  // parameter's, otherwise wrapped in a begin/end of its own.
  void SendUserChange(int paramIdx, double normalised);
  // The parameter whose edit gesture is open, -1 for none.
  int OpenGestureParam() const { return mGestureParam; }

  // Images (IGraphicsDraw.cpp); the bitmaps live in the process-wide cache.
  IFrameImage LoadFrameImage(int id, const char* fileName, int frameCount = 1, bool sideBySide = false);
  IFrameImage MakeScaledImage(IFrameImage* source, int width, int height);
  IFrameImage MakeCroppedImage(IFrameImage* source, IRECT* area);
  void CacheUnnamedImage(IFrameImage* image);
  void EvictImage(IFrameImage* image);

  bool BlitImage(IFrameImage* image, IRECT* dest, int srcX, int srcY, IChannelBlend* blend);
  bool BlitImageFrame(IFrameImage* image, IRECT* dest, int frame, IChannelBlend* blend);
  bool BlitImageRotated(IFrameImage* image, int centreX, int centreY, double angle, int yOffset,
                        IChannelBlend* blend);
  bool BlitRotatedMask(IFrameImage* base, IFrameImage* mask, IFrameImage* top, int x, int y, double angle,
                       IChannelBlend* blend);
  bool DrawCharStripText(IFrameImage* image, IRECT* rect, IText* text, IChannelBlend* blend, const char* str,
                         bool vCentre, bool multiLine, int charWidth, int charHeight, int charGap);

  bool StrokeLine(const IColor* colour, float x1, float y1, float x2, float y2, IChannelBlend* blend = nullptr,
                  bool antiAlias = false);
  bool StrokeArc(const IColor* colour, float cx, float cy, float r, float minAngle, float maxAngle,
                 IChannelBlend* blend = nullptr, bool antiAlias = false);
  bool StrokeCircle(const IColor* colour, float cx, float cy, float r, IChannelBlend* blend = nullptr,
                    bool antiAlias = false);
  bool StrokeRoundRect(const IColor* colour, IRECT* rect, IChannelBlend* blend, int cornerRadius,
                       bool antiAlias = false);
  bool PaintRoundRect(const IColor* colour, IRECT* rect, IChannelBlend* blend, int cornerRadius,
                      bool antiAlias = false);
  bool PaintRect(const IColor* colour, IRECT* rect, IChannelBlend* blend = nullptr);
  bool PaintCircle(const IColor* colour, int cx, int cy, float r, IChannelBlend* blend = nullptr,
                   bool antiAlias = false);
  bool PaintTriangle(const IColor* colour, int x1, int y1, int x2, int y2, int x3, int y3,
                     IChannelBlend* blend = nullptr);
  bool PaintConvexPolygon(const IColor* colour, int* xs, int* ys, int count, IChannelBlend* blend = nullptr);
  bool StrokeRect(const IColor* colour, IRECT* rect);
  bool StrokeVerticalLine(const IColor* colour, int x, int y1, int y2);
  bool StrokeHorizontalLine(const IColor* colour, int y, int x1, int x2);
  bool StrokeVerticalAt(const IColor* colour, IRECT* rect, float fraction);
  bool StrokeHorizontalAt(const IColor* colour, IRECT* rect, float fraction);
  bool StrokeRadialLine(const IColor* colour, float cx, float cy, float angle, float rMin, float rMax,
                        IChannelBlend* blend = nullptr, bool antiAlias = false);
  bool PaintPoint(const IColor* colour, float x, float y, IChannelBlend* blend = nullptr);
  // Outside the canvas: nothing is written, and a read gives transparent black.
  bool WritePixel(const IColor* colour, int x, int y);
  IColor ReadPixel(int x, int y);
  LICE_pixel* CanvasPixels();
  LICE_SysBitmap* Canvas() const { return mCanvas; }

  // Text (IGraphicsText.cpp); fonts live in the process-wide font cache.
  bool RenderText(IText* text, const char* str, IRECT* rect, bool measureOnly = false);
  LICE_IFont* FindOrCreateFont(IText* text);

  IFxBase* GetPlug() const { return mOwnerPlug; }
  int Width() const { return mEditorWidth; }
  int Height() const { return mEditorHeight; }
  int FrameRate() const { return mFrameRate; }
  bool StrictRedraw() const { return mStrictRedraw; }

  std::mutex mLock;
  std::vector<IControl*> mControlList;
  IFxBase* mOwnerPlug;
  IRECT mClipRect;
  bool mPointerHidden = false;
  int mSavedPointerX = -1;
  int mSavedPointerY = -1;
  LICE_SysBitmap* mCanvas = nullptr;
  void* mHostViewContainer = nullptr;
  LICE_MemBitmap* mScratch = nullptr;
  int mEditorWidth;
  int mEditorHeight;
  int mFrameRate;
  int mIdleCount = 0;
  int mCaptureIndex = -1;
  int mHoverIndex = -1;
  int mLastX = 0;
  int mLastY = 0;
  int mAutomationParam = -1;
  bool mTrackHover = false;
  bool mStrictRedraw = true;
  bool mTooltipsOn = false;
  bool mOutlineControls = false;
  IControl* mKeyTarget = nullptr;

private:
  // Brackets one dispatch step whose changes each need a gesture of their
  // own when none is open: begins lazily, ends when the step is done.
  class OneStepChange
  {
  public:
    explicit OneStepChange(IGraphics* g);
    ~OneStepChange();

  private:
    IGraphics* mGraphics;
    OneStepChange* mOuter;
  };

  void BeginGesture(int paramIdx);
  void InsertBackground(IControl* control);
  // AAX: true when the host's view container took a press on paramIdx.
  bool HostContainerTakesPress(int paramIdx, const IMouseKeys* keys);
  void EndGesture();
  void DeleteControls();
  void RenderControl(IControl* control);
  void RedrawStrict(const IRECT& region);
  void RedrawDirtyOnly();
  // Windows builds, with mOutlineControls: every control's outline and the
  // pointer position over the drawn canvas (IGraphicsOutline.cpp).
  void DrawControlOutlines();

  std::atomic<unsigned> mListGeneration{0};
  // The control whose Render runs: its text stays inside its own area.
  IControl* mRendering = nullptr;
  int mGestureParam = -1;
  OneStepChange* mOneStep = nullptr;
  std::vector<int> mOneStepParams;
};
