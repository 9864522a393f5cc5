#pragma once

#include <string>

#include "graphics/IControl.h"

// Draws a fixed string in its rectangle, placed by the text style's
// justification; also serves as another control's value or name caption.
class ITextControl : public IControl
{
public:
  ITextControl(IFxBase* plug, const IRECT& rect, const IText* text, const char* str = "");

  bool Render(IGraphics* g) override;
  const char* GetText() const override { return mText.c_str(); }
  // Marks the control only when the text changes; null is the empty text.
  void SetText(const char* str) override;

  std::string mText;

protected:
  ITextControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IText* text, const char* str);
};

// Shows its parameter's display text, optionally followed by a blank and
// the unit label; a click opens the parameter's menu or text entry.
class ICaptionControl : public ITextControl
{
public:
  ICaptionControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IText* text, bool showLabel = true);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  void OnDoubleClick(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics* g) override;

  bool mShowLabel;
};

// Opens a web address when clicked, a second one when the first fails.
class IURLControl : public IControl
{
public:
  static constexpr int kURLSize = 256;
  static constexpr int kErrorTextSize = 1024;

  // Null or empty texts leave their buffer empty. An address that does not
  // fit its buffer is dropped rather than cut, since a cut one leads
  // elsewhere; an error text that does not fit is cut.
  IURLControl(IFxBase* plug, const IRECT& rect, const char* url, const char* backupURL = nullptr,
              const char* errorText = nullptr);

  void OnPress(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics*) override { return true; }

  char mURL[kURLSize];
  char mBackupURL[kURLSize];
  char mErrorText[kErrorTextSize];
};

enum IFileSelectorState
{
  kFileSelectIdle = 0,
  kFileSelectChoosing = 1,
  kFileSelectChosen = 2
};

// Opens a file dialog when clicked and flips its value after each choice;
// shows its image while the dialog is open. Only subclasses are created.
class IFileSelectorControl : public IControl
{
public:
  void OnPress(int x, int y, const IMouseKeys* mods) override;
  bool Render(IGraphics* g) override;
  // Also once after a choice, so that the image is taken down.
  bool NeedsRedraw() override;

  void GetLastSelectedFile(std::string* out) const { *out = mFile; }
  void SetLastSelectedFile(const char* path) { mFile = path ? path : ""; }

  IFrameImage mImage;
  std::string mDirectory;
  std::string mFile;
  std::string mExtensions;
  // 1 save, otherwise open.
  int mAction;
  int mState = kFileSelectIdle;

protected:
  IFileSelectorControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IFrameImage& image, int action,
                       const char* directory, const char* extensions)
    : IControl(plug, rect, paramIdx, kBlendOver), mImage(image), mDirectory(directory ? directory : ""),
      mExtensions(extensions ? extensions : ""), mAction(action)
  {
  }
};
