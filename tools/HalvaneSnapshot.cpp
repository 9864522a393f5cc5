// Draws the plug-in's editor offscreen after a second of the test signal
// and writes it as a PNG:
//   halvane-snapshot [--preset NAME] [--silent] [--images DIR] OUTPUT.png
// OUTPUT "-" is standard output.
// --silent runs no audio: the editor as a host first shows it (the tests'
// golden picture). The six images come from DIR, by default from the bundle
// halvane-render would take; a picture without them is refused.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/IGraphicsHeadless.h"
#include "plugin/TarvikHalvane.h"
#include "sdk/draw/LICE_Bitmap.h"
#include "tools/PngWriter.h"
#include "tools/TestSignal.h"
#include "tools/ToolOutput.h"
#include "tools/host/BundleSearch.h"
#include "tools/host/NameMatch.h"

namespace
{
constexpr int kBlock = 512;
// A point inside the preset field.
constexpr int kPresetFieldX = 300;
constexpr int kPresetFieldY = 115;

constexpr const char* kUsage =
    "usage: halvane-snapshot [--preset NAME] [--silent] [--images DIR] OUTPUT.png\n"
    "Draws the plug-in's editor after a second of the test signal into OUTPUT.png\n"
    "(\"-\": standard output).\n"
    "  --preset NAME  choose the factory preset NAME in the editor's menu first\n"
    "                 (letter case aside, as halvane-render matches it)\n"
    "  --silent       run no audio: the editor as a host first shows it\n"
    "  --images DIR   the editor's six images (default: the Resources of the\n"
    "                 TarvikHalvane.vst3 beside the tool, in the folder above it,\n"
    "                 in ~/.vst3, /usr/lib/vst3 or /usr/local/lib/vst3)\n"
    "  --help         this text\n";

int Usage(const char* problem)
{
  std::fprintf(stderr, "halvane-snapshot: %s\n%s", problem, kUsage);
  return 2;
}

// The Resources folder of the bundle halvane-render would take; empty, with
// the places looked at, when there is none.
std::string DefaultImageFolder(std::string& error)
{
  const std::string bundle = FindBundle(HALVANE_DEFAULT_PLUGIN_REL, error);
  if (bundle.empty())
  {
    error += " (give --images DIR)";
    return {};
  }
  return bundle + "/Contents/Resources";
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
bool ChoosePreset(TarvikHalvane& plug, IGraphicsHeadless& g, int index)
{
  if (index < 0)
    return false;
  IMouseKeys keys;
  keys.mLeftButton = true;
  g.QueueMenuChoice({index});
  g.DispatchPress(kPresetFieldX, kPresetFieldY, &keys);
  g.DispatchRelease(kPresetFieldX, kPresetFieldY, &keys);
  return plug.CurrentPresetIdx() == index;
}

// Standard output is the picture's alone: whatever the plug-in prints on
// its way goes to standard error instead.
std::FILE* TakeStandardOutput()
{
  std::fflush(stdout);
  const int picture = dup(STDOUT_FILENO);
  if (picture < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
    return nullptr;
  return fdopen(picture, "wb");
}

std::string PresetList(TarvikHalvane& plug)
{
  std::string known;
  for (int i = 0; i < plug.NPresets(); ++i)
    known += std::string(i ? ", " : "") + "\"" + plug.PresetSlotName(i) + "\"";
  return known;
}
} // namespace

int main(int argc, char** argv)
{
  std::string preset;
  bool choosePreset = false;
  std::string output;
  bool silent = false;
  std::string images;
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h")
    {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--preset")
    {
      if (i + 1 >= argc || argv[i + 1][0] == '\0')
        return Usage("--preset needs a name");
      preset = argv[++i];
      choosePreset = true;
    }
    else if (arg == "--silent")
      silent = true;
    else if (arg == "--images")
    {
      if (i + 1 >= argc || argv[i + 1][0] == '\0')
        return Usage("--images needs a folder");
      images = argv[++i];
    }
    else if (arg.size() > 1 && arg[0] == '-')
      return Usage(("unknown option " + arg).c_str());
    else if (!output.empty())
      return Usage("give one output file");
    else
      output = arg;
  }
  if (output.empty())
    return Usage("give an output file");
  if (output != "-" && !NamesAPng(output))
    return Usage(("the output " + output + " is not named .png").c_str());
  if (images.empty())
  {
    std::string error;
    images = DefaultImageFolder(error);
    if (images.empty())
    {
      std::fprintf(stderr, "halvane-snapshot: %s\n", error.c_str());
      return 1;
    }
  }
  std::FILE* toStdout = nullptr;
  if (output == "-" && !(toStdout = TakeStandardOutput()))
  {
    std::fprintf(stderr, "halvane-snapshot: cannot write to standard output\n");
    return 1;
  }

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
  else if (!plug->LoadPresetSlot(0))
  {
    std::fprintf(stderr, "halvane-snapshot: the plug-in does not load its first preset\n");
    status = 1;
  }
  else if (choosePreset &&
           !ChoosePreset(*plug, *g,
                         vst3host::FindByName(static_cast<std::size_t>(plug->NPresets()), preset,
                                              [&](std::size_t k) { return plug->PresetSlotName(static_cast<int>(k)); })))
  {
    std::fprintf(stderr, "halvane-snapshot: no preset \"%s\"; presets: %s\n", preset.c_str(),
                 PresetList(*plug).c_str());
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
    const char* shown = toStdout ? "standard output" : output.c_str();
    if (!(toStdout ? WritePng(toStdout, g->Canvas()) : WritePng(output, g->Canvas())))
    {
      std::fprintf(stderr, "halvane-snapshot: cannot write %s\n", shown);
      status = 1;
    }
    else
    {
      // Standard output may carry the picture; the summary then goes to standard error.
      std::fprintf(toStdout ? stderr : stdout, "wrote %s (editor, preset \"%s\")\n", shown,
                   plug->PresetSlotName(plug->CurrentPresetIdx()));
    }
  }
  plug->release();
  if (toStdout && std::fclose(toStdout) != 0 && status == 0)
  {
    std::fprintf(stderr, "halvane-snapshot: cannot write to standard output\n");
    status = 1;
  }
  return status;
}
