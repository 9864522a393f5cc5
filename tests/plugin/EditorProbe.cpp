// A module laid out and linked like the plug-in's bundle whose one export
// draws the editor as a host first shows it, so a test can move the bundle
// and see what the editor finds from where it was loaded.
#include <algorithm>
#include <cstdint>

#include "graphics/IGraphicsHeadless.h"
#include "plugin/TarvikHalvane.h"

// Copies up to count canvas pixels; answers the number of images missing.
extern "C" __attribute__((visibility("default"))) int HalvaneProbeEditor(uint32_t* pixels, int count)
{
  auto* plug = new TarvikHalvane(IFxInstanceInfo{});
  plug->LoadPresetSlot(0);
  auto* g = dynamic_cast<IGraphicsHeadless*>(plug->GetGraphics());
  int missing = static_cast<int>(plug->MissingEditorImages().size());
  if (g)
  {
    g->MarkAllControlsChanged();
    g->Tick();
    const int n = std::min(count, g->Width() * g->Height());
    std::copy(g->CanvasPixels(), g->CanvasPixels() + n, pixels);
  }
  plug->release();
  return missing;
}
