#pragma once
// The stock controls the editor is built from.
#include "graphics/IBitmapControl.h"
#include "plugin/StockControlStandIns.h"
