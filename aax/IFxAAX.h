#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "aax/AAX_CIFxParameters.h"
#include "plug/IFxBase.h"

// What the AAX create procedure hands the plug-in constructor; not read.
struct IFxInstanceInfo
{
};

// The AAX face of a plug-in: the core and the host's effect-parameters
// object in one. Host parameters are "MasterBypassID", then the plug-in
// parameters under the IDs "1" to "N"; the state is one chunk under the
// plug-in's code.
class IFxAAX : public IFxBase, public AAX_CIFxParameters
{
public:
  IFxAAX(IFxInstanceInfo info, int nParams, const char* channelIOText, int nPresets, const char* effectName,
         const char* productName, const char* makerName, int version, int uniqueId, int makerId, int latency,
         bool doesMidi, bool doesChunks, bool isInstrument);
  ~IFxAAX() override;

  // IFxBase's host-facing operations.
  void BeginInformHostOfParamChange(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalized) override;
  void EndInformHostOfParamChange(int paramIdx) override;
  // A program or bank file changed values behind the host's edits.
  void NotifyHostPresetLoaded() override { InformHostOfParamValuesChanged(); }
  int HostSamplePosition() override;
  double HostTempo() override;
  void HostTimeSignature(int* numerator, int* denominator) override;
  void ReadTransport(ITransportInfo* out) override;
  void RequestEditorSize(int width, int height) override;
  void ChangeLatency(int samples) override;
  bool EmitMidiEvent(const IMidiEvent*) override { return false; }
  void MarkStateChanged() override { ++mNumPlugInChanges; }
  void InformHostOfParamValuesChanged() override;

  // The host's effect-parameters operations.
  AAX_Result Initialize(AAX_IController* controller, AAX_ITransport* transport,
                        AAX_IAutomationDelegate* automation) override;
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue,
                                            AAX_EUpdateSource source) override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;
  AAX_Result EffectInit() override;
  void ProcessRenderContext(AAX_SIFxContextFields* context, int componentOutputs) override;

  // Largest chunk SetChunk takes; the plug-in's own is 8 bytes a parameter.
  static constexpr int32_t kMaxChunkSize = 1 << 20;

  int ParamIdCount() const { return static_cast<int>(mParamIdList.size()); }

private:
  const char* ParamId(int paramIdx) const;
  // Sends the host a value for a plug-in parameter. A host that answers
  // requests answers with its own float copy, at once or on a later turn;
  // the value is kept until then so that the answer is known for one.
  void RequestHostValue(int paramIdx, double normalized);
  // Under the plug-in mutex: whether a host value answers one of the
  // plug-in's requests for the parameter, and that request is the latest.
  enum class EAnswer { kNone, kLatest, kSuperseded };
  EAnswer TakeAnswer(int paramIdx, double normalized);
  // Sends the host each plug-in value its copy will not hold once it has
  // answered, but for the one at skipIdx (the value the host itself is
  // setting). Call it outside the plug-in mutex.
  void ReportStaleHostValues(int skipIdx);

  // Made once by EffectInit on the main thread; every render reads it.
  std::atomic<AAX_CParameter<bool>*> mMasterBypassParam{nullptr};
  // Written by each render call, read by the transport queries on any thread.
  std::atomic<AAX_ITransport*> mHostTransport{nullptr};
  // Input ports the latest render connected to host buffers, -1 before the
  // first; the render's own, under the plug-in mutex.
  int mConnectedInputs = -1;
  std::vector<std::unique_ptr<std::string>> mParamIdList;
  // Per parameter, the requests the host has not answered yet, oldest first,
  // as the 32-bit floats it keeps. Under the plug-in mutex.
  static constexpr std::size_t kMaxUnanswered = 64;
  std::vector<std::deque<float>> mUnanswered;
};
