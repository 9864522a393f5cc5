// Draws the editor's six images into a folder (the plug-in's
// resources/img/vardole), and optionally a preview of the whole editor.
#include <cstdio>
#include <string>

#include "tools/ToolOutput.h"
#include "tools/artwork/PanelArtwork.h"
#include "tools/artwork/StripArtwork.h"

namespace {

constexpr const char* kUsage =
    "usage: halvane-artwork [--preview FILE.png] OUTPUT-FOLDER\n"
    "Draws the editor's six images into OUTPUT-FOLDER, made when it does not exist.\n"
    "  --preview FILE.png  also draw the whole editor at its default settings\n"
    "  --help              this text\n";

// Gives main its exit status for a bad command line, 2, as distinct from the 1 for a folder or
// image that could not be made.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "halvane-artwork: %s\n%s", problem.c_str(), kUsage);
  return 2;
}

// Passes the result on so that main can chain the writes and stop at the first failure, which is
// the one reported.
bool Write(artwork::ArtworkCanvas& c, const std::string& path) {
  if (c.WritePng(path)) return true;
  std::fprintf(stderr, "halvane-artwork: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir, preview;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Help is answered as soon as it is reached, so a bad argument in front of it is reported
    // instead.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--preview") {
      // An empty name is refused here because an empty preview later means that none was asked
      // for.
      if (i + 1 >= argc || argv[i + 1][0] == '\0') return Usage("--preview needs a file");
      preview = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (!dir.empty()) {
      return Usage("give one output folder");
    } else {
      dir = arg;
    }
  }
  if (dir.empty()) return Usage("give an output folder");
  // Checked before the folder is made, so that a wrong preview name leaves nothing on disk.
  if (!preview.empty() && !NamesAPng(preview)) return Usage("the preview " + preview + " is not named .png");
  if (!MakeOutputFolder("halvane-artwork", dir)) return 1;

  using namespace artwork;
  auto background = DrawBackground();
  auto blackKnob = DrawKnobStrip(KnobStyle::kBlack);
  auto yellowKnob = DrawKnobStrip(KnobStyle::kYellow);
  auto handle = DrawFaderHandle();
  auto meter = DrawMeterStrip();
  auto selector = DrawRoomSelector();

  // The && chain skips the images after a failed one, while those already written stay in the
  // folder.
  bool ok = Write(*background, dir + "/bkg-vardole.png") && Write(*blackKnob, dir + "/black-knob-vardole.png") &&
            Write(*handle, dir + "/fader-handle-vardole.png") && Write(*meter, dir + "/vumeter-vardole.png") &&
            Write(*yellowKnob, dir + "/yellow-knob-vardole.png") &&
            Write(*selector, dir + "/room-selector-vardole.png");
  if (ok && !preview.empty()) {
    // The preview is composed from the canvases still in memory, not from the files just written.
    // Its path is used as given, not taken relative to dir.
    auto view = DrawPreview(*background, *yellowKnob, *blackKnob, *handle, *meter, *selector);
    ok = Write(*view, preview);
  }
  return ok ? 0 : 1;
}
