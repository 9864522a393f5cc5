/*
 * Implements the controls built around text and paths: plain text, a parameter caption, a web link
 * area and a file chooser. The caption refreshes the inherited string from its parameter and then
 * lets the text control draw it. The link area and the file chooser hand their work to the
 * graphics object and do nothing without one. The file chooser also moves through three states,
 * which decide when its image is drawn and when it is taken down.
 */
#include "graphics/ITextControls.h"

#include <cstring>

#include "graphics/IGraphics.h"
#include "graphics/IParamText.h"
#include "plug/IFxBase.h"

ITextControl::ITextControl(IFxBase* plug, const IRECT& rect, const IText* text, const char* str)
  : ITextControl(plug, rect, -1, text, str)
{
}

ITextControl::ITextControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IText* text, const char* str)
  : IControl(plug, rect, paramIdx, kBlendOver), mText(str ? str : "")
{
  if (text)
    mTextSpec = *text;
}

void ITextControl::SetText(const char* str)
{
  const char* next = str ? str : "";
  // Null and "" compare equal here, so clearing an already empty text causes no redraw.
  if (mText == next)
    return;
  MarkChanged(false);
  mText = next;
}

bool ITextControl::Render(IGraphics* g)
{
  if (mText.empty())
    return true;
  // RenderText takes a pointer it could write through, so it gets a copy and mBounds stays as it
  // is.
  IRECT bounds = mBounds;
  return g->RenderText(&mTextSpec, mText.c_str(), &bounds);
}

ICaptionControl::ICaptionControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IText* text, bool showLabel)
  : ITextControl(plug, rect, paramIdx, text, ""), mShowLabel(showLabel)
{
  mNoPrompt = false;
}

// The text is formatted anew on every draw, so while a parameter is bound, a string given to
// SetText lasts only until the next one.
bool ICaptionControl::Render(IGraphics* g)
{
  // Main thread. Without its parameter the caption keeps its last text.
  if (const IParam* param = BoundParam())
    FormatParamText(*param, mShowLabel, &mText);
  return ITextControl::Render(g);
}

void ICaptionControl::OnPress(int, int, const IMouseKeys* mods)
{
  if (mods && (mods->mLeftButton || mods->mRightButton))
    AskUserForValue();
}

void ICaptionControl::OnDoubleClick(int, int, const IMouseKeys*)
{
  AskUserForValue();
}

namespace
{
// True when str (non-empty) was copied whole into out of outSize bytes;
// out stays empty otherwise.
bool CopyWhole(char* out, int outSize, const char* str)
{
  out[0] = '\0';
  if (!str || !str[0])
    return false;
  const size_t n = std::strlen(str);
  // The terminator needs a byte too: 255 characters fit a 256 byte buffer, 256 do not.
  if (n >= static_cast<size_t>(outSize))
    return false;
  std::memcpy(out, str, n + 1);
  return true;
}
} // namespace

IURLControl::IURLControl(IFxBase* plug, const IRECT& rect, const char* url, const char* backupURL,
                         const char* errorText)
  : IControl(plug, rect, -1, kBlendOver)
{
  std::memset(mURL, 0, sizeof mURL);
  std::memset(mBackupURL, 0, sizeof mBackupURL);
  std::memset(mErrorText, 0, sizeof mErrorText);
  CopyWhole(mURL, kURLSize, url);
  CopyWhole(mBackupURL, kURLSize, backupURL);
  // strncpy writes no terminator when it cuts; the last byte, left zero by the memset above, ends
  // the string.
  if (errorText)
    std::strncpy(mErrorText, errorText, sizeof mErrorText - 1);
}

void IURLControl::OnPress(int, int, const IMouseKeys*)
{
  IGraphics* g = GetGraphics();
  if (!g)
    return;
  // The second address is tried when the first one is empty as well as when opening it fails.
  if (mURL[0] && g->OpenWebLink(mURL, mErrorText, nullptr, nullptr))
    return;
  if (mBackupURL[0])
    g->OpenWebLink(mBackupURL, mErrorText, nullptr, nullptr);
}

void IFileSelectorControl::OnPress(int, int, const IMouseKeys*)
{
  IGraphics* g = GetGraphics();
  if (!mOwnerPlug || !mOwnerPlug->GetEditor() || !g)
    return;
  // Set before the dialog opens, because Render draws the image only in this state.
  mState = kFileSelectChoosing;
  MarkChanged(false);
  g->ChooseFile(&mFile, mAction, &mDirectory, mExtensions.c_str());
  // Each completed choice flips the value, a cancelled one too.
  const double v = GetValue();
  // From 0 the sum is 1, which is not above 1, so the value becomes 1; from 1 it becomes 0.
  SetValue(v + 1.0 > 1.0 ? 0.0 : v + 1.0);
  mState = kFileSelectChosen;
  MarkChanged(true);
}

bool IFileSelectorControl::Render(IGraphics* g)
{
  if (mState != kFileSelectChoosing)
    return true;
  IRECT bounds = mBounds;
  return g->BlitImage(&mImage, &bounds, 0, 0, nullptr);
}

// Asking can change the state: the call that reports a finished choice also returns the control to
// idle. If the base class already wants a redraw, the chosen state is kept and gives one more
// redraw on a later call.
bool IFileSelectorControl::NeedsRedraw()
{
  if (IControl::NeedsRedraw())
    return true;
  if (mState != kFileSelectChosen)
    return false;
  mState = kFileSelectIdle;
  return true;
}
