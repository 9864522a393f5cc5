#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "plug/HostId.h"
#include "plug/IAudioPorts.h"
#include "plug/IChannelIO.h"
#include "plug/IMidiEvent.h"
#include "plug/IParam.h"
#include "plug/IPlugEditor.h"
#include "plug/IPresetSlot.h"
#include "plug/IStateBlob.h"

enum EWrapperKind
{
  kWrapperVST2 = 0,
  kWrapperVST3 = 1,
  kWrapperAU = 2,
  kWrapperRTAS = 3,
  kWrapperAAX = 4,
  kWrapperStandalone = 5
};

enum EParamSource
{
  kParamFromHost = 1,
  kParamFromState = 2,
  kParamFromEditor = 3
};

struct ITransportInfo
{
  double tempo = 0.0;
  double samplePos = 0.0;
  double ppqPos = 0.0;
  double barStartPpq = 0.0;
  double cycleStartPpq = 0.0;
  double cycleEndPpq = 0.0;
  int numerator = 0;
  int denominator = 0;
  bool running = false;
  bool loopEnabled = false;
};

// Base of every plug-in object: identity, parameters, presets, channel
// configuration, audio ports and processing settings behind one recursive
// mutex. The format wrapper implements the pure operations; the plug-in
// class overrides the processing hooks.
class IFxBase
{
public:
  static constexpr int kNameSize = 128;
  static constexpr int kProgramNameSize = 28;
  // Program and bank files larger than this are not plug-in files.
  static constexpr long kMaxFileSize = 1 << 20;

  IFxBase(int nParams, const char* channelIOText, int nPresets, const char* effectName, const char* productName,
          const char* makerName, int version, int uniqueId, int makerId, int latency, bool doesMidi, bool doesChunks,
          bool isInstrument, EWrapperKind wrapperKind);
  IFxBase(const IFxBase&) = delete;
  IFxBase& operator=(const IFxBase&) = delete;

  // Virtual operations, in slot order.
  virtual ~IFxBase();
  virtual void ResetProcessing();
  virtual void HandleParamChange(int paramIdx, EParamSource source);
  virtual void RenderBlock(double** inputs, double** outputs, int nFrames);
  virtual void EditorOpened() {}
  virtual void EditorClosing() {}
  virtual void ActivationChanged(bool active);
  virtual void HandleMidiEvent(const IMidiEvent* event);
  virtual bool SerializeCurrentState(IStateBlob* blob);
  virtual int UnserializeCurrentState(const IStateBlob* blob, int startPos);
  virtual bool StateEquals(const unsigned char* data, int size, int startIndex);
  virtual void EditorResized() {}
  virtual void OpenHostParamMenu(int /*paramIdx*/, int /*x*/, int /*y*/) {}
  virtual void SetParameterFromGUI(int paramIdx, double normalized);
  virtual void BeginInformHostOfParamChange(int paramIdx) = 0;
  virtual void InformHostOfParamChange(int paramIdx, double normalized) = 0;
  virtual void EndInformHostOfParamChange(int paramIdx) = 0;
  virtual void NotifyHostPresetLoaded() = 0;
  virtual bool RendersOffline() { return false; }
  virtual int HostSamplePosition() = 0;
  virtual double HostTempo() = 0;
  virtual void HostTimeSignature(int* numerator, int* denominator) = 0;
  virtual void ReadTransport(ITransportInfo* out) = 0;
  virtual EHostId GetHostId() { return mHostId; }
  virtual EWrapperKind GetWrapperKind() { return mWrapperKind; }
  virtual void RequestEditorSize(int width, int height) = 0;
  virtual void BindEditor(IPlugEditor* editor);
  virtual void ChangeLatency(int samples);
  virtual bool EmitMidiEvent(const IMidiEvent* event) = 0;
  virtual bool SerializeParamValues(IStateBlob* blob);
  virtual int UnserializeParams(const IStateBlob* blob, int startPos);
  virtual void RefreshParamControls();
  virtual void MarkStateChanged() {}
  virtual void PresetRestored() {}
  virtual void ChangeBlockSize(int maxFrames);
  // Main thread: parameter values changed without the host's edits (a
  // preset loaded from the editor, values a room rebuild overwrote); the
  // wrappers that can tell the host do.
  virtual void InformHostOfParamValuesChanged() {}
  // Bytes that UnserializeCurrentState would consume at startPos, or -1 when
  // it would run short. A plug-in that replaces the state reader replaces
  // this with it; the preset list writer needs it to frame each slot.
  virtual int CurrentStateLength(const IStateBlob* blob, int startPos);

  // Channel configuration and identity.
  bool LegalIO(int nIn, int nOut);
  int NInChannels() const { return static_cast<int>(mInputPorts.size()); }
  int NOutChannels() const { return static_cast<int>(mOutputPorts.size()); }
  bool ChannelIOValid() const { return mChannelIOValid; }
  void SetHost(const char* hostName, int packedVersion);
  int HostVersion(bool asDecimal) const;
  void FormatHostVersion(char* out, int outSize) const;
  int PluginVersion(bool asDecimal) const;
  void FormatPluginVersion(char* out, int outSize) const;
  const char* WrapperKindName();
  const char* ArchitectureName() const;
  double BeatLengthInSamples();
  bool EmitMidiEvents(const std::vector<IMidiEvent>& events);

  // Processing settings.
  void StoreSampleRate(double rate) { mSampleRate = rate; }
  double SampleRate() const { return mSampleRate; }
  int BlockSize() const { return mBlockSize; }
  int Latency() const { return mLatency; }
  int TailSamples() const { return mTailSamples.load(std::memory_order_relaxed); }
  bool IsBypassed() const { return mBypassed.load(std::memory_order_relaxed); }
  int CurrentPresetIdx() const { return mCurrentPreset; }
  const char* EffectName() const { return mEffectName; }
  const char* ProductName() const { return mProductName; }
  const char* MakerName() const { return mMakerName; }
  int UniqueId() const { return mUniqueId; }
  int MakerId() const { return mMakerId; }
  bool DoesChunks() const { return mDoesChunks; }
  bool IsInstrument() const { return mIsInstrument; }
  bool DoesMidi() const { return mDoesMidi; }
  int NParams() const { return static_cast<int>(mParams.size()); }
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  IParam* GetParam(int paramIdx);
  IPlugEditor* GetEditor() { return mEditor.get(); }
  std::recursive_mutex& Mutex() { return mMutex; }

  // Parameter flows.
  void ReapplyAllParams(EParamSource source);
  // A host's value for a parameter: stored, shown and handled as a host
  // change, unless it is the value the engine last took up for it (a session
  // reload echoes every value it saved; snapping one would change the room,
  // and automation resends unchanged values). What the parameter holds does
  // not decide: an edit controller may have stored the value the engine has
  // yet to hear. Answers whether anything changed.
  bool SetParameterFromHost(int paramIdx, double normalized);
  void ReportAllParamsToHost();

  // Ports: the wrappers connect, bind and run each host block through these.
  void ConnectInputs(int first, int count, bool connected);
  void ConnectOutputs(int first, int count, bool connected);
  bool InputConnected(int channel) const;
  bool OutputConnected(int channel) const;
  void ResetExtraChannels();
  // buffers holds nBuffers host channels; each connected port in the range
  // takes the next one, and a missing or null host channel leaves the port
  // unconnected.
  void BindInputs(int first, int count, double** buffers, int nBuffers);
  void BindInputsFromFloat(int first, int count, float** buffers, int nBuffers, int nFrames);
  void BindOutputs(int first, int count, double** buffers, int nBuffers);
  void BindOutputsToFloat(int first, int count, float** buffers, int nBuffers);
  // Process drivers: a host block of any length runs in slices of at most
  // the block size of the last set-up; before any set-up the connected host
  // outputs get silence.
  void RunBlock(int nFrames);
  void RunBlockToFloat(int nFrames);
  void RunBlockAddingToFloat(int nFrames);
  void BypassBlock(int nFrames);
  void BypassBlockToFloat(int nFrames);
  void ClearScratchBuffers();
  void CreateLatencyRing();
  ILatencyRing* LatencyRing() { return mLatencyRing.get(); }
  void NameInputBus(int bus, const char* name);
  void NameOutputBus(int bus, const char* name);
  void NameInputChannel(int channel, const char* name);
  void NameOutputChannel(int channel, const char* name);
  const std::vector<std::string>& InputBusLabels() const { return mInputBusLabels; }
  const std::vector<std::string>& OutputBusLabels() const { return mOutputBusLabels; }
  const std::string& InputChannelLabel(int channel) const { return mInputPorts.at(static_cast<std::size_t>(channel))->mLabel; }
  const std::string& OutputChannelLabel(int channel) const { return mOutputPorts.at(static_cast<std::size_t>(channel))->mLabel; }

  // Preset slots.
  void MakePresetFromNamedParams(const char* name, int count, ...);
  void MakePresetFromBlob(const char* name, const char* base64, int size);
  void AddPresetFromValues(const char* name, ...);
  void AddPresetFromStateBlob(const char* name, const IStateBlob& state);
  void FillFreePresetsWithCurrent(const char* name, int count);
  void FillEmptyPresetSlots();
  void DropUnusedPresetSlots();
  bool LoadPresetSlot(int index);
  bool LoadPresetSlotByName(const char* name);
  const char* PresetSlotName(int index) const;
  void ModifyCurrentPreset(const char* name = nullptr);
  const IPresetSlot* PresetSlot(int index) const;

  // State chunks.
  void WriteChunkVersionHeader(IStateBlob* blob);
  int ReadChunkVersionHeader(const IStateBlob* blob, int* pos);
  bool SerializePresets(IStateBlob* blob);
  int UnserializePresets(const IStateBlob* blob, int startPos);

  // Program and bank files. The Build/Load...Data pair works on the bytes of
  // a whole file; the file operations only move those bytes.
  bool SaveProgramFile(const std::string& path);
  bool LoadProgramFile(const std::string& path);
  bool SaveBankFile(const std::string& path);
  bool LoadBankFile(const std::string& path);
  void BuildProgramFile(IStateBlob* out);
  bool LoadProgramData(const IStateBlob& data);
  void BuildBankFile(IStateBlob* out);
  bool LoadBankData(const IStateBlob& data);
  bool WriteNamedParamsPresetSource(const char* path, const char** paramIdNames);
  bool WriteBlobPresetSource(const char* path);
  bool WriteAllBlobPresetsSource(const char* path);

protected:
  enum class EOutputMode { kDouble, kFloatReplace, kFloatAdd };

  void DriveBlock(int nFrames, bool bypass, EOutputMode mode);
  void AttachSlice(int offset, int nFrames);
  void BypassSlice(int nFrames);
  void SilenceHostOutputs(int nFrames, EOutputMode mode);
  int FillFreeSlot(const char* name);
  // The file readers under the mutex; the Load...Data callers tell the host.
  bool ReadProgramData(const IStateBlob& data);
  bool ReadBankData(const IStateBlob& data);

  struct PresetSnapshot
  {
    std::vector<IPresetSlot> mSlots;
    int mCurrentPreset = 0;
    IStateBlob mState;
  };
  void TakeSnapshot(PresetSnapshot* snapshot);
  void RestoreSnapshot(const PresetSnapshot& snapshot);

  std::vector<IChannelPair> mChannelPairs;
  std::recursive_mutex mMutex;
  char mEffectName[kNameSize] = "";
  char mProductName[kNameSize] = "";
  char mMakerName[kNameSize] = "";
  int mUniqueId = 0;
  int mMakerId = 0;
  int mVersion = 0;
  EWrapperKind mWrapperKind;
  EHostId mHostId = kHostIdNotSet;
  int mHostVersion = 0;
  bool mDoesChunks = false;
  bool mIsInstrument = false;
  bool mDoesMidi = false;
  // Both are written by the audio thread (the bypass queue, the rebuild) and
  // read by the host's other threads without the plug-in mutex.
  std::atomic<bool> mBypassed{false};
  int mCurrentPreset = 0;
  double mSampleRate = 44100.0;
  int mBlockSize = 0;
  int mLatency = 0;
  std::atomic<int> mTailSamples{0};
  std::unique_ptr<ILatencyRing> mLatencyRing;
  std::vector<const char*> mParamGroups;
  std::unique_ptr<IPlugEditor> mEditor;
  std::vector<std::unique_ptr<IParam>> mParams;
  IPresetList mPresets;
  std::vector<double*> mInputPointers;
  std::vector<double*> mOutputPointers;
  std::vector<std::unique_ptr<IInputPort>> mInputPorts;
  std::vector<std::unique_ptr<IOutputPort>> mOutputPorts;
  std::vector<std::string> mInputBusLabels;
  std::vector<std::string> mOutputBusLabels;
  bool mChannelIOValid = true;
};
