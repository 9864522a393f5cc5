/*
 * MakePlug yields an instance with preset 0 loaded and processing set up for 64-bit samples, ready
 * for RunStereo, which sends one block through it and returns what comes out.
 */
#include "tests/plugin/PluginTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Before any test makes an instance: the plug-in is linked in, not loaded
// from its bundle.
const bool kImagesNamed = [] {
  TarvikHalvane::SetEditorImageFolder(HALVANE_EDITOR_IMAGE_FOLDER);
  return true;
}();
} // namespace

PlugPtr MakePlug(double rate, int maxBlock)
{
  PlugPtr plug(new TarvikHalvane(IFxInstanceInfo{}));
  plug->LoadPresetSlot(0);
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, maxBlock, rate};
  EXPECT_EQ(plug->setupProcessing(setup), vst3::kResultOk);
  return plug;
}

IGraphicsHeadless* HeadlessEditor(TarvikHalvane& plug)
{
  // Null when the instance has no graphics, or graphics of another kind.
  return dynamic_cast<IGraphicsHeadless*>(plug.GetGraphics());
}

std::vector<double> RunStereo(TarvikHalvane& plug, std::vector<double> left, std::vector<double> right,
                              std::vector<double>* rightOut)
{
  // The left input sets the block length and the size of both outputs, so right must hold at least
  // as many samples.
  std::vector<double> outL(left.size()), outR(left.size());
  double* in[] = {left.data(), right.data()};
  double* out[] = {outL.data(), outR.data()};
  plug.ConnectInputs(0, 2, true);
  plug.ConnectOutputs(0, 2, true);
  plug.BindInputs(0, 2, in, 2);
  plug.BindOutputs(0, 2, out, 2);
  plug.RunBlock(static_cast<int>(left.size()));
  if (rightOut)
    *rightOut = outR;
  return outL;
}
