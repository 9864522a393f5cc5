/*
 * Plays the user's part for an editor with no window: each request is recorded first, then
 * answered from the front of its script queue, or with a fixed default when the queue is empty.
 * Tick drives painting by passing the dirty region to RedrawRegion, and PaintToScreen records what
 * arrives. A text entry is either answered while it opens or kept in mEntry until CommitTextEntry,
 * and both ways end in Deliver. Registered images stay owned by mImages, and loads hand out
 * copies.
 */
#include "graphics/IGraphicsHeadless.h"

#include "sdk/draw/LICE_Blit.h"
#include "sdk/draw/LICE_Png.h"

IGraphicsHeadless::IGraphicsHeadless(IFxBase* plug, int width, int height, int fps)
  : IGraphics(plug, width, height, fps)
{
}

// Deletes the registered originals only; copies handed out by LoadPlatformImage are separate
// bitmaps.
IGraphicsHeadless::~IGraphicsHeadless()
{
  for (auto& entry : mImages)
    delete entry.second;
}

bool IGraphicsHeadless::Tick()
{
  IRECT region;
  if (!CollectDirtyRegion(&region))
    return false;
  const size_t before = mPainted.size();
  RedrawRegion(&region);
  // RedrawRegion's own outcome is not consulted: a longer mPainted shows that PaintToScreen was
  // reached.
  return mPainted.size() > before;
}

bool IGraphicsHeadless::PaintToScreen(IRECT* region)
{
  mPainted.push_back(*region);
  return true;
}

int IGraphicsHeadless::ShowAlert(const char* text, const char* caption, int)
{
  mAlerts.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
  if (mAlertScript.empty())
    return 1;
  const int answer = mAlertScript.front();
  mAlertScript.pop_front();
  return answer;
}

// Returns the menu that holds the chosen item, which for a nested choice is the submenu and not
// the one passed in. Path {2, 0} goes into the child menu of item 2 and picks its item 0. Null
// means nothing was chosen, and mChosenIndex is then left untouched.
IPopupMenu* IGraphicsHeadless::ShowPopupMenu(IPopupMenu* menu, IRECT* where)
{
  // As the window back ends do when their menu loop starts.
  ResetPointerTracking();
  ShownMenu shown;
  for (const IPopupMenuItem* item : menu->mEntries)
  {
    shown.mItems.push_back(item->mLabel);
    shown.mFlags.push_back(item->mItemFlags);
  }
  if (where)
    shown.mWhere = *where;
  mMenus.push_back(shown);

  if (mMenuScript.empty())
    return nullptr;
  std::vector<int> path = mMenuScript.front();
  mMenuScript.pop_front();
  IPopupMenu* current = menu;
  // An empty path skips this loop and falls through to the null return, which is how a dismissal
  // works.
  for (size_t i = 0; i < path.size(); ++i)
  {
    IPopupMenuItem* item = current->ItemAt(path[i]);
    if (!item)
      return nullptr;
    if (i + 1 == path.size())
    {
      // The last item of a path must be one a user could pick, so grayed items, dividers and
      // headings count as no choice.
      if (item->mItemFlags & (kItemGrayed | kItemDivider | kItemHeading))
        return nullptr;
      current->mChosenIndex = path[i];
      return current;
    }
    if (!item->mChildMenu)
      return nullptr;
    current = item->mChildMenu;
  }
  return nullptr;
}

void IGraphicsHeadless::BeginTextEntry(IControl* control, IText* text, IRECT* where, const char* initial,
                                       IParam* param)
{
  TextEntry entry;
  entry.mControl = control;
  entry.mParam = param;
  if (where)
    entry.mWhere = *where;
  entry.mInitial = initial ? initial : "";
  if (text)
  {
    entry.mBack = text->mEntryBack;
    entry.mFore = text->mEntryFore;
  }
  entry.mMaxChars = control ? control->mEntryMaxChars : 0;
  mTextEntries.push_back(entry);

  // A scripted answer is delivered before this method returns and leaves mEntry and mEntryOpen
  // alone. Callers must therefore expect the control to change during the call.
  if (!mTextScript.empty())
  {
    const std::string answer = mTextScript.front();
    mTextScript.pop_front();
    Deliver(entry, answer);
    return;
  }
  mEntry = entry;
  mEntryOpen = true;
}

void IGraphicsHeadless::CommitTextEntry(const std::string& text)
{
  if (!mEntryOpen)
    return;
  // Closed before delivery, so an entry that the control opens in response is not closed again
  // afterwards.
  mEntryOpen = false;
  Deliver(mEntry, text);
}

// With a parameter the text is parsed by CommitEnteredText; without one the control gets it as
// typed. A limit of 0 means no limit, and a limit of 3 turns "12345" into "123".
void IGraphicsHeadless::Deliver(const TextEntry& entry, const std::string& text)
{
  // The platform entries cut the text to the control's limit.
  const std::string cut = entry.mMaxChars > 0 ? text.substr(0, static_cast<size_t>(entry.mMaxChars)) : text;
  if (entry.mParam)
    CommitEnteredText(entry.mControl, entry.mParam, cut.c_str());
  else if (entry.mControl)
    entry.mControl->AcceptEnteredText(cut.c_str());
}

void IGraphicsHeadless::ChooseFile(std::string* file, int action, std::string* folder, const char* extensions)
{
  FilePrompt prompt;
  prompt.mAction = action;
  prompt.mFolder = folder ? *folder : "";
  prompt.mExtensions = extensions ? extensions : "";
  mFilePrompts.push_back(prompt);
  if (!file)
    return;
  // An empty file name tells the caller that the prompt was cancelled.
  if (mFileScript.empty())
  {
    file->clear();
    return;
  }
  *file = mFileScript.front();
  mFileScript.pop_front();
}

bool IGraphicsHeadless::PickColor(IColor* colour, const char*)
{
  if (mColourScript.empty() || !colour)
    return false;
  const IColor picked = mColourScript.front();
  mColourScript.pop_front();
  // Copied field by field, so anything else held in the caller's colour keeps its value.
  colour->mRed = picked.mRed;
  colour->mGreen = picked.mGreen;
  colour->mBlue = picked.mBlue;
  return true;
}

bool IGraphicsHeadless::OpenWebLink(const char* url, const char*, const char*, const char*)
{
  mWebLinks.push_back(url ? url : "");
  return true;
}

void* IGraphicsHeadless::OpenPlugWindow(void*)
{
  mWindowOpen = true;
  return this;
}

bool IGraphicsHeadless::ReadClipboardText(std::string* out)
{
  *out = mClipboard;
  return true;
}

// Keeps its own copy, so the caller's bitmap may go away. Registering an id again deletes the
// earlier copy; for a new id the map yields null, which delete ignores.
void IGraphicsHeadless::AddImage(int id, const LICE_IBitmap& bitmap)
{
  auto* copy = new LICE_MemBitmap(0, 0, 4);
  LICE_Copy(copy, &bitmap);
  delete mImages[id];
  mImages[id] = copy;
}

LICE_IBitmap* IGraphicsHeadless::LoadPlatformImage(int id, const char* fileName)
{
  // Counts every request, also those that find nothing, so a test can tell whether the image cache
  // was used.
  ++mImageLoads;
  auto it = mImages.find(id);
  if (it != mImages.end())
  {
    // A fresh copy each time keeps the original out of the image cache, so the destructor can
    // delete it.
    auto* copy = new LICE_MemBitmap(0, 0, 4);
    LICE_Copy(copy, it->second);
    return copy;
  }
  // Without a resource folder there are no image files: nothing is read
  // from wherever the host happens to run.
  if (!fileName || !fileName[0] || mResourceFolder.empty())
    return nullptr;
  // As in a bundle, the folders in the name play no part: the resource
  // folder holds the images side by side.
  std::string name = fileName;
  // For "img/knob.png" this leaves "knob.png". With no separator, npos + 1 wraps to 0 and the name
  // stays whole.
  name.erase(0, name.find_last_of("/\\") + 1);
  return LICE_LoadPNG((mResourceFolder + "/" + name).c_str());
}
