#include "graphics/IGraphicsHeadless.h"
#include "plugin/EditorControls.h"
#include "plugin/EditorImages.h"
#include "plugin/EditorStyle.h"
#include "plugin/IRoom.h"
#include "plugin/PresetFunctionsMenu.h"
#include "plugin/TarvikHalvane.h"

#include <memory>

#if defined(__linux__)
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#endif

#if defined(HALVANE_WINDOW_EDITOR) && defined(_WIN32)
#include "win/IGraphicsWin.h"
#include "win/VST3ModuleEntry.h"
#elif defined(HALVANE_EDITOR_MAC)
#include "mac/IGraphicsMac.h"
#endif

namespace
{
struct KnobPlace
{
  int mX;
  int mY;
  int mParam;
  bool mLight;
};

// The four bottom knobs on the light strip, the three left-hand ones on the dark panel.
constexpr KnobPlace kKnobs[] = {
    {146, 383, kHighAbsorption, false}, {237, 383, kLowAbsorption, false}, {326, 383, kDamping, false},
    {414, 383, kDiffusion, false},      {40, 97, kDryWet, true},           {40, 187, kStereoWidth, true},
    {40, 281, kProcessingAccuracy, true},
};

struct DimensionPlace
{
  int mFaderX;
  IRECT mCaption;
  int mParam;
};

constexpr int kFaderTop = 126;
constexpr int kFaderLength = 230;

const DimensionPlace kDimensions[] = {
    {498, IRECT(501, 342, 530, 353), kRoomHeight},
    {540, IRECT(542, 342, 571, 353), kRoomWidth},
    {583, IRECT(584, 342, 613, 353), kRoomLength},
};

std::string& ImageFolderOverride()
{
  static std::string folder;
  return folder;
}

// The bundle's Resources folder, found from the file this code was loaded
// from: NAME.vst3/Contents/x86_64-linux/NAME.so -> NAME.vst3/Contents/Resources.
// Nothing of the build machine is compiled in, so a copied bundle finds its
// own images. Other platforms load their images through their back ends.
std::string ModuleResourceFolder()
{
#if defined(__linux__)
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&ModuleResourceFolder), &info) || !info.dli_fname)
    return "";
  char resolved[PATH_MAX];
  std::string module = realpath(info.dli_fname, resolved) ? resolved : info.dli_fname;
  const size_t slash = module.find_last_of('/');
  if (slash == std::string::npos)
    return "../Resources";
  return module.substr(0, slash) + "/../Resources";
#else
  return "";
#endif
}
} // namespace

void TarvikHalvane::SetEditorImageFolder(const std::string& folder)
{
  ImageFolderOverride() = folder;
}

std::string TarvikHalvane::EditorImageFolder()
{
  return ImageFolderOverride().empty() ? ModuleResourceFolder() : ImageFolderOverride();
}

IGraphics* TarvikHalvane::MakePlatformEditor()
{
#if defined(HALVANE_WINDOW_EDITOR) && defined(_WIN32)
  // The Windows modules: the editor opens in the host's window, its images
  // are the module's resources.
  auto* win = new IGraphicsWin(this, kEditorWidth, kEditorHeight, 0);
  win->SetModuleHandle(gPluginInstance);
  return win;
#elif defined(HALVANE_EDITOR_MAC)
  // The images are resources of the bundle with this identifier.
  auto mac = std::make_unique<IGraphicsMac>(this, kEditorWidth, kEditorHeight, 0);
  mac->SetBundleID("com.Tarvik.vst3.TarvikHalvane");
  return mac.release();
#else
  // The Linux module, the tools and the tests draw offscreen.
  auto g = std::make_unique<IGraphicsHeadless>(this, kEditorWidth, kEditorHeight, 0);
  g->SetResourceFolder(EditorImageFolder());
  return g.release();
#endif
}

void TarvikHalvane::BuildEditor()
{
  // main thread, from the constructor; the editor is ours until it is bound,
  // so a control that cannot be made takes the editor with it.
  std::unique_ptr<IGraphics> owned(MakePlatformEditor());
  IGraphics* g = owned.get();
  mGraphics = g;
  g->SetBackgroundImage(kBackgroundImage.mId, kBackgroundImage.mFileName);
  if (auto* background = dynamic_cast<IBitmapControl*>(g->GetControl(0)); !background || !background->mImage.mBitmap)
    mMissingImages.push_back(kBackgroundImage.mFileName);

  IText light = LightEditorText();
  IText dark = DarkEditorText();
  IText menu = MenuEditorText();

  auto loadImage = [&](const EditorImage& image) {
    IFrameImage loaded = g->LoadFrameImage(image.mId, image.mFileName, image.mFrames, false);
    if (!loaded.mBitmap)
      mMissingImages.push_back(image.mFileName);
    return loaded;
  };
  IFrameImage selector = loadImage(kRoomSelectorImage);
  IFrameImage blackKnob = loadImage(kBlackKnobImage);
  IFrameImage handle = loadImage(kFaderHandleImage);
  IFrameImage meter = loadImage(kMeterImage);
  IFrameImage yellowKnob = loadImage(kYellowKnobImage);

  g->AddControl(new ISwitchFramesControl(this, 164, 35, kRoomType, selector, true, kBlendOver));
  for (const KnobPlace& k : kKnobs)
    g->AddControl(new IKnobMultiControlText(this, k.mX, k.mY, k.mParam, k.mLight ? yellowKnob : blackKnob,
                                            k.mLight ? &light : &dark, true, kTextBelow, -34));
  for (const DimensionPlace& d : kDimensions)
    g->AddControl(new IFaderControl(this, d.mFaderX, kFaderTop, kFaderLength, d.mParam, handle, kDirVertical, false));
  for (const DimensionPlace& d : kDimensions)
    g->AddControl(new ICaptionControl(this, d.mCaption, d.mParam, &light, true));
  mLeftMeterIdx = IControlHandle<IControl>(g, g->AddControl(new IBitmapControl(this, 194, 287, -1, meter, kBlendOver)));
  mRightMeterIdx = IControlHandle<IControl>(g, g->AddControl(new IBitmapControl(this, 194, 297, -1, meter, kBlendOver)));
  mRoomDisplay = IControlHandle<IRoomVardole>(g, g->AddControl(new IRoomVardole(this, IRECT(262, 161, 422, 269))));
  g->AddControl(new PresetFunctionsMenu(this, IRECT(171, 102, 441, 128), &menu));
  g->AddControl(new ITextControl(this, IRECT(33, 420, 109, 453), &dark, "v. 1.1.4"));

  BindEditor(owned.release());
}
