// A one-parameter gain effect on our helper bases, built as a real module so
// that the C harness can prove the binary interface end to end.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "sdk/vst3/helpers/PluginFactory.h"
#include "sdk/vst3/helpers/SingleComponentEffect.h"

using namespace vst3;

namespace {

// Adds a gain, 64-bit blocks and an eight-byte state to the base class. Parameter 0 holds the gain
// for processing, for the controller calls and for the state alike.
class GainEffect : public SingleComponentEffect
{
public:
  tresult VST3_CALL initialize(FUnknown* context) override
  {
    tresult r = SingleComponentEffect::initialize(context);
    if (r != kResultOk)
      return r;
    addAudioInput(u"Stereo In", SpeakerArr::kStereo);
    addAudioOutput(u"Stereo Out", SpeakerArr::kStereo);
    // With the range 0 to 1 the normalized value is the gain itself, so no conversion is needed
    // below. The default of 1 passes the sound through unchanged.
    mParameters.addParameter(new RangeParameter(u"Gain", 0, u"", 0.0, 1.0, 1.0));
    return kResultOk;
  }

  tresult VST3_CALL canProcessSampleSize(int32 size) override
  {
    return size == kSample32 || size == kSample64 ? kResultOk : kResultFalse;
  }

  tresult VST3_CALL process(ProcessData& data) override
  {
    // audio thread
    if (IParameterChanges* changes = data.inputParameterChanges)
    {
      for (int32 i = 0; i < changes->getParameterCount(); ++i)
      {
        IParamValueQueue* q = changes->getParameterData(i);
        int32 offset = 0;
        ParamValue value = 0;
        // The last point of the queue sets the gain for the whole block: 0.75 followed by 0.25
        // plays all samples at 0.25. An empty queue asks for point -1, and a refusal keeps the old
        // gain.
        if (q && q->getParameterId() == 0 && q->getPoint(q->getPointCount() - 1, offset, value) == kResultOk)
          setParamNormalized(0, value);
      }
    }
    // Checked after the parameter changes, so a call without buses still takes over a new gain.
    if (data.numInputs < 1 || data.numOutputs < 1)
      return kResultOk;
    double gain = getParamNormalized(0);
    int32 channels = std::min(data.inputs[0].numChannels, data.outputs[0].numChannels);
    for (int32 c = 0; c < channels; ++c)
    {
      for (int32 i = 0; i < data.numSamples; ++i)
      {
        // Both formats multiply in double; the 32-bit branch rounds once, when storing.
        if (data.symbolicSampleSize == kSample64)
          data.outputs[0].channelBuffers64[c][i] = data.inputs[0].channelBuffers64[c][i] * gain;
        else
          data.outputs[0].channelBuffers32[c][i] = static_cast<float>(data.inputs[0].channelBuffers32[c][i] * gain);
      }
    }
    return kResultOk;
  }

  tresult VST3_CALL getState(IBStream* stream) override
  {
    double gain = getParamNormalized(0);
    int32 written = 0;
    // The state is the raw eight bytes of the double in the machine's byte order, and a short
    // write counts as failure.
    return stream && stream->write(&gain, 8, &written) == kResultOk && written == 8 ? kResultOk : kResultFalse;
  }

  tresult VST3_CALL setState(IBStream* stream) override
  {
    double gain = 0;
    int32 read = 0;
    // The value is read into a local first, so a missing, failing or short stream leaves the
    // current gain alone.
    if (!stream || stream->read(&gain, 8, &read) != kResultOk || read != 8)
      return kResultFalse;
    setParamNormalized(0, gain);
    return kResultOk;
  }
};

// The effect has several FUnknown bases, so the conversion must name one of them. The caller
// receives the new object's first reference.
FUnknown* CreateGainEffect(void*) { return static_cast<IAudioProcessor*>(new GainEffect); }

// Guards the module's factory pointer. The last release runs under it too, so
// a GetPluginFactory on another thread never revives a factory being deleted.
std::recursive_mutex gFactoryLock;
// A plain pointer without a reference of its own. It is null while no factory is alive, and the
// factory's destructor clears it.
CPluginFactory* gFactory = nullptr;

class GainFactory : public CPluginFactory
{
public:
  using CPluginFactory::CPluginFactory;
  ~GainFactory() override { gFactory = nullptr; }
  uint32 VST3_CALL release() override
  {
    // Covers the decrement and the deletion together. The mutex is global, so it can still be
    // unlocked after this object is gone.
    std::lock_guard lock(gFactoryLock);
    return CPluginFactory::release();
  }
};

} // namespace

VST3_EXPORT IPluginFactory* VST3_CALL GetPluginFactory()
{
  std::lock_guard lock(gFactoryLock);
  // A living factory is shared, and each caller gets a reference to release.
  if (gFactory)
  {
    gFactory->addRef();
    return gFactory;
  }
  PFactoryInfo info{};
  std::strcpy(info.vendor, "Halvane Tests");
  std::strcpy(info.url, "https://example.invalid");
  std::strcpy(info.email, "tests@example.invalid");
  info.flags = PFactoryInfo::kUnicode;
  // The new factory's first reference goes to the caller, so the last caller's release deletes it
  // and a later call builds another.
  gFactory = new GainFactory(info);

  PClassInfo2 cls{};
  FUID(0x1A2B3C4D, 0x5E6F7081, 0x546B7672, 0x5467616E).ToTUID(cls.cid);
  cls.cardinality = PClassInfo::kManyInstances;
  std::strcpy(cls.category, kVstAudioEffectClass);
  std::strcpy(cls.name, "HalvaneGain");
  cls.classFlags = kSimpleModeSupported;
  std::strcpy(cls.subCategories, "Fx");
  std::strcpy(cls.version, "1.0.0");
  std::strcpy(cls.sdkVersion, "VST 3.5.2");
  gFactory->registerClass(&cls, CreateGainEffect);
  return gFactory;
}

#if defined(_WIN32)
VST3_EXPORT bool InitDll() { return true; }
VST3_EXPORT bool ExitDll() { return true; }
#else
VST3_EXPORT bool ModuleEntry(void*) { return true; }
VST3_EXPORT bool ModuleExit() { return true; }
#endif
