#pragma once
#include <memory>

#include "tools/artwork/ArtworkCanvas.h"

// The editor's image strips, frames stacked from top to bottom at the sizes
// the editor layout loads them with.
namespace artwork {

enum class KnobStyle { kYellow, kBlack };

// Angle of frame k (1-based) of a knob strip in radians, 0 pointing up,
// growing clockwise.
double KnobAngle(int frame);

std::unique_ptr<ArtworkCanvas> DrawKnobStrip(KnobStyle style);
std::unique_ptr<ArtworkCanvas> DrawFaderHandle();
std::unique_ptr<ArtworkCanvas> DrawMeterStrip();
std::unique_ptr<ArtworkCanvas> DrawRoomSelector();

}  // namespace artwork
