#pragma once

// The build picks the host-format wrapper the plug-in class derives from.
#if defined(HALVANE_FORMAT_AAX)
#include "aax/IFxAAX.h"
using IFxPluginBase = IFxAAX;
#else
#include "vst3/IFxVST3.h"
using IFxPluginBase = IFxVST3;
#endif
