#pragma once
// Our AAX test host: loads a module by its exports, records every
// description call, and drives effect instances as a host does (controller,
// automation, transport, render contexts, chunks, editor and view container).
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "sdk/aax/AAX_CEffectGUI.h"
#include "sdk/aax/AAX_Exports.h"
#include "sdk/aax/AAX_ICollection.h"

namespace aaxhost {

// One processing component as the description gave it.
struct ComponentRecord
{
  std::vector<std::string> mFields;  // "5 private 4", "7 midi 3 Transport 65535", ...
  std::map<uint32_t, int32_t> mProperties;
  std::vector<uint32_t> mPropertyOrder;
  std::map<uint32_t, int32_t> mPrivateSizes;  // field -> bytes
  AAX_CProcessProc mProcessProc = nullptr;
  bool mAdded = false;
};

// Implements every description interface; each call goes to mCalls as one
// line of text. A call whose line starts with a text in mFailing answers -1.
class RecordingCollection : public AAX_ICollection
{
public:
  RecordingCollection();
  ~RecordingCollection() override;

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;

  AAX_Result Record(const std::string& line);

  std::vector<std::string> mCalls;
  std::set<std::string> mFailing;
  bool mNoDescriptor = false;
  std::vector<std::string> mNames;
  std::vector<uint32_t> mCategories;
  std::map<AAX_CProcPtrID, void*> mProcs;
  std::vector<std::unique_ptr<ComponentRecord>> mComponents;
  std::string mEffectId;
  std::vector<std::string> mManufacturers;
  std::vector<std::string> mPackageNames;
  uint32_t mPackageVersion = 0;

  AAX_CreateEffectParametersProc ParametersProc() const;
  AAX_CreateEffectGUIProc GuiProc() const;
  // The finished component with this input stem format, or null.
  const ComponentRecord* ComponentWithInputStem(int32_t stem) const;

private:
  class Effect;
  class Component;
  class Properties;
  std::vector<std::unique_ptr<AAX_IEffectDescriptor>> mDescriptors;
  std::vector<std::unique_ptr<AAX_IComponentDescriptor>> mComponentDescriptors;
  std::vector<std::unique_ptr<AAX_IPropertyMap>> mPropertyMaps;
};

// A module loaded as hosts load it: by the seven exports.
class AAXModule
{
public:
  AAXModule() = default;
  ~AAXModule() { Unload(); }
  AAXModule(const AAXModule&) = delete;
  AAXModule& operator=(const AAXModule&) = delete;

  bool Load(const std::string& file, std::string& error);
  void Unload();
  // ACFStartup, then ACFRegisterPlugin into collection.
  AAX_Result Register(RecordingCollection& collection);

  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFRegisterComponentProc mRegisterComponent = nullptr;
  ACFGetClassFactoryProc mGetClassFactory = nullptr;
  ACFPlainProc mCanUnloadNow = nullptr;
  ACFPlainProc mStartup = nullptr;
  ACFPlainProc mShutdown = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;

private:
  void* mHandle = nullptr;
  bool mStarted = false;
};

class HostController : public AAX_IController
{
public:
  AAX_Result GetSampleRate(float* rate) const override;
  AAX_Result GetInputStemFormat(int32_t* stem) const override;
  AAX_Result GetOutputStemFormat(int32_t* stem) const override;
  AAX_Result SetSignalLatency(int32_t samples) override;

  float mSampleRate = 48000.0f;
  int32_t mInputStem = AAX_eStemFormat_Stereo;
  int32_t mOutputStem = AAX_eStemFormat_Stereo;
  std::vector<int32_t> mLatencies;
};

// Records the plug-in's gestures and value requests. A host that accepts a
// request answers it with an update carrying its own copy of the value, a
// 32-bit float: at once, or with mAnswerLater on its next turn
// (DeliverAnswers), in the order asked. With mAnswerOnThread it answers at
// once from a thread of its own and waits a while for that answer, as a
// host whose parameter thread is another than the caller's: an answer that
// could not run meanwhile is counted in mAnswersThatWaited.
class HostAutomation : public AAX_IAutomationDelegate
{
public:
  ~HostAutomation() override;
  AAX_Result PostSetValueRequest(AAX_CParamID id, double value) const override;
  AAX_Result PostTouchRequest(AAX_CParamID id) override;
  AAX_Result PostReleaseRequest(AAX_CParamID id) override;
  void DeliverAnswers();
  // Waits for every answer a thread of its own is giving.
  void JoinAnswers();

  mutable std::vector<std::string> mCalls;
  AAX_IEffectParameters* mAnswerTo = nullptr;
  bool mAnswerLater = false;
  bool mAnswerOnThread = false;
  mutable int mAnswersThatWaited = 0;

private:
  mutable std::vector<std::pair<std::string, float>> mPending;
  mutable std::vector<std::thread> mAnswering;
};

class HostTransport : public AAX_ITransport
{
public:
  AAX_Result GetCurrentTempo(double* tempo) const override;
  AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
  AAX_Result IsTransportPlaying(bool* playing) const override;
  AAX_Result GetCurrentTickPosition(int64_t* ticks) const override;
  AAX_Result GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) const override;
  AAX_Result GetCurrentNativeSampleLocation(int64_t* location) const override;

  double mTempo = 96.0;
  int32_t mNumerator = 3;
  int32_t mDenominator = 8;
  bool mPlaying = true;
  int64_t mTicks = 0;
  bool mLooping = false;
  int64_t mLoopStart = 0;
  int64_t mLoopEnd = 0;
  int64_t mLocation = 0;
};

class HostTransportNode : public AAX_IMIDINode
{
public:
  explicit HostTransportNode(AAX_ITransport* transport) : mTransport(transport) {}
  AAX_CMidiStream* GetNodeBuffer() override { return &mStream; }
  AAX_Result PostMIDIPacket(AAX_CMidiPacket*) override { return AAX_SUCCESS; }
  AAX_ITransport* GetTransport() override { return mTransport; }

private:
  AAX_ITransport* mTransport;
  AAX_CMidiStream mStream;
};

class HostViewContainer : public AAX_IViewContainer
{
public:
  int32_t GetType() override { return AAX_eViewContainer_Type_HWND; }
  void* GetPtr() override { return mNative; }
  AAX_Result GetModifiers(uint32_t* modifiers) override;
  AAX_Result SetViewSize(AAX_Point& size) override;
  AAX_Result HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers) override;

  void* mNative = nullptr;
  uint32_t mHostModifiers = 0;
  AAX_Result mMouseDownAnswer = 1;  // 1: the plug-in handles the press
  std::vector<std::string> mCalls;
};

// One instance: its effect-parameters object, initialised with our
// controller, transport and automation, and one render context per component.
class HostInstance
{
public:
  HostInstance() = default;
  ~HostInstance();
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;

  // Creates the object through procedure 0; Initialize only when asked.
  bool Create(const RecordingCollection& description, bool initialize, float sampleRate = 48000.0f);
  AAX_Result Initialize();
  // One render call through the component with this stem format (mono or
  // stereo) on the host's float buffers.
  void Render(const ComponentRecord& component, int32_t stem, float** inputs, float** outputs, int32_t frames);

  std::vector<unsigned char> GetChunk(AAX_CTypeID id, AAX_Result* result);
  AAX_Result SetChunk(AAX_CTypeID id, const std::vector<unsigned char>& data, int32_t sizeField);
  AAX_Result CompareChunk(AAX_CTypeID id, const std::vector<unsigned char>& data, bool* equal);

  AAX_IEffectParameters* mParams = nullptr;
  HostController mController;
  HostAutomation mAutomation;
  HostTransport mTransport;
  HostTransportNode mTransportNode{&mTransport};

private:
  struct Context
  {
    void* mFields[10] = {};
    std::vector<std::vector<unsigned char>> mBlocks;
    int32_t mFrames = 0;
  };
  std::map<const ComponentRecord*, std::unique_ptr<Context>> mContexts;
};

} // namespace aaxhost
