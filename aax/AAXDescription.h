#pragma once
#include "aax/AAX_CIFxParameters.h"

// One processing component's description, adjusted per channel configuration.
struct AAX_SIFxDescribeRecord
{
  AAX_SIFxDescribeRecord();

  bool mWantsGlobalMidi;
  const char* mGlobalMidiName;
  uint32_t mGlobalMidiMask;
  bool mWantsInputMidi;
  const char* mInputMidiName;
  uint32_t mInputMidiMask;
  bool mWantsTransport;
  int32_t mMeterCount;
  const uint32_t* mMeterIds;
  int32_t mAuxStemCount;
  const char* mAuxStemNames[16];
  int32_t mAuxStemFormats[16];
  int32_t mInputStem;
  int32_t mOutputStem;
  bool mHostGui;
  bool mBypassable;
  uint32_t mManufacturerCode;
  uint32_t mProductCode;
  uint32_t mNativeTypeId;
  uint32_t mAudioSuiteTypeId;
  int32_t mLatencySamples;
};

int32_t StemFormatForChannelCount(int channelCount);

// What the description tells the host about an effect: line lists of names
// and makers, the channel configurations, the codes and the version.
struct AAX_SIFxEffectTexts
{
  const char* mNames;
  const char* mMakers;
  const char* mChannelIO;
  const char* mEffectId;
  uint32_t mManufacturerCode;
  uint32_t mProductCode;
  uint32_t mVersion;
};

// The reverb's own texts, as GetEffectDescriptions gives them.
const AAX_SIFxEffectTexts& PluginEffectTexts();

// GetEffectDescriptions for any set of texts.
AAX_Result DescribeEffect(AAX_ICollection* collection, const AAX_SIFxEffectTexts& texts);
