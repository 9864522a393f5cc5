#include "graphics/IGraphicsHeadless.h"
#if defined(HALVANE_EDITOR_MAC)
#include "mac/IGraphicsMac.h"
#endif
#include "plugin/EditorControls.h"
#include "plugin/EditorImages.h"
#include "plugin/EditorStyle.h"
#include "plugin/IRoom.h"
#include "plugin/PresetFunctionsMenu.h"
#include "plugin/TarvikHalvane.h"

#ifndef HALVANE_RESOURCE_FOLDER
#define HALVANE_RESOURCE_FOLDER "plugin"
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

IFrameImage LoadImage(IGraphics* g, const EditorImage& image)
{
  return g->LoadFrameImage(image.mId, image.mFileName, image.mFrames, false);
}
} // namespace

IGraphics* TarvikHalvane::MakePlatformEditor()
{
#if defined(HALVANE_EDITOR_MAC)
  // The images are resources of the bundle with this identifier.
  auto* mac = new IGraphicsMac(this, kEditorWidth, kEditorHeight, 0);
  mac->SetBundleID("com.Tarvik.vst3.TarvikHalvane");
  return mac;
#else
  // Until the window back ends exist every build draws offscreen, which is
  // what the tools and tests use; a host is refused the view.
  auto* g = new IGraphicsHeadless(this, kEditorWidth, kEditorHeight, 0);
  g->SetResourceFolder(HALVANE_RESOURCE_FOLDER);
  return g;
#endif
}

void TarvikHalvane::BuildEditor()
{
  // main thread, from the constructor
  IGraphics* g = MakePlatformEditor();
  mGraphics = g;
  g->SetBackgroundImage(kBackgroundImage.mId, kBackgroundImage.mFileName);

  IText light = LightEditorText();
  IText dark = DarkEditorText();
  IText menu = MenuEditorText();

  IFrameImage selector = LoadImage(g, kRoomSelectorImage);
  IFrameImage blackKnob = LoadImage(g, kBlackKnobImage);
  IFrameImage handle = LoadImage(g, kFaderHandleImage);
  IFrameImage meter = LoadImage(g, kMeterImage);
  IFrameImage yellowKnob = LoadImage(g, kYellowKnobImage);

  g->AddControl(new ISwitchFramesControl(this, 164, 35, kRoomType, selector, true, kBlendOver));
  for (const KnobPlace& k : kKnobs)
    g->AddControl(new IKnobMultiControlText(this, k.mX, k.mY, k.mParam, k.mLight ? yellowKnob : blackKnob,
                                            k.mLight ? &light : &dark, true, kTextBelow, -34));
  for (const DimensionPlace& d : kDimensions)
    g->AddControl(new IFaderControl(this, d.mFaderX, kFaderTop, kFaderLength, d.mParam, handle, kDirVertical, false));
  for (const DimensionPlace& d : kDimensions)
    g->AddControl(new ICaptionControl(this, d.mCaption, d.mParam, &light, true));
  mLeftMeterIdx = g->AddControl(new IBitmapControl(this, 194, 287, -1, meter, kBlendOver));
  mRightMeterIdx = g->AddControl(new IBitmapControl(this, 194, 297, -1, meter, kBlendOver));
  mRoomDisplay = new IRoomVardole(this, IRECT(262, 161, 422, 269));
  g->AddControl(mRoomDisplay);
  g->AddControl(new PresetFunctionsMenu(this, IRECT(171, 102, 441, 128), &menu));
  g->AddControl(new ITextControl(this, IRECT(33, 420, 109, 453), &dark, "v. 1.1.4"));

  BindEditor(g);
}
