#include "aax/AAXDescription.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "aax/AAX_CEffectGUI_IFX.h"

namespace
{
// Marks an identifier as not set; DescribeComponent leaves out the AudioSuite property when it
// finds this value.
constexpr AAX_CTypeID kNone = AAX_FourCC("none");

// Identifiers by the number of the parsed channel configuration.
constexpr AAX_CTypeID kNativeTypeIds[] = {AAX_FourCC("EFN1"), AAX_FourCC("EFN2")};
constexpr AAX_CTypeID kAudioSuiteTypeIds[] = {AAX_FourCC("EFA1"), AAX_FourCC("EFA2")};
// The bound comes from the native table but also guards kAudioSuiteTypeIds, so both tables need
// the same length.
constexpr int kTypeIdCount = static_cast<int>(sizeof kNativeTypeIds / sizeof kNativeTypeIds[0]);

// Calls use for each line up to the first empty one.
template <typename Use>
void ForEachLine(const char* text, Use use)
{
  std::string line;
  line.reserve(128);
  const char* p = text;
  // An empty line ends the list: "A\nB\n" gives A and B, while "A\n\nB" gives A alone. A null text
  // gives no calls.
  while (p && *p && *p != '\n')
  {
    const char* end = std::strchr(p, '\n');
    // The last line may lack its newline; it then runs to the end of the string.
    line.assign(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
    // The pointer holds this line during the call alone, since the next line reuses the buffer.
    use(line.c_str());
    p = end ? end + 1 : nullptr;
  }
}

// The values follow the field order of AAX_SIFxEffectTexts. The channel text is a space-separated
// list of inputs-outputs pairs, here one mono and one stereo, matched by position to the
// identifier tables.
const AAX_SIFxEffectTexts kPluginTexts = {
    "TarvikHalvane\n", "Tarvik\n", "1-1 2-2", "com.Tarvik.aax.TarvikHalvane",
    AAX_FourCC("Tkvr"), AAX_FourCC("Tkhv"), 0x10104,
};
} // namespace

AAX_SIFxDescribeRecord::AAX_SIFxDescribeRecord()
  : mWantsGlobalMidi(false), mGlobalMidiName("GlobalMIDI"), mGlobalMidiMask(0xFFFF), mWantsInputMidi(false),
    mInputMidiName("InputMIDI"), mInputMidiMask(0xFFFF), mWantsTransport(false), mMeterCount(0), mMeterIds(nullptr),
    mAuxStemCount(0), mAuxStemNames{}, mAuxStemFormats{}, mInputStem(AAX_eStemFormat_Mono),
    mOutputStem(AAX_eStemFormat_Mono), mHostGui(false), mBypassable(true), mManufacturerCode(kNone),
    mProductCode(kNone), mNativeTypeId(kNone), mAudioSuiteTypeId(kNone), mLatencySamples(0)
{
  // The initializer leaves zeros in the array; each slot starts as mono instead.
  for (int32_t& format : mAuxStemFormats)
    format = AAX_eStemFormat_Mono;
}

// Counts outside 1 to 8, such as 0, give AAX_eStemFormat_None.
int32_t StemFormatForChannelCount(int channelCount)
{
  switch (channelCount)
  {
  case 1: return AAX_eStemFormat_Mono;
  case 2: return AAX_eStemFormat_Stereo;
  case 3: return AAX_eStemFormat_LCR;
  case 4: return AAX_eStemFormat_Quad;
  case 5: return AAX_eStemFormat_5_0;
  case 6: return AAX_eStemFormat_5_1;
  case 7: return AAX_eStemFormat_6_1;
  case 8: return AAX_eStemFormat_7_1_DTS;
  default: return AAX_eStemFormat_None;
  }
}

const AAX_SIFxEffectTexts& PluginEffectTexts() { return kPluginTexts; }

AAX_Result AAX_CIFxParameters::DescribeComponent(AAX_IEffectDescriptor* effect, const AAX_SIFxDescribeRecord& record)
{
  AAX_IComponentDescriptor* component = effect->NewComponentDescriptor();
  if (!component)
    return AAX_ERROR_NULL_OBJECT;
  AAX_Result r = 0;
  r |= record.mWantsGlobalMidi ? component->AddMIDINode(kAAX_FieldGlobalMidi, AAX_eMIDINodeType_Global,
                                                        record.mGlobalMidiName, record.mGlobalMidiMask)
                               : component->AddPrivateData(kAAX_FieldGlobalMidi, 4, 0);
  r |= record.mWantsInputMidi ? component->AddMIDINode(kAAX_FieldInputMidi, AAX_eMIDINodeType_LocalInput,
                                                       record.mInputMidiName, record.mInputMidiMask)
                              : component->AddPrivateData(kAAX_FieldInputMidi, 4, 0);
  r |= record.mWantsTransport
           ? component->AddMIDINode(kAAX_FieldTransport, AAX_eMIDINodeType_Transport, "Transport", 0xFFFF)
           : component->AddPrivateData(kAAX_FieldTransport, 4, 0);
  r |= component->AddAudioIn(kAAX_FieldInputs);
  r |= component->AddAudioOut(kAAX_FieldOutputs);
  r |= component->AddAudioBufferLength(kAAX_FieldBufferLength);
  r |= record.mMeterCount > 0
           ? component->AddMeters(kAAX_FieldMeters, record.mMeterIds, static_cast<uint32_t>(record.mMeterCount))
           : component->AddPrivateData(kAAX_FieldMeters, 4, 0);
  for (int32_t i = 0; i < record.mAuxStemCount && i < 16; ++i)
    r |= component->AddAuxOutputStem(0, record.mAuxStemFormats[i], record.mAuxStemNames[i]);
  r |= component->AddPrivateData(kAAX_FieldInstance, 8, 0);

  AAX_IPropertyMap* properties = component->NewPropertyMap();
  if (!properties)
    return r | AAX_ERROR_NULL_OBJECT;
  if (record.mHostGui)
    properties->AddProperty(AAX_eProperty_UsesClientGUI, 1);
  r |= properties->AddProperty(AAX_eProperty_LatencyContribution, record.mLatencySamples);
  r |= properties->AddProperty(AAX_eProperty_InputStemFormat, record.mInputStem);
  r |= properties->AddProperty(AAX_eProperty_OutputStemFormat, record.mOutputStem);
  r |= properties->AddProperty(AAX_eProperty_CanBypass, record.mBypassable ? 1 : 0);
  r |= properties->AddProperty(AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(record.mManufacturerCode));
  r |= properties->AddProperty(AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(record.mProductCode));
  r |= properties->AddProperty(AAX_eProperty_PlugInID_Native, static_cast<AAX_CPropertyValue>(record.mNativeTypeId));
  if (record.mAudioSuiteTypeId != kNone)
    r |= properties->AddProperty(AAX_eProperty_PlugInID_AudioSuite,
                                 static_cast<AAX_CPropertyValue>(record.mAudioSuiteTypeId));
  r |= component->AddProcessProc_Native(AAX_CIFxParameters::RenderProcedure(record.mOutputStem), properties, nullptr,
                                        nullptr, nullptr);
  r |= effect->AddComponent(component);
  return r;
}

AAX_Result DescribeEffect(AAX_ICollection* collection, const AAX_SIFxEffectTexts& texts)
{
  // the host's registration thread; no plug-in object exists
  AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
  if (!descriptor)
    return AAX_ERROR_NULL_OBJECT;
  AAX_Result r = 0;
  ForEachLine(texts.mNames, [&](const char* line) {
    r |= descriptor->AddName(line);
    collection->AddPackageName(line);
  });
  r |= descriptor->AddCategory(AAX_ePlugInCategory_Reverb);

  int parsed = 0;
  for (const char* token = texts.mChannelIO; token;)
  {
    int inputs = 0;
    int outputs = 0;
    // A token that is not two numbers joined by a dash is skipped and uses up no identifier. For
    // "1-1 2-2" the first token reads 1 and 1 at index 0, the second 2 and 2 at index 1.
    if (std::sscanf(token, "%d-%d", &inputs, &outputs) == 2)
    {
      // The identifier tables end after two configurations; a further one is not described.
      if (parsed < kTypeIdCount)
      {
        // At least one input is described: "0-2" becomes mono in, stereo out.
        inputs = inputs > 1 ? inputs : 1;
        std::printf("***** inputs %d *****\n", inputs);
        AAX_SIFxDescribeRecord record;
        record.mInputStem = StemFormatForChannelCount(inputs);
        record.mOutputStem = StemFormatForChannelCount(outputs);
        record.mManufacturerCode = texts.mManufacturerCode;
        record.mProductCode = texts.mProductCode;
        record.mNativeTypeId = kNativeTypeIds[parsed];
        record.mAudioSuiteTypeId = kAudioSuiteTypeIds[parsed];
        record.mBypassable = true;
        record.mWantsInputMidi = false;
        record.mInputMidiName = "TarvikHalvane Midi";
        record.mInputMidiMask = 1;
        record.mWantsTransport = true;
        record.mLatencySamples = 0;
        r |= AAX_CIFxParameters::DescribeComponent(descriptor, record);
      }
      ++parsed;
    }
    const char* space = std::strchr(token, ' ');
    token = space ? space + 1 : nullptr;
  }

  r |= descriptor->AddProcPtr(reinterpret_cast<AAX_ProcPtr>(&NewEffectParameters),
                              kAAX_ProcPtrID_Create_EffectParameters);
  r |= descriptor->AddProcPtr(reinterpret_cast<AAX_ProcPtr>(&NewEffectGUI), kAAX_ProcPtrID_Create_EffectGUI);
  if (r == 0)
    r = collection->AddEffect(texts.mEffectId, descriptor);
  // Makers and version are set even when the effect was not added.
  ForEachLine(texts.mMakers, [&](const char* line) { collection->SetManufacturerName(line); });
  collection->SetPackageVersion(texts.mVersion);
  return r;
}

AAX_Result GetEffectDescriptions(AAX_ICollection* collection)
{
  return DescribeEffect(collection, PluginEffectTexts());
}
