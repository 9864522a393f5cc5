#pragma once
#include <memory>

#include "tools/artwork/ArtworkCanvas.h"

namespace artwork {

// The editor background: panels, printed labels, range marks, fader grooves,
// the screen with the preset field, the meters' scale and the room display's
// grid, all placed around the control rectangles of EditorLayout.h.
std::unique_ptr<ArtworkCanvas> DrawBackground();

// The background with every control drawn over it as the editor would show
// the default settings; only for looking at the artwork.
std::unique_ptr<ArtworkCanvas> DrawPreview(ArtworkCanvas& background, ArtworkCanvas& yellowKnob,
                                           ArtworkCanvas& blackKnob, ArtworkCanvas& handle,
                                           ArtworkCanvas& meter, ArtworkCanvas& selector);

}  // namespace artwork
