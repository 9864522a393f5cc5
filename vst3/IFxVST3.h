#pragma once

#include <vector>

#include "plug/IFxBase.h"
#include "sdk/vst3/UnitInfo.h"
#include "sdk/vst3/helpers/PluginView.h"
#include "sdk/vst3/helpers/SingleComponentEffect.h"

// What a VST3 module's create function hands the plug-in constructor; the
// VST3 builds need nothing in it.
struct IFxInstanceInfo
{
};

class IFxVST3View;

inline constexpr vst3::ParamID kPresetParamTag = 0x70727374;  // 'prst'
inline constexpr vst3::ParamID kBypassParamTag = 0x62706173;  // 'bpas'

// VST3 speaker mask for a channel count; 0 for counts without one.
vst3::SpeakerArrangement SpeakerArrangementFromChannelCount(int channels);

// The VST3 face of a plug-in: the core, the component and the edit
// controller in one object. Host parameters are "Preset", "Bypass", then
// the plug-in parameters under their indices.
class IFxVST3 : public IFxBase,
                public vst3::IUnitInfo,
                public vst3::SingleComponentEffect,
                public vst3::IMidiMapping
{
public:
  // The largest processing set-up accepted: a rate in Hz and a block in frames.
  static constexpr double kMaxSampleRate = 768000.0;
  static constexpr vst3::int32 kMaxBlockFrames = 1 << 20;

  IFxVST3(int nParams, const char* channelIOText, int nPresets, const char* effectName, const char* productName,
          const char* makerName, int version, int uniqueId, int makerId, int latency, bool doesMidi,
          bool doesChunks, bool isInstrument, int sidechainChannels);
  ~IFxVST3() override;

  // IPluginBase, IComponent, IAudioProcessor
  vst3::tresult VST3_CALL initialize(vst3::FUnknown* context) override;
  vst3::tresult VST3_CALL terminate() override;
  vst3::tresult VST3_CALL setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                             vst3::SpeakerArrangement* outputs, vst3::int32 numOuts) override;
  vst3::tresult VST3_CALL setActive(vst3::TBool state) override;
  vst3::tresult VST3_CALL setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult VST3_CALL process(vst3::ProcessData& data) override;
  vst3::tresult VST3_CALL canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
  vst3::uint32 VST3_CALL getLatencySamples() override;
  vst3::uint32 VST3_CALL getTailSamples() override;
  vst3::IPlugView* VST3_CALL createView(vst3::FIDString name) override;

  // State and the edit controller's parameter side.
  vst3::tresult VST3_CALL setState(vst3::IBStream* stream) override;
  vst3::tresult VST3_CALL getState(vst3::IBStream* stream) override;
  vst3::tresult VST3_CALL setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::ParamValue VST3_CALL getParamNormalized(vst3::ParamID id) override;
  vst3::ParamValue VST3_CALL plainParamToNormalized(vst3::ParamID id, vst3::ParamValue plain) override;
  vst3::tresult VST3_CALL getParamStringByValue(vst3::ParamID id, vst3::ParamValue normalized,
                                                vst3::String128 text) override;

  // IUnitInfo
  vst3::int32 VST3_CALL getUnitCount() override;
  vst3::tresult VST3_CALL getUnitInfo(vst3::int32 unitIndex, vst3::UnitInfo& info) override;
  vst3::int32 VST3_CALL getProgramListCount() override;
  vst3::tresult VST3_CALL getProgramListInfo(vst3::int32 listIndex, vst3::ProgramListInfo& info) override;
  vst3::tresult VST3_CALL getProgramName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                         vst3::String128 name) override;
  vst3::tresult VST3_CALL getProgramInfo(vst3::ProgramListID listId, vst3::int32 programIndex,
                                         vst3::CString attributeId, vst3::String128 attributeValue) override;
  vst3::tresult VST3_CALL hasProgramPitchNames(vst3::ProgramListID listId, vst3::int32 programIndex) override;
  vst3::tresult VST3_CALL getProgramPitchName(vst3::ProgramListID listId, vst3::int32 programIndex,
                                              vst3::int16 midiPitch, vst3::String128 name) override;
  vst3::UnitID VST3_CALL getSelectedUnit() override;
  vst3::tresult VST3_CALL selectUnit(vst3::UnitID unitId) override;
  vst3::tresult VST3_CALL getUnitByBus(vst3::MediaType type, vst3::BusDirection dir, vst3::int32 busIndex,
                                       vst3::int32 channel, vst3::UnitID& unitId) override;
  vst3::tresult VST3_CALL setUnitProgramData(vst3::int32 listOrUnitId, vst3::int32 programIndex,
                                             vst3::IBStream* data) override;

  // IMidiMapping
  vst3::tresult VST3_CALL getMidiControllerAssignment(vst3::int32 busIndex, vst3::int16 channel,
                                                      vst3::CtrlNumber controller, vst3::ParamID& id) override;

  const char* isA() const override { return "IFxVST3"; }
  bool isA(const char* name) const override { return isTypeOf(name, false); }
  bool isTypeOf(const char* name, bool askBaseClass = true) const override;
  vst3::tresult VST3_CALL queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::uint32 VST3_CALL addRef() override;
  vst3::uint32 VST3_CALL release() override;

  // IFxBase's host-facing operations.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // A program or bank file changed the values: the host re-reads them.
  void NotifyHostPresetLoaded() override { InformHostOfParamValuesChanged(); }
  void InformHostOfParamValuesChanged() override;
  bool RendersOffline() override;
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void ReadTransport(ITransportInfo* out) override;
  void RequestEditorSize(int width, int height) override;
  void OpenHostParamMenu(int paramIdx, int x, int y) override;
  void ChangeLatency(int samples) override;
  bool EmitMidiEvent(const IMidiEvent*) override { return false; }

  // The open editor views, in creation order; the list holds no references.
  void AddView(IFxVST3View* view);
  void RemoveView(IFxVST3View* view);
  const std::vector<IFxVST3View*>& Views() const { return mViews; }

  vst3::AudioBus* GetInputAudioBus(int index);
  vst3::AudioBus* GetOutputAudioBus(int index);
  const vst3::ProcessContext& LastProcessContext() const { return mProcessContext; }

protected:
  vst3::tresult ArrangeBuses(vst3::SpeakerArrangement* inputs, vst3::int32 numIns, vst3::SpeakerArrangement* outputs,
                             vst3::int32 numOuts);
  void AddHostParameters();
  void AssignUnits();
  void ApplyParameterChanges(vst3::IParameterChanges* changes);
  void ReportOwnChanges(vst3::IParameterChanges* out);
  void ForwardNoteEvents(vst3::IEventList* events);
  void AttachInputs(vst3::ProcessData& data, bool float32);
  void AttachOutputs(vst3::ProcessData& data, bool float32);
  void SilenceOutputs(vst3::ProcessData& data);

  int mSidechainChannels = 0;
  bool mSidechainActive = false;
  // Input ports whose scratch holds samples copied from a 32-bit host block;
  // a port that loses its host buffer must not read them again.
  std::vector<bool> mScratchHoldsHostInput;
  vst3::ProcessContext mProcessContext{};
  std::vector<IFxVST3View*> mViews;
  // Set-up record of processing; false until the first accepted set-up.
  bool mProcessingSetUp = false;
  // main thread: from an accepted initialize to terminate, and between
  // setActive on and off.
  bool mInitialized = false;
  bool mActive = false;
  // Plain values the host knows in the block being processed; what differs
  // from them at the end of the parameter changes the plug-in changed itself.
  std::vector<double> mValuesHostKnows;
};
