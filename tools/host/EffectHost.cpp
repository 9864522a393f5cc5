/*
 * Takes one effect from class lookup through block processing to teardown. Open collects the
 * component, processor, controller and unit-info interfaces, then caches parameter descriptions
 * and preset names, which the lookup methods answer from. SetChannels settles the bus arrangement,
 * Start activates the effect, Process feeds it blocks, and Stop and Close undo those steps in
 * reverse. The interface pointers are owned references that Close gives back, while mActive and
 * mProcessing record how far Start got.
 */
#include "tools/host/EffectHost.h"

#include <algorithm>
#include <cstring>

#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "sdk/vst3/helpers/StringConvert.h"
#include "tools/host/NameMatch.h"

namespace vst3host {

using namespace vst3;

namespace {

// Reads a fixed-size text field of the given number of UTF-16 units. The copy is cut at its first
// null, so a field filled to the last unit without a terminator is still read within bounds. At
// 128 units the UTF-8 form needs at most 384 bytes, which the buffer holds.
std::string ToUtf8(const char16* text, int32 units)
{
  std::u16string bounded(text, static_cast<size_t>(std::max(0, units)));
  bounded.resize(std::char_traits<char16>::length(bounded.c_str()));
  char buffer[512];
  ConvertToUTF8(bounded.c_str(), buffer, sizeof(buffer));
  return buffer;
}

std::u16string ToUtf16(const std::string& text)
{
  // UTF-16 never needs more units than UTF-8 needs bytes, so the text's length plus a terminator
  // is enough room.
  std::u16string out(text.size() + 1, u'\0');
  const int32 n = ConvertToUTF16(text.c_str(), out.data(), static_cast<int32>(out.size()));
  out.resize(static_cast<size_t>(std::max(0, n)));
  return out;
}

// Nulling the pointer makes a second release harmless, which lets Close run after a partial Open
// or more than once.
template <typename T>
void Release(T*& p)
{
  if (p)
    p->release();
  p = nullptr;
}

} // namespace

// Builds the effect in stages and returns false at the first one it cannot do without. Once the
// component exists, a failing stage calls Close, so no half-opened effect stays behind. A missing
// controller or unit info is tolerated.
bool EffectHost::Open(IPluginFactory* factory, const std::u16string& hostName, std::string& error)
{
  // main thread
  Close();
  if (!factory)
  {
    error = "no plug-in factory";
    return false;
  }
  PClassInfo info{};
  bool found = false;
  for (int32 i = 0; i < factory->countClasses() && !found; ++i)
    found = factory->getClassInfo(i, &info) == kResultOk && std::strncmp(info.category, kVstAudioEffectClass, 32) == 0;
  if (!found)
  {
    error = "the module has no audio-effect class";
    return false;
  }
  // strnlen bounds the copy in case the name fills its array without a terminator.
  mClassName.assign(info.name, strnlen(info.name, sizeof(info.name)));

  void* obj = nullptr;
  if (factory->createInstance(info.cid, IComponent::iid, &obj) != kResultOk || !obj)
  {
    error = "the factory did not create \"" + mClassName + "\"";
    return false;
  }
  mComponent = static_cast<IComponent*>(obj);
  mHost = new HostApplication(hostName);
  if (mComponent->initialize(mHost) != kResultOk)
  {
    error = "\"" + mClassName + "\" refused to initialise";
    Close();
    return false;
  }
  if (mComponent->queryInterface(IAudioProcessor::iid, &obj) != kResultOk || !obj)
  {
    error = "\"" + mClassName + "\" is no audio processor";
    Close();
    return false;
  }
  mProcessor = static_cast<IAudioProcessor*>(obj);

  // An effect that answers for IEditController itself is a single component. Otherwise the
  // component names a controller class, which the same factory creates. If neither works,
  // mController stays null and Open still succeeds, with empty parameter and preset lists.
  if (mComponent->queryInterface(IEditController::iid, &obj) == kResultOk && obj)
  {
    mController = static_cast<IEditController*>(obj);
  }
  else
  {
    TUID controllerId{};
    if (mComponent->getControllerClassId(controllerId) == kResultOk &&
        factory->createInstance(controllerId, IEditController::iid, &obj) == kResultOk && obj)
    {
      mController = static_cast<IEditController*>(obj);
      mSeparateController = true;
      // A controller that refuses to initialise is dropped and the effect carries on without one.
      // Clearing the flag matters because SetState calls through mController whenever it is set.
      if (mController->initialize(mHost) != kResultOk)
      {
        Release(mController);
        mSeparateController = false;
      }
      else
      {
        // A separate controller does not share the component's data, so it is given the
        // component's current state before its parameters are read. If the component gives no
        // state, this step is skipped and Open goes on.
        std::vector<unsigned char> state;
        std::string ignored;
        if (GetState(state, ignored))
        {
          MemoryStream stream(std::move(state));
          stream.setShortReadResult(kResultFalse);
          mController->setComponentState(&stream);
        }
      }
    }
  }
  if (mController && mController->queryInterface(IUnitInfo::iid, &obj) == kResultOk && obj)
    mUnitInfo = static_cast<IUnitInfo*>(obj);

  // Parameters come first: the preset fallback searches mParams for the program-change parameter.
  ReadParameters();
  ReadPresets();
  return true;
}

// Stops processing before anything is terminated, and terminates each object before dropping the
// references to it. The host object goes last because the plug-in received it in initialize. The
// class name is kept.
void EffectHost::Close()
{
  // main thread
  Stop();
  // In a single-component effect the controller is an interface of the component, so terminating
  // it here as well would terminate the same effect twice.
  if (mController && mSeparateController)
    mController->terminate();
  Release(mUnitInfo);
  Release(mController);
  if (mComponent)
    mComponent->terminate();
  Release(mProcessor);
  Release(mComponent);
  Release(mHost);
  mSeparateController = false;
  mParams.clear();
  mPresets.clear();
}

bool EffectHost::ReadParameters()
{
  mParams.clear();
  if (!mController)
    return false;
  const int32 count = mController->getParameterCount();
  for (int32 i = 0; i < count; ++i)
  {
    ParameterInfo info{};
    // Parameters without readable info are skipped, so a position in mParams can differ from the
    // controller's index; use mId to address a parameter.
    if (mController->getParameterInfo(i, info) != kResultOk)
      continue;
    ParamDesc d;
    d.mId = info.id;
    d.mTitle = ToUtf8(info.title, 128);
    d.mUnits = ToUtf8(info.units, 128);
    d.mStepCount = info.stepCount;
    d.mFlags = info.flags;
    d.mDefaultNormalized = info.defaultNormalizedValue;
    // The plain range is found by converting the two ends of the normalized range, since the info
    // holds only normalized values.
    d.mMin = ToPlain(info.id, 0.0);
    d.mMax = ToPlain(info.id, 1.0);
    d.mDefault = ToPlain(info.id, info.defaultNormalizedValue);
    d.mDefaultText = DisplayText(info.id, info.defaultNormalizedValue);
    mParams.push_back(std::move(d));
  }
  return true;
}

void EffectHost::ReadPresets()
{
  mPresets.clear();
  if (mUnitInfo)
  {
    // Some effects answer their list without counting it, so index 0 is always asked.
    const int32 lists = std::max<int32>(mUnitInfo->getProgramListCount(), 1);
    // The first list that yields names wins; later lists are not read.
    for (int32 l = 0; l < lists && mPresets.empty(); ++l)
    {
      ProgramListInfo list{};
      if (mUnitInfo->getProgramListInfo(l, list) != kResultOk)
        continue;
      for (int32 k = 0; k < list.programCount; ++k)
      {
        String128 name{};
        // A name that cannot be read becomes an empty entry, which keeps each position equal to
        // its program number. FindPreset never matches an empty name.
        mPresets.push_back(mUnitInfo->getProgramName(list.id, k, name) == kResultOk ? ToUtf8(name, 128) : "");
      }
    }
  }
  const ParamDesc* pc = ProgramChangeParameter();
  // Without a list, the presets are the display texts at each step. A step count of 4 gives five
  // entries, at 0, 0.25, 0.5, 0.75 and 1.
  if (mPresets.empty() && pc && pc->mStepCount > 0)
  {
    for (int32 k = 0; k <= pc->mStepCount; ++k)
      mPresets.push_back(DisplayText(pc->mId, static_cast<double>(k) / pc->mStepCount));
  }
}

// The pointer refers into mParams, so it is valid only until the next Open or Close.
const ParamDesc* EffectHost::FindParameter(const std::string& title) const
{
  const int i = FindByName(mParams.size(), title, [this](size_t k) { return mParams[k].mTitle; });
  return i < 0 ? nullptr : &mParams[static_cast<size_t>(i)];
}

int EffectHost::FindPreset(const std::string& name) const
{
  return FindByName(mPresets.size(), name, [this](size_t k) { return mPresets[k]; });
}

const ParamDesc* EffectHost::ProgramChangeParameter() const
{
  for (const ParamDesc& d : mParams)
    if (d.mFlags & ParameterInfo::kIsProgramChange)
      return &d;
  return nullptr;
}

// Spreads the presets evenly over 0 to 1: with 4 steps, preset 3 gives 0.75. Without a stepped
// parameter the preset count less one serves as the step count, at least 1 to avoid dividing by
// zero. Clamping turns the -1 of a failed FindPreset into 0, the value of preset 0, so check the
// index first.
double EffectHost::PresetValue(int k) const
{
  const ParamDesc* pc = ProgramChangeParameter();
  const int steps = pc && pc->mStepCount > 0 ? pc->mStepCount : std::max<int>(static_cast<int>(mPresets.size()) - 1, 1);
  return std::clamp(static_cast<double>(k) / steps, 0.0, 1.0);
}

// Without a controller the value passes through unchanged, as it does in ToNormalized.
double EffectHost::ToPlain(ParamID id, double normalized) const
{
  return mController ? mController->normalizedParamToPlain(id, normalized) : normalized;
}

double EffectHost::ToNormalized(ParamID id, double plain) const
{
  return mController ? mController->plainParamToNormalized(id, plain) : plain;
}

double EffectHost::Normalized(ParamID id) const
{
  return mController ? mController->getParamNormalized(id) : 0.0;
}

std::string EffectHost::DisplayText(ParamID id, double normalized) const
{
  String128 text{};
  if (!mController || mController->getParamStringByValue(id, normalized, text) != kResultOk)
    return "";
  return ToUtf8(text, 128);
}

bool EffectHost::ValueOfText(ParamID id, const std::string& text, double& normalized) const
{
  const ParamDesc* d = nullptr;
  for (const ParamDesc& p : mParams)
    if (p.mId == id)
      d = &p;
  if (!d || !mController)
    return false;
  // For a stepped parameter the text is compared with what the controller displays at each step,
  // and the first match wins. With 2 steps the values tried are 0, 0.5 and 1. A text that matches
  // none still goes to the controller's own parser below.
  if (d->mStepCount > 0)
  {
    for (int32 k = 0; k <= d->mStepCount; ++k)
    {
      const double n = static_cast<double>(k) / d->mStepCount;
      if (EqualIgnoringCase(DisplayText(id, n), text))
      {
        normalized = n;
        return true;
      }
    }
  }
  std::u16string wide = ToUtf16(text);
  return mController->getParamValueByString(id, wide.data(), normalized) == kResultOk;
}

// The caller's bytes are replaced only on success.
bool EffectHost::GetState(std::vector<unsigned char>& bytes, std::string& error)
{
  // main thread
  MemoryStream stream;
  if (!mComponent || mComponent->getState(&stream) != kResultOk)
  {
    error = "the effect did not give its state";
    return false;
  }
  bytes = stream.bytes();
  return true;
}

bool EffectHost::SetState(const std::vector<unsigned char>& bytes, std::string& error)
{
  // main thread
  MemoryStream stream(bytes);
  // A state cut short reads as its end to a plug-in that checks the result.
  stream.setShortReadResult(kResultFalse);
  if (!mComponent || mComponent->setState(&stream) != kResultOk)
  {
    error = "the effect refused the state";
    return false;
  }
  // The component has read the stream forward, so it is rewound for the controller to start at the
  // first byte. The controller's answer does not affect the result.
  if (mSeparateController)
  {
    stream.rewind();
    mController->setComponentState(&stream);
  }
  return true;
}

// Needs a successful Open, since the interfaces are used without a null check. mChannels changes
// only once the arrangement is accepted, and Process takes its channel count from there.
bool EffectHost::SetChannels(int channels, std::string& error)
{
  // main thread
  if (channels != 1 && channels != 2)
  {
    error = std::to_string(channels) + " channels: only mono and stereo are rendered";
    return false;
  }
  const int32 ins = mComponent->getBusCount(kAudio, kInput);
  const int32 outs = mComponent->getBusCount(kAudio, kOutput);
  if (ins < 1 || outs < 1)
  {
    error = "the effect has no main audio input and output";
    return false;
  }
  SpeakerArrangement in = channels == 1 ? SpeakerArr::kMono : SpeakerArr::kStereo;
  SpeakerArrangement out = in;
  SpeakerArrangement granted = 0;
  // An effect may answer kResultOk and still settle on another layout, so the output arrangement
  // is read back and compared. If it cannot be read back, the first answer stands.
  if (mProcessor->setBusArrangements(&in, 1, &out, 1) != kResultOk ||
      (mProcessor->getBusArrangement(kOutput, 0, granted) == kResultOk && granted != out))
  {
    error = std::string("the effect refuses the ") + (channels == 1 ? "mono" : "stereo") + " arrangement";
    return false;
  }
  mComponent->activateBus(kAudio, kInput, 0, true);
  mComponent->activateBus(kAudio, kOutput, 0, true);
  mChannels = channels;
  return true;
}

// The order matters: the sample size is checked and the set-up handed over while the effect is
// inactive, then it is activated, then told that processing begins. A failure before activation
// leaves nothing for Stop to undo.
bool EffectHost::Start(double sampleRate, int maxBlock, bool sample64, std::string& error)
{
  // main thread
  const int32 size = sample64 ? kSample64 : kSample32;
  if (mProcessor->canProcessSampleSize(size) != kResultOk)
  {
    error = std::string("the effect cannot process ") + (sample64 ? "64" : "32") + "-bit samples";
    return false;
  }
  ProcessSetup setup{kOffline, size, maxBlock, sampleRate};
  if (mProcessor->setupProcessing(setup) != kResultOk)
  {
    error = "the effect refused the processing set-up";
    return false;
  }
  if (mComponent->setActive(true) != kResultOk)
  {
    error = "the effect did not activate";
    return false;
  }
  mActive = true;
  // Effects that need no start signal answer kNotImplemented.
  mProcessor->setProcessing(true);
  mProcessing = true;
  mSample64 = sample64;
  return true;
}

// The pointers are reinterpreted by the sample size given to Start, so passing float buffers after
// a 64-bit Start would misread memory. Everything built here lives on the stack.
bool EffectHost::Process(void** inputs, void** outputs, int frames, IParameterChanges* changes)
{
  // audio thread
  AudioBusBuffers in{};
  AudioBusBuffers out{};
  in.numChannels = out.numChannels = mChannels;
  if (mSample64)
  {
    in.channelBuffers64 = reinterpret_cast<Sample64**>(inputs);
    out.channelBuffers64 = reinterpret_cast<Sample64**>(outputs);
  }
  else
  {
    in.channelBuffers32 = reinterpret_cast<Sample32**>(inputs);
    out.channelBuffers32 = reinterpret_cast<Sample32**>(outputs);
  }
  // Zero-initialising leaves the fields not set below, such as events and output parameter
  // changes, null.
  ProcessData data{};
  data.processMode = kOffline;
  data.symbolicSampleSize = mSample64 ? kSample64 : kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  data.inputParameterChanges = changes;
  return mProcessor->process(data) == kResultOk;
}

// Reverses Start. The flags make it harmless before Start or when repeated, and they guard the
// pointers, as only Start sets them.
void EffectHost::Stop()
{
  // main thread
  if (mProcessing)
    mProcessor->setProcessing(false);
  if (mActive)
    mComponent->setActive(false);
  mProcessing = mActive = false;
}

uint32 EffectHost::TailSamples() const { return mProcessor ? mProcessor->getTailSamples() : 0; }

} // namespace vst3host
