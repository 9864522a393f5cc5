// Draws the editor's six images into a folder (the plug-in's
// resources/img/vardole), and optionally a preview of the whole editor.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/artwork/PanelArtwork.h"
#include "tools/artwork/StripArtwork.h"

namespace {

// Reports a failure itself, so main only has to pass the result on.
bool Write(artwork::ArtworkCanvas& c, const std::string& path) {
  if (c.WritePng(path)) return true;
  std::fprintf(stderr, "halvane-artwork: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

// Returns 0 when everything was written, 1 when a picture could not be written and 2 for wrong
// arguments.
int main(int argc, char** argv) {
  std::string dir, preview;
  for (int i = 1; i < argc; ++i) {
    // As the last argument, --preview has no file name to take and falls through to the usage
    // message, as does a second folder.
    if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc)
      preview = argv[++i];
    else if (dir.empty() && argv[i][0] != '-')
      dir = argv[i];
    else {
      std::fprintf(stderr, "usage: halvane-artwork [--preview FILE.png] OUTPUT-FOLDER\n");
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: halvane-artwork [--preview FILE.png] OUTPUT-FOLDER\n");
    return 2;
  }

  using namespace artwork;
  auto background = DrawBackground();
  auto blackKnob = DrawKnobStrip(KnobStyle::kBlack);
  auto yellowKnob = DrawKnobStrip(KnobStyle::kYellow);
  auto handle = DrawFaderHandle();
  auto meter = DrawMeterStrip();
  auto selector = DrawRoomSelector();

  // The chain stops at the first failure: later images are not written, and those already written
  // stay in the folder.
  bool ok = Write(*background, dir + "/bkg-vardole.png") && Write(*blackKnob, dir + "/black-knob-vardole.png") &&
            Write(*handle, dir + "/fader-handle-vardole.png") && Write(*meter, dir + "/vumeter-vardole.png") &&
            Write(*yellowKnob, dir + "/yellow-knob-vardole.png") &&
            Write(*selector, dir + "/room-selector-vardole.png");
  // The preview is composed from the canvases in memory, not from the files just written.
  if (ok && !preview.empty()) {
    auto view = DrawPreview(*background, *yellowKnob, *blackKnob, *handle, *meter, *selector);
    ok = Write(*view, preview);
  }
  return ok ? 0 : 1;
}
