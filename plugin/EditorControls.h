#pragma once
// The stock controls the editor is built from.
#include "graphics/IBitmapControl.h"
#include "graphics/IFaderControl.h"
#include "graphics/IKnobControls.h"
#include "graphics/ISwitchControls.h"
#include "graphics/ITextControls.h"
