/*
 * Presents one effect object to a VST3 host as component, edit controller, unit list and MIDI
 * mapping at once. The constructor fixes ports and bus labels, initialize turns them into buses
 * and host parameters, and setupProcessing sizes the engine; once setActive has switched the
 * component on, new arrangements and set-ups are refused. These main-thread calls share one
 * recursive mutex with the running block. Parameter ids tie the parts together: plug-in parameters
 * use their index, MIDI controllers follow them, and preset and bypass have fixed tags.
 * mParamGroups supplies both the unit ids put on parameters and the units listed to the host.
 */
#include "vst3/IFxVST3.h"
#include "vst3/IFxVST3View.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "sdk/vst3/HostApplication.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace
{
// Null counts as empty text. The result is built by reading the buffer up to its terminator, so
// the conversion has to leave one within the 256 units.
std::u16string Widen(const char* text)
{
  char16 buffer[256];
  ConvertToUTF16(text ? text : "", buffer, 256);
  return buffer;
}
} // namespace

// Counts outside 1 to 6 give kEmpty, which initialize takes to mean that there is no main input
// bus to add. Four channels map to first-order ambisonics, not to a quad layout.
SpeakerArrangement SpeakerArrangementFromChannelCount(int channels)
{
  switch (channels)
  {
  case 1: return SpeakerArr::kMono;
  case 2: return SpeakerArr::kStereo;
  case 3: return SpeakerArr::k30Music;
  case 4: return SpeakerArr::kAmbi1stOrderACN;
  case 5: return SpeakerArr::k50;
  case 6: return SpeakerArr::k51;
  default: return SpeakerArr::kEmpty;
  }
}

IFxVST3::IFxVST3(int nParams, const char* channelIOText, int nPresets, const char* effectName,
                 const char* productName, const char* makerName, int version, int uniqueId, int makerId,
                 int latency, bool doesMidi, bool doesChunks, bool isInstrument, int sidechainChannels)
  : IFxBase(nParams, channelIOText, nPresets, effectName, productName, makerName, version, uniqueId, makerId,
            latency, doesMidi, doesChunks, isInstrument, kWrapperVST3),
    mSidechainChannels(sidechainChannels)
{
  // Ports start out connected over their whole range, sidechain inputs included; ArrangeBuses
  // disconnects the same ranges when the host negotiates a layout.
  ConnectInputs(0, NInChannels(), true);
  ConnectOutputs(0, NOutChannels(), true);
  // One flag per input port and one value per plug-in parameter are sized here, so later code can
  // index them by port or parameter without growing them.
  mScratchHoldsHostInput.assign(static_cast<std::size_t>(NInChannels()), false);
  mValuesHostKnows.assign(static_cast<std::size_t>(NParams()), 0.0);
  CreateLatencyRing();
  NameInputBus(0, "Main Input");
  if (sidechainChannels)
    NameInputBus(1, "Aux Input");
  if (isInstrument)
  {
    char label[32];
    // One label per stereo pair, in step with the loop in initialize that adds the buses: 4 output
    // channels give k = 0 and 1, so "Output 1" and "Output 2". An odd channel left over still gets
    // a label.
    for (int k = 0; 2 * k < NOutChannels(); ++k)
    {
      std::snprintf(label, sizeof label, "Output %i", k + 1);
      NameOutputBus(k, label);
    }
  }
  else
  {
    NameOutputBus(0, "Output");
  }
}

IFxVST3::~IFxVST3()
{
  // Drops the pointers only. The list owns no references, so the views themselves are not released
  // here.
  mViews.clear();
}

// IUnitInfo and IMidiMapping are separate base subobjects, so each needs its own cast for the
// caller to get the right vtable pointer. The reference is added before the pointer is handed out,
// and other ids go to the base class.
tresult VST3_CALL IFxVST3::queryInterface(const TUID iid, void** obj)
{
  if (!obj)
    return kInvalidArgument;
  if (iidEqual(iid, IUnitInfo::iid))
  {
    addRef();
    *obj = static_cast<IUnitInfo*>(this);
    return kResultOk;
  }
  if (iidEqual(iid, IMidiMapping::iid))
  {
    addRef();
    *obj = static_cast<IMidiMapping*>(this);
    return kResultOk;
  }
  return SingleComponentEffect::queryInterface(iid, obj);
}

// Several bases declare addRef and release; overriding both here sends calls through whichever
// interface pointer to the single count in SingleComponentEffect.
uint32 VST3_CALL IFxVST3::addRef() { return SingleComponentEffect::addRef(); }

uint32 VST3_CALL IFxVST3::release() { return SingleComponentEffect::release(); }

// A null name matches nothing. With askBaseClass false only this class's own name counts, which is
// how isA(name) uses it.
bool IFxVST3::isTypeOf(const char* name, bool askBaseClass) const
{
  if (!name)
    return false;
  if (std::strcmp(name, "IFxVST3") == 0)
    return true;
  return askBaseClass && SingleComponentEffect::isTypeOf(name, true);
}

tresult VST3_CALL IFxVST3::initialize(FUnknown* context)
{
  // main thread; the buses change under the mutex, which a block holds.
  // A second initialisation would add every bus and host parameter again
  // and load preset 0 over the plug-in's state.
  if (mInitialized)
    return kResultFalse;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  try
  {
    tresult r = SingleComponentEffect::initialize(context);
    // Set only when the base accepted the context, so a refused initialisation can be tried again.
    mInitialized = r == kResultOk;
    IHostApplication* host = nullptr;
    if (context && context->queryInterface(IHostApplication::iid, reinterpret_cast<void**>(&host)) == kResultOk &&
        host)
    {
      // The host's field need not hold a terminator.
      String128 name16{};
      // One unit longer than String128 and zeroed, so the text ends even if the host filled all
      // 128 units.
      char16 terminated[129]{};
      if (host->getName(name16) == kResultOk)
      {
        std::memcpy(terminated, name16, sizeof name16);
        // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for two units),
        // so 128 units and the terminator fit.
        char name[129 * 3];
        ConvertToUTF8(terminated, name, sizeof name);
        SetHost(name, 0);
      }
    }
    if (r == kResultOk)
    {
      // The port count includes the sidechain: 4 input ports with 2 for the sidechain leave a
      // stereo main bus. A plug-in without main inputs gets 0 here and no main input bus.
      int mainInputs = NInChannels() - mSidechainChannels;
      SpeakerArrangement in = SpeakerArrangementFromChannelCount(mainInputs);
      const std::vector<std::string>& inLabels = InputBusLabels();
      const std::vector<std::string>& outLabels = OutputBusLabels();
      if (in > 0)
        addAudioInput(Widen(inLabels.empty() ? "" : inLabels[0].c_str()).c_str(), in);
      if (IsInstrument())
      {
        // Instruments expose their outputs as stereo buses, one per pair of channels, where an
        // effect has a single output bus of full width. A missing label becomes empty text.
        for (int k = 0; 2 * k < NOutChannels(); ++k)
        {
          const char* label = static_cast<std::size_t>(k) < outLabels.size() ? outLabels[k].c_str() : "";
          addAudioOutput(Widen(label).c_str(), SpeakerArr::kStereo);
        }
      }
      else
      {
        addAudioOutput(Widen(outLabels.empty() ? "" : outLabels[0].c_str()).c_str(),
                       SpeakerArrangementFromChannelCount(NOutChannels()));
      }
      if (mSidechainChannels)
      {
        if (mSidechainChannels > 2)
          mSidechainChannels = 2;
        // Added after the main input so that it lands at index 1, where ArrangeBuses looks for the
        // sidechain. It is an auxiliary bus with no default-active flag, so the host has to switch
        // it on.
        addAudioInput(Widen(inLabels.size() > 1 ? inLabels[1].c_str() : "").c_str(),
                      SpeakerArrangementFromChannelCount(mSidechainChannels), kAux, 0);
      }
      if (DoesMidi())
        addEventInput(u"MIDI Input", 1);
      // Parameters are published only after the base has initialised, since they go into the
      // container it provides.
      AddHostParameters();
    }
    LoadPresetSlot(0);
    if (host)
      host->release();
    return r;
  }
  catch (...)
  {
    // No exception may cross the plug-in interface into the host, so any failure becomes a result
    // code.
    return kOutOfMemory;
  }
}

// Fills the controller's container in the order the host lists it: preset, bypass, plug-in
// parameters, MIDI controllers. The preset entry is left out when there are no presets, and bypass
// is left out for instruments.
void IFxVST3::AddHostParameters()
{
  if (NPresets() > 0)
    mParameters.addParameter(u"Preset", u"", NPresets(), 0.0, ParameterInfo::kIsProgramChange, kPresetParamTag);
  if (!IsInstrument())
  {
    // Each parameter is owned until the container takes it: an allocation
    // that fails on the way must not leak it.
    auto bypass = std::make_unique<StringListParameter>(u"Bypass", kBypassParamTag, nullptr,
                                                        ParameterInfo::kCanAutomate | ParameterInfo::kIsList |
                                                            ParameterInfo::kIsBypass);
    // The order of the strings sets the values: "off" is index 0, normalized 0, and "on" is index
    // 1, normalized 1.
    bypass->appendString(u"off");
    bypass->appendString(u"on");
    mParameters.addParameter(bypass.release());
  }
  // Has to run before the loop, which looks up each parameter's group in mParamGroups to find its
  // unit.
  AssignUnits();
  for (int i = 0; i < NParams(); ++i)
  {
    IParam* param = GetParam(i);
    int32 flags = param->CanAutomate() ? ParameterInfo::kCanAutomate : 0;
    UnitID unit = kRootUnitId;
    // Unit 0 is the root, so group g becomes unit g + 1; the group at index 0 is unit 1. A
    // parameter with an empty group name stays in the root unit.
    if (param->GroupName()[0])
      for (std::size_t g = 0; g < mParamGroups.size(); ++g)
        if (std::strcmp(mParamGroups[g], param->GroupName()) == 0)
          unit = static_cast<UnitID>(g + 1);
    std::u16string title = Widen(param->Name());
    std::u16string units = Widen(param->UnitLabel());
    // The id is the plug-in index itself, so it stays stable even when a parameter of kind none is
    // skipped and the ids have a gap.
    ParamID id = static_cast<ParamID>(i);
    switch (param->Kind())
    {
    case kParamKindInteger:
    case kParamKindContinuous:
    {
      auto p = std::make_unique<RangeParameter>(title.c_str(), id, units.c_str(), param->Min(), param->Max(),
                                                param->Default(), 0, flags, unit);
      p->setPrecision(param->DisplayPrecision());
      mParameters.addParameter(p.release());
      break;
    }
    case kParamKindSwitch:
    case kParamKindChoice:
    {
      // Switches and choices become lists whose entries follow value order, so entry v shows the
      // text of value v.
      auto p = std::make_unique<StringListParameter>(title.c_str(), id, units.c_str(),
                                                     flags | ParameterInfo::kIsList, unit);
      for (int v = 0; v < param->ValueTextCount(); ++v)
        p->appendString(Widen(param->ValueText(v)).c_str());
      mParameters.addParameter(p.release());
      break;
    }
    case kParamKindNone: break;
    }
  }
  if (DoesMidi())
  {
    // Hidden-controller ids start right after the plug-in's own: with 10 parameters, controller 7
    // gets id 17. getMidiControllerAssignment computes the same sum, so the two must change
    // together.
    for (int cc = 0; cc < 128; ++cc)
    {
      auto p = std::make_unique<RangeParameter>(u"MIDI CC", static_cast<ParamID>(NParams() + cc), u"", 0, 127, 0,
                                                0, ParameterInfo::kCanAutomate);
      p->setPrecision(1);
      mParameters.addParameter(p.release());
    }
  }
}

// Collects distinct group names in order of first appearance. Parameters grouped "Osc", "", "Env",
// "Osc" give the list "Osc", "Env", hence units 1 and 2. Names are compared by content, since
// equal texts may lie at different addresses.
void IFxVST3::AssignUnits()
{
  // The groups point at the parameters' own texts and survive terminate, so
  // a second initialisation finds the same units.
  for (int i = 0; i < NParams(); ++i)
  {
    const char* group = GetParam(i)->GroupName();
    if (!group[0])
      continue;
    bool known = false;
    for (const char* g : mParamGroups)
      known = known || std::strcmp(g, group) == 0;
    if (!known)
      mParamGroups.push_back(group);
  }
}

tresult VST3_CALL IFxVST3::terminate()
{
  // main thread; the views belong to the host. The buses go under the mutex.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  // Forgets the views without releasing them. Clearing mInitialized lets a later initialize build
  // the buses and parameters again.
  mViews.clear();
  mInitialized = false;
  mActive = false;
  return SingleComponentEffect::terminate();
}

tresult VST3_CALL IFxVST3::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                              int32 numOuts)
{
  // main thread; replacing a bus allocates, and no exception may reach the host.
  // An active component may be processing: its buses stay as they are.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mActive)
    return kResultFalse;
  try
  {
    return ArrangeBuses(inputs, numIns, outputs, numOuts);
  }
  catch (...)
  {
    return kOutOfMemory;
  }
}

tresult IFxVST3::ArrangeBuses(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs, int32 numOuts)
{
  // A missing array or a zero bus count reads as 0 channels, so the entries are not touched before
  // the layout has been judged.
  int a = numIns > 0 && inputs ? SpeakerArr::getChannelCount(inputs[0]) : 0;
  int b = numOuts > 0 && outputs ? SpeakerArr::getChannelCount(outputs[0]) : 0;
  // A refused arrangement leaves the buses as they were: the host goes on
  // with the ones it reads back.
  const bool mainOnly = numIns == 1 && mSidechainChannels == 0;
  const bool withSidechain = numIns == 2 && mSidechainChannels != 0;
  // The host must offer exactly one input bus without a sidechain, or two with one, and the main
  // channel counts must be a pair LegalIO accepts. Checked before anything is disconnected or
  // removed.
  if (!LegalIO(a, b) || !(mainOnly || withSidechain))
    return kResultFalse;
  ConnectInputs(0, NInChannels(), false);
  ConnectOutputs(0, NOutChannels(), false);
  AudioBus* in = GetInputAudioBus(0);
  if (in && in->getChannelCount() != a)
  {
    mAudioInputs.remove(0);
    addAudioInput(u"Input", SpeakerArrangementFromChannelCount(a));
  }
  AudioBus* out = GetOutputAudioBus(0);
  if (out && out->getChannelCount() != b)
  {
    mAudioOutputs.remove(0);
    addAudioOutput(u"Output", SpeakerArrangementFromChannelCount(b));
  }
  if (mainOnly)
    return kResultOk;
  int sc = inputs ? SpeakerArr::getChannelCount(inputs[1]) : 0;
  AudioBus* side = GetInputAudioBus(1);
  if (!side || side->getChannelCount() == sc)
    return kResultOk;
  mAudioInputs.remove(1);
  addAudioInput(u"Sidechain Input", SpeakerArrangementFromChannelCount(sc), kAux, 0);
  return kResultOk;
}

tresult VST3_CALL IFxVST3::setActive(TBool state)
{
  // main thread
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  // The flag is set before ActivationChanged runs, so code called from there already sees the new
  // state. From then on it decides whether setBusArrangements and setupProcessing may proceed.
  mActive = state != 0;
  ActivationChanged(mActive);
  return kResultOk;
}

tresult VST3_CALL IFxVST3::setupProcessing(ProcessSetup& setup)
{
  // main thread. A running block writes the scratch buffers and reads the
  // set-up, so both change only while the component is inactive.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (mActive)
    return kResultFalse;
  // Checked before any state changes, so an unsupported sample size leaves the previous set-up in
  // force.
  if (setup.symbolicSampleSize != kSample32 && setup.symbolicSampleSize != kSample64)
    return kResultFalse;
  // The engine runs at the rate cut to whole hertz, so below 1 Hz it would
  // run at none; above the limits its lines and scratch would not fit in memory.
  if (!std::isfinite(setup.sampleRate) || setup.sampleRate < 1.0 || setup.sampleRate > kMaxSampleRate ||
      setup.maxSamplesPerBlock < 1 || setup.maxSamplesPerBlock > kMaxBlockFrames)
    return kResultFalse;
  try
  {
    // A bypass restored by setState before the set-up stays as it is.
    StoreSampleRate(setup.sampleRate);
    // Rate and block size go in before the reset, so that processing is cleared for the new sizes.
    ChangeBlockSize(setup.maxSamplesPerBlock);
    ResetProcessing();
  }
  catch (...)
  {
    return kOutOfMemory;
  }
  // Recorded only after the steps above succeeded; if one throws, mProcessSetup and
  // mProcessingSetUp keep their earlier values.
  mProcessSetup = setup;
  mProcessingSetUp = true;
  return kResultOk;
}

tresult VST3_CALL IFxVST3::canProcessSampleSize(int32 symbolicSampleSize)
{
  // The unsigned cast turns a negative size into a very large number, so one comparison refuses
  // both ends of the range.
  return static_cast<uint32>(symbolicSampleSize) <= kSample64 ? kResultOk : kResultFalse;
}

// A negative latency is reported as 0; cast straight to unsigned, -1 would become 4294967295
// samples.
uint32 VST3_CALL IFxVST3::getLatencySamples() { return static_cast<uint32>(Latency() > 0 ? Latency() : 0); }

uint32 VST3_CALL IFxVST3::getTailSamples() { return static_cast<uint32>(TailSamples() > 0 ? TailSamples() : 0); }

IPlugView* VST3_CALL IFxVST3::createView(FIDString name)
{
  // main thread; the host owns the view's first reference.
  if (!name || std::strcmp(name, "editor") != 0)
    return nullptr;
  IFxVST3View* view = nullptr;
  try
  {
    // Reserved first, so that listing the view cannot fail once it exists.
    mViews.reserve(mViews.size() + 1);
    view = new IFxVST3View(this);
  }
  catch (...)
  {
    return nullptr;
  }
  AddView(view);
  return view;
}

void IFxVST3::AddView(IFxVST3View* view)
{
  mViews.push_back(view);
}

// Does nothing for a view that is not listed, so it can be called after terminate has emptied the
// list.
void IFxVST3::RemoveView(IFxVST3View* view)
{
  auto it = std::find(mViews.begin(), mViews.end(), view);
  if (it != mViews.end())
    mViews.erase(it);
}

// One more than the number of groups, for the root unit, which exists even when no parameter has a
// group.
int32 VST3_CALL IFxVST3::getUnitCount() { return static_cast<int32>(mParamGroups.size()) + 1; }

tresult VST3_CALL IFxVST3::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
  if (unitIndex == 0)
  {
    info.id = kRootUnitId;
    info.parentUnitId = kNoParentUnitId;
    ConvertToUTF16("Root Unit", info.name, 128);
    info.programListId = kNoProgramListId;
    return kResultOk;
  }
  if (unitIndex < 0 || unitIndex > static_cast<int32>(mParamGroups.size()))
    return kResultFalse;
  // The index doubles as the unit id, matching the g + 1 given to parameters in AddHostParameters.
  // Unit 1 therefore takes its name from mParamGroups[0].
  info.id = unitIndex;
  info.parentUnitId = kRootUnitId;
  ConvertToUTF16(mParamGroups[static_cast<std::size_t>(unitIndex - 1)], info.name, 128);
  info.programListId = kNoProgramListId;
  return kResultOk;
}

int32 VST3_CALL IFxVST3::getProgramListCount() { return 0; }

tresult VST3_CALL IFxVST3::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
  if (listIndex != 0)
    return kResultFalse;
  // The list's id is the preset parameter's tag, and getProgramName accepts only this id.
  info.id = static_cast<ProgramListID>(kPresetParamTag);
  ConvertToUTF16("Factory Presets", info.name, 128);
  info.programCount = NPresets();
  return kResultOk;
}

tresult VST3_CALL IFxVST3::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
  if (listId != static_cast<ProgramListID>(kPresetParamTag) || !name)
    return kResultFalse;
  ConvertToUTF16(PresetSlotName(programIndex), name, 128);
  return kResultOk;
}

tresult VST3_CALL IFxVST3::getProgramInfo(ProgramListID, int32, CString, String128) { return kNotImplemented; }

tresult VST3_CALL IFxVST3::hasProgramPitchNames(ProgramListID, int32) { return kNotImplemented; }

tresult VST3_CALL IFxVST3::getProgramPitchName(ProgramListID, int32, int16, String128) { return kNotImplemented; }

UnitID VST3_CALL IFxVST3::getSelectedUnit() { return kRootUnitId; }

tresult VST3_CALL IFxVST3::selectUnit(UnitID) { return kNotImplemented; }

tresult VST3_CALL IFxVST3::getUnitByBus(MediaType, BusDirection, int32, int32, UnitID&) { return kNotImplemented; }

tresult VST3_CALL IFxVST3::setUnitProgramData(int32, int32, IBStream*) { return kNotImplemented; }

tresult VST3_CALL IFxVST3::getMidiControllerAssignment(int32, int16, CtrlNumber controller, ParamID& id)
{
  if (!DoesMidi())
    return kResultFalse;
  // Bus and channel are ignored: a controller maps to the same parameter on each of them.
  id = static_cast<ParamID>(NParams() + static_cast<int16>(controller));
  return kResultOk;
}

AudioBus* IFxVST3::GetInputAudioBus(int index)
{
  // Null when the list gives no bus at this index or the bus is not an audio bus, so callers have
  // to test the result.
  Bus* bus = mAudioInputs.at(index);
  return bus ? bus->asAudioBus() : nullptr;
}

AudioBus* IFxVST3::GetOutputAudioBus(int index)
{
  Bus* bus = mAudioOutputs.at(index);
  return bus ? bus->asAudioBus() : nullptr;
}
