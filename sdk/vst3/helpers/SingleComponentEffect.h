#pragma once
// Component, audio processor and edit controller in one reference-counted
// object, for effects whose controller lives with their processing. It holds
// the host parameters, the bus lists, the host's component handler and the
// stored processing set-up; subclasses override what they need.
#include <utility>

#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Message.h"
#include "sdk/vst3/helpers/Bus.h"
#include "sdk/vst3/helpers/Parameter.h"
#include "sdk/vst3/helpers/RefCount.h"

namespace vst3 {

class SingleComponentEffect : public IComponent,
                              public IAudioProcessor,
                              public IEditController,
                              public IEditController2,
                              public IConnectionPoint
{
public:
  SingleComponentEffect();
  virtual ~SingleComponentEffect();
  SingleComponentEffect(const SingleComponentEffect&) = delete;
  SingleComponentEffect& operator=(const SingleComponentEffect&) = delete;

  // FUnknown: one count for the whole object, whichever interface is used.
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override;
  uint32 VST3_CALL addRef() override;
  uint32 VST3_CALL release() override;

  // IPluginBase (shared by component and controller).
  tresult VST3_CALL initialize(FUnknown* context) override;
  tresult VST3_CALL terminate() override;

  // IComponent
  tresult VST3_CALL getControllerClassId(TUID classId) override;
  tresult VST3_CALL setIoMode(IoMode mode) override;
  int32 VST3_CALL getBusCount(MediaType type, BusDirection dir) override;
  tresult VST3_CALL getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) override;
  tresult VST3_CALL getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) override;
  tresult VST3_CALL activateBus(MediaType type, BusDirection dir, int32 index, TBool state) override;
  tresult VST3_CALL setActive(TBool state) override;
  // Component and controller state are one stream in a single-component effect.
  tresult VST3_CALL setState(IBStream* state) override;
  tresult VST3_CALL getState(IBStream* state) override;

  // IAudioProcessor
  tresult VST3_CALL setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                       int32 numOuts) override;
  tresult VST3_CALL getBusArrangement(BusDirection dir, int32 index, SpeakerArrangement& arr) override;
  tresult VST3_CALL canProcessSampleSize(int32 symbolicSampleSize) override;
  uint32 VST3_CALL getLatencySamples() override;
  tresult VST3_CALL setupProcessing(ProcessSetup& setup) override;
  tresult VST3_CALL setProcessing(TBool state) override;
  tresult VST3_CALL process(ProcessData& data) override;
  uint32 VST3_CALL getTailSamples() override;

  // IEditController
  tresult VST3_CALL setComponentState(IBStream* state) override;
  int32 VST3_CALL getParameterCount() override;
  tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
  tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) override;
  tresult VST3_CALL getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) override;
  ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) override;
  ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) override;
  ParamValue VST3_CALL getParamNormalized(ParamID id) override;
  tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) override;
  tresult VST3_CALL setComponentHandler(IComponentHandler* handler) override;
  IPlugView* VST3_CALL createView(FIDString name) override;

  // IEditController2
  tresult VST3_CALL setKnobMode(KnobMode mode) override;
  tresult VST3_CALL openHelp(TBool onlyCheck) override;
  tresult VST3_CALL openAboutBox(TBool onlyCheck) override;

  // IConnectionPoint: there is no separate peer to talk to.
  tresult VST3_CALL connect(IConnectionPoint* other) override;
  tresult VST3_CALL disconnect(IConnectionPoint* other) override;
  tresult VST3_CALL notify(IMessage* message) override;

  // Edit gestures towards the host: forwarded to its component handler,
  // kResultFalse while the host has given none.
  virtual tresult beginEdit(ParamID id);
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized);
  virtual tresult endEdit(ParamID id);

  // Class-name queries of the object base.
  virtual const char* isA() const { return "SingleComponentEffect"; }
  virtual bool isA(const char* name) const { return isTypeOf(name, false); }
  virtual bool isTypeOf(const char* name, bool askBaseClass = true) const;

  // Buses; names are copied. The returned bus stays owned by its list.
  AudioBus* addAudioInput(const TChar* name, SpeakerArrangement arr, BusType type = kMain,
                          int32 flags = BusInfo::kDefaultActive);
  AudioBus* addAudioOutput(const TChar* name, SpeakerArrangement arr, BusType type = kMain,
                           int32 flags = BusInfo::kDefaultActive);
  EventBus* addEventInput(const TChar* name, int32 channels = 16, BusType type = kMain,
                          int32 flags = BusInfo::kDefaultActive);
  EventBus* addEventOutput(const TChar* name, int32 channels = 16, BusType type = kMain,
                           int32 flags = BusInfo::kDefaultActive);
  void removeAudioBusses();
  void removeEventBusses();
  // Null for a type or direction that does not exist.
  BusList* getBusList(MediaType type, BusDirection dir);

  Parameter* getParameterObject(ParamID id) const { return mParameters.getParameter(id); }
  FUnknown* getHostContext() const { return mHostContext; }
  IComponentHandler* getComponentHandler() const { return mComponentHandler; }
  const ProcessSetup& getProcessSetup() const { return mProcessSetup; }
  KnobMode getKnobMode() const { return mKnobMode; }

protected:
  ParameterContainer mParameters;
  BusList mAudioInputs{kAudio, kInput};
  BusList mAudioOutputs{kAudio, kOutput};
  BusList mEventInputs{kEvent, kInput};
  BusList mEventOutputs{kEvent, kOutput};
  IComponentHandler* mComponentHandler = nullptr;
  FUnknown* mHostContext = nullptr;
  ProcessSetup mProcessSetup{kRealtime, kSample32, 1024, 44100.0};
  KnobMode mKnobMode = kCircularMode;

private:
  RefCount mRefCount;
};

} // namespace vst3
