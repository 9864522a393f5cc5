#pragma once

#include "plug/BuildPlatform.h"
#include "sdk/vst3/Factory.h"

#include "plugin/PlugInstance.h"

// The factory's create function: the new object's processor interface with
// one reference, or null when none could be made.
vst3::FUnknown* InstantiateComponent(void* context);

// The factory's one audio-effect class id, in this platform's byte order.
vst3::FUID PluginClassId();

VST3_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory();

#if HALVANE_OS_MAC
// What the bundle entry and exit call once the bundle is recorded and before
// it is let go; there is nothing to set up or tear down.
bool InitModule();
bool DeinitModule();
#endif
