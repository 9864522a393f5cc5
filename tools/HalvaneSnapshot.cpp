// Draws the plug-in's editor offscreen after a second of the test signal
// and writes it as a PNG:
//   halvane-snapshot [--preset NAME] [--silent] [--images DIR] OUTPUT.png
// --silent runs no audio: the editor as a host first shows it (the tests'
// golden picture). The six images come from DIR, by default from this
// build's bundle; a picture without them is refused.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/IGraphicsHeadless.h"
#include "plugin/TarvikHalvane.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "tools/BesideTool.h"
#include "tools/PngWriter.h"
#include "tools/TestSignal.h"

namespace
{
constexpr int kBlock = 512;
// A point inside the preset field.
constexpr int kPresetFieldX = 300;
constexpr int kPresetFieldY = 115;

int Usage()
{
  std::fprintf(stderr, "usage: halvane-snapshot [--preset NAME] [--silent] [--images DIR] OUTPUT.png\n");
  return 2;
}

// The Resources folder of the bundle built beside this tool.
std::string DefaultImageFolder()
{
  return PathBesideTool(HALVANE_DEFAULT_IMAGES_REL);
}

// Says why each image the editor lacks could not be had.
void ReportMissingImages(const TarvikHalvane& plug, const std::string& folder)
{
  for (const std::string& name : plug.MissingEditorImages())
  {
    const std::string path = folder + "/" + name.substr(name.find_last_of('/') + 1);
    const bool exists = access(path.c_str(), F_OK) == 0;
    std::fprintf(stderr, "halvane-snapshot: %s image %s\n", exists ? "cannot decode the" : "missing", path.c_str());
  }
}

// The second that ends 0.2 s into the tone burst (which starts at 1.2 s),
// so the meters stand near the burst's peak.
void RunSignal(TarvikHalvane& plug, const TestSignal& signal)
{
  const int last = std::min(signal.mFrames, signal.mSampleRate * 14 / 10);
  const int first = std::max(0, last - signal.mSampleRate);
  std::vector<double> left(kBlock), right(kBlock), outL(kBlock), outR(kBlock);
  double* in[] = {left.data(), right.data()};
  double* out[] = {outL.data(), outR.data()};
  plug.ConnectInputs(0, 2, true);
  plug.ConnectOutputs(0, 2, true);
  for (int at = first; at < last; at += kBlock)
  {
    const int n = std::min(kBlock, last - at);
    for (int i = 0; i < n; ++i)
    {
      left[static_cast<size_t>(i)] = signal.mSamples[2 * static_cast<size_t>(at + i)];
      right[static_cast<size_t>(i)] = signal.mSamples[2 * static_cast<size_t>(at + i) + 1];
    }
    plug.BindInputs(0, 2, in, 2);
    plug.BindOutputs(0, 2, out, 2);
    plug.RunBlock(n);
  }
}

// Chooses the preset in the editor's own preset menu, so the preset field
// shows it as it would after a user's choice.
bool ChoosePreset(TarvikHalvane& plug, IGraphicsHeadless& g, const std::string& name)
{
  for (int i = 0; i < plug.NPresets(); ++i)
  {
    if (name != plug.PresetSlotName(i))
      continue;
    IMouseKeys keys;
    keys.mLeftButton = true;
    g.QueueMenuChoice({i});
    g.DispatchPress(kPresetFieldX, kPresetFieldY, &keys);
    g.DispatchRelease(kPresetFieldX, kPresetFieldY, &keys);
    return plug.CurrentPresetIdx() == i;
  }
  return false;
}
} // namespace

int main(int argc, char** argv)
{
  std::string preset;
  std::string output;
  bool silent = false;
  std::string images;
  for (int i = 1; i < argc; ++i)
  {
    if (std::strcmp(argv[i], "--preset") == 0 && i + 1 < argc)
      preset = argv[++i];
    else if (std::strcmp(argv[i], "--silent") == 0)
      silent = true;
    else if (std::strcmp(argv[i], "--images") == 0 && i + 1 < argc)
      images = argv[++i];
    else if (argv[i][0] == '-' || !output.empty())
      return Usage();
    else
      output = argv[i];
  }
  if (output.empty())
    return Usage();

  if (images.empty())
    images = DefaultImageFolder();
  // The plug-in is linked in, not loaded from a bundle: name its images.
  TarvikHalvane::SetEditorImageFolder(images);
  const TestSignal signal = MakeTestSignal();
  auto* plug = new TarvikHalvane(IFxInstanceInfo{});
  int status = 0;
  auto* g = dynamic_cast<IGraphicsHeadless*>(plug->GetGraphics());
  if (!g)
  {
    std::fprintf(stderr, "halvane-snapshot: the plug-in has no offscreen editor\n");
    status = 1;
  }
  else if (!plug->MissingEditorImages().empty())
  {
    ReportMissingImages(*plug, images);
    status = 1;
  }
  else if (!plug->LoadPresetSlot(0) || (!preset.empty() && !ChoosePreset(*plug, *g, preset)))
  {
    std::fprintf(stderr, "halvane-snapshot: no preset \"%s\"\n", preset.c_str());
    status = 1;
  }
  else
  {
    vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample64, kBlock, static_cast<double>(signal.mSampleRate)};
    plug->setupProcessing(setup);
    if (!silent)
      RunSignal(*plug, signal);
    g->MarkAllControlsChanged();
    g->Tick();
    if (!WritePng(output, g->Canvas()))
    {
      std::fprintf(stderr, "halvane-snapshot: cannot write %s\n", output.c_str());
      status = 1;
    }
    else
    {
      std::printf("wrote %s (editor, preset \"%s\")\n", output.c_str(),
                  plug->PresetSlotName(plug->CurrentPresetIdx()));
    }
  }
  plug->release();
  return status;
}
