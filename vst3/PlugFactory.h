#pragma once

#include "sdk/vst3/Factory.h"

#include "plugin/PlugInstance.h"

// The factory's create function: the new object's processor interface with
// one reference, or null when none could be made.
vst3::FUnknown* InstantiateComponent(void* context);

// The factory's one audio-effect class id, in this platform's byte order.
vst3::FUID PluginClassId();

VST3_EXPORT vst3::IPluginFactory* VST3_CALL GetPluginFactory();
