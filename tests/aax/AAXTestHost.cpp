/*
 * Plays the host's side of an AAX plug-in in tests: it writes down what the plug-in describes and
 * asks for, and answers with values the tests set. A loaded module registers into a
 * RecordingCollection, whose nested descriptors fill shared ComponentRecords; a HostInstance then
 * takes its creation procedure from that collection and its render procedure from a record. The
 * order is Load, Register, Create, then the instance's other calls, and the module must stay
 * loaded while instances live, since they run its code. Value requests loop back: the plug-in
 * posts to HostAutomation, which answers through UpdateParameterNormalizedValue.
 */
#include "tests/aax/AAXTestHost.h"
#include "tools/host/SharedLibrary.h"

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <cstring>

namespace aaxhost {

// Writes straight into the ComponentRecord of the component that made it, so a property counts for
// that component even if the map is never handed back.
class RecordingCollection::Properties : public AAX_IPropertyMap
{
public:
  Properties(RecordingCollection* owner, ComponentRecord* component) : mOwner(owner), mComponent(component) {}
  AAX_Result AddProperty(uint32_t property, AAX_CPropertyValue value) override
  {
    // A property added twice keeps its last value here but appears twice in mPropertyOrder, so
    // tests can check the exact sequence of calls.
    mComponent->mProperties[property] = value;
    mComponent->mPropertyOrder.push_back(property);
    return mOwner->Record("AddProperty " + std::to_string(property) + " " + std::to_string(value));
  }
  // For a property that was not added, the answer is false and *value keeps what the caller had in
  // it.
  bool GetProperty(uint32_t property, AAX_CPropertyValue* value) const override
  {
    auto found = mComponent->mProperties.find(property);
    if (found == mComponent->mProperties.end())
      return false;
    *value = found->second;
    return true;
  }

private:
  RecordingCollection* mOwner;
  ComponentRecord* mComponent;
};

// Turns each field the plug-in declares into a text line in its ComponentRecord. The record
// belongs to the collection; this object only points at it.
class RecordingCollection::Component : public AAX_IComponentDescriptor
{
public:
  Component(RecordingCollection* owner, ComponentRecord* record) : mRecord(record), mOwner(owner) {}
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override { return Field(field, "audio-in"); }
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override { return Field(field, "audio-out"); }
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override { return Field(field, "buffer-length"); }
  AAX_Result AddAuxOutputStem(AAX_CFieldIndex field, int32_t stem, const char* name) override
  {
    return Field(field, "aux-stem " + std::to_string(stem) + " " + (name ? name : ""));
  }
  // Only the number of meters is recorded; their type IDs are ignored.
  AAX_Result AddMeters(AAX_CFieldIndex field, const AAX_CTypeID*, uint32_t count) override
  {
    return Field(field, "meters " + std::to_string(count));
  }
  AAX_Result AddMIDINode(AAX_CFieldIndex field, uint32_t type, const char* name, uint32_t mask) override
  {
    return Field(field, "midi " + std::to_string(type) + " " + (name ? name : "") + " " + std::to_string(mask));
  }
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t size, uint32_t options) override
  {
    // Render allocates a block of this many bytes for the field when it builds a context.
    mRecord->mPrivateSizes[field] = size;
    return Field(field, "private " + std::to_string(size) + " " + std::to_string(options));
  }
  AAX_IPropertyMap* NewPropertyMap() override
  {
    mOwner->Record("NewPropertyMap");
    // The collection owns the map, so the plug-in gets a borrowed pointer that stays valid as long
    // as the collection lives.
    mOwner->mPropertyMaps.push_back(std::make_unique<Properties>(mOwner, mRecord));
    return mOwner->mPropertyMaps.back().get();
  }
  AAX_Result AddProcessProc_Native(AAX_CProcessProc proc, AAX_IPropertyMap*, AAX_CInstanceInitProc init,
                                   AAX_CBackgroundProc background, AAX_CTypeID* outId) override
  {
    mRecord->mProcessProc = proc;
    // The optional arguments show up as suffixes, so a test that looks for exactly
    // "AddProcessProc_Native" also proves that all three were null. Nothing is written through
    // outId.
    return mOwner->Record(std::string("AddProcessProc_Native") + (init ? " init" : "") +
                          (background ? " background" : "") + (outId ? " id" : ""));
  }

  // Public so that Effect::AddComponent can reach the record through the descriptor it is given.
  ComponentRecord* mRecord;

private:
  // Starts the line with the field number, as in "7 midi 3 Transport 65535", and Render reads that
  // number back with std::stoi. The record keeps the bare line; mCalls gets it with "Field " in
  // front, which is the form a text in mFailing has to match.
  AAX_Result Field(AAX_CFieldIndex field, const std::string& what)
  {
    std::string line = std::to_string(field) + " " + what;
    mRecord->mFields.push_back(line);
    return mOwner->Record("Field " + line);
  }
  RecordingCollection* mOwner;
};

class RecordingCollection::Effect : public AAX_IEffectDescriptor
{
public:
  explicit Effect(RecordingCollection* owner) : mOwner(owner) {}
  AAX_IComponentDescriptor* NewComponentDescriptor() override
  {
    mOwner->Record("NewComponentDescriptor");
    // The record comes first because the descriptor keeps a pointer to it. Both vectors hold
    // unique_ptrs, so these addresses survive when the vectors grow.
    mOwner->mComponents.push_back(std::make_unique<ComponentRecord>());
    mOwner->mComponentDescriptors.push_back(std::make_unique<Component>(mOwner, mOwner->mComponents.back().get()));
    return mOwner->mComponentDescriptors.back().get();
  }
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override
  {
    // The cast relies on the descriptor having come from NewComponentDescriptor. The mark is set
    // even when the recorded call is made to fail, and ComponentWithInputStem skips components
    // without it.
    static_cast<Component*>(component)->mRecord->mAdded = true;
    return mOwner->Record("AddComponent");
  }
  AAX_Result AddName(const char* name) override
  {
    mOwner->mNames.push_back(name);
    return mOwner->Record(std::string("AddName ") + name);
  }
  AAX_Result AddCategory(uint32_t category) override
  {
    mOwner->mCategories.push_back(category);
    return mOwner->Record("AddCategory " + std::to_string(category));
  }
  AAX_Result AddProcPtr(AAX_ProcPtr proc, AAX_CProcPtrID id) override
  {
    // A second procedure under the same ID replaces the first.
    mOwner->mProcs[id] = proc;
    return mOwner->Record("AddProcPtr " + std::to_string(id));
  }

private:
  RecordingCollection* mOwner;
};

RecordingCollection::RecordingCollection() = default;
RecordingCollection::~RecordingCollection() = default;

// Notes the line before looking for a failure, so refused calls appear in mCalls too. The match is
// on the beginning: "AddName" fails the call whatever the name, and "Field 5" fails only lines
// that start so. Callers store their data before calling this, so a failing call still leaves its
// data behind.
AAX_Result RecordingCollection::Record(const std::string& line)
{
  mCalls.push_back(line);
  for (const std::string& failing : mFailing)
    if (line.compare(0, failing.size(), failing) == 0)
      return -1;
  return AAX_SUCCESS;
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor()
{
  // The result is ignored: a text in mFailing cannot make this return null, only mNoDescriptor
  // can.
  Record("NewDescriptor");
  if (mNoDescriptor)
    return nullptr;
  mDescriptors.push_back(std::make_unique<Effect>(this));
  return mDescriptors.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor*)
{
  // Only the latest effect ID is kept, and the descriptor argument is not looked at.
  mEffectId = effectID;
  return Record(std::string("AddEffect ") + effectID);
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name)
{
  mManufacturers.push_back(name);
  return Record(std::string("SetManufacturerName ") + name);
}

AAX_Result RecordingCollection::AddPackageName(const char* name)
{
  mPackageNames.push_back(name);
  return Record(std::string("AddPackageName ") + name);
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t version)
{
  mPackageVersion = version;
  // The longest line is 20 characters of text, 8 hex digits and the terminator, 29 bytes in all.
  // Version 0x10104 gives "SetPackageVersion 0x10104".
  char text[32];
  std::snprintf(text, sizeof text, "SetPackageVersion 0x%x", version);
  return Record(text);
}

// Null when the description registered no such procedure, which HostInstance::Create turns into a
// false result.
AAX_CreateEffectParametersProc RecordingCollection::ParametersProc() const
{
  auto found = mProcs.find(kAAX_ProcPtrID_Create_EffectParameters);
  return found == mProcs.end() ? nullptr : reinterpret_cast<AAX_CreateEffectParametersProc>(found->second);
}

AAX_CreateEffectGUIProc RecordingCollection::GuiProc() const
{
  auto found = mProcs.find(kAAX_ProcPtrID_Create_EffectGUI);
  return found == mProcs.end() ? nullptr : reinterpret_cast<AAX_CreateEffectGUIProc>(found->second);
}

// Takes the first match in the order of creation. A component without the input stem property
// never matches, whatever stem is asked for.
const ComponentRecord* RecordingCollection::ComponentWithInputStem(int32_t stem) const
{
  for (const auto& c : mComponents)
  {
    auto found = c->mProperties.find(AAX_eProperty_InputStemFormat);
    if (c->mAdded && found != c->mProperties.end() && found->second == stem)
      return c.get();
  }
  return nullptr;
}

// All or nothing: a module already loaded is closed first, and one missing export closes the new
// library again. When the library cannot be opened, the error text is left to OpenLibrary.
bool AAXModule::Load(const std::string& file, std::string& error)
{
  Unload();
  mHandle = hostlib::OpenLibrary(file, error);
  if (!mHandle)
    return false;
  auto find = [this](const char* name) { return hostlib::Symbol(mHandle, name); };
  mRegisterPlugin = reinterpret_cast<ACFRegisterPluginProc>(find("ACFRegisterPlugin"));
  mRegisterComponent = reinterpret_cast<ACFRegisterComponentProc>(find("ACFRegisterComponent"));
  mGetClassFactory = reinterpret_cast<ACFGetClassFactoryProc>(find("ACFGetClassFactory"));
  mCanUnloadNow = reinterpret_cast<ACFPlainProc>(find("ACFCanUnloadNow"));
  mStartup = reinterpret_cast<ACFPlainProc>(find("ACFStartup"));
  mShutdown = reinterpret_cast<ACFPlainProc>(find("ACFShutdown"));
  mGetSDKVersion = reinterpret_cast<ACFGetSDKVersionProc>(find("ACFGetSDKVersion"));
  if (!mRegisterPlugin || !mRegisterComponent || !mGetClassFactory || !mCanUnloadNow || !mStartup || !mShutdown ||
      !mGetSDKVersion)
  {
    error = "an ACF export is missing from " + file;
    Unload();
    return false;
  }
  return true;
}

// Does nothing without a loaded library, so repeated calls and the destructor may follow each
// other. The shutdown export has to run before the library is closed, because its code lives
// there, and it runs only if Register called the startup export.
void AAXModule::Unload()
{
  if (!mHandle)
    return;
  if (mStarted && mShutdown)
    mShutdown();
  mStarted = false;
  hostlib::CloseLibrary(mHandle);
  mHandle = nullptr;
}

// Registration goes ahead even if startup reports an error. The two results are joined bit by bit,
// so zero means both succeeded, while a nonzero value says only that something failed and need not
// be either call's own code.
AAX_Result AAXModule::Register(RecordingCollection& collection)
{
  AAX_Result r = mStartup();
  mStarted = true;
  return r | mRegisterPlugin(&collection);
}

AAX_Result HostController::GetSampleRate(float* rate) const
{
  *rate = mSampleRate;
  return AAX_SUCCESS;
}

// Render sets both stems before each process call, so the answer follows the component being
// rendered.
AAX_Result HostController::GetInputStemFormat(int32_t* stem) const
{
  *stem = mInputStem;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(int32_t* stem) const
{
  *stem = mOutputStem;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(int32_t samples)
{
  // Keeps every report in order, not just the latest.
  mLatencies.push_back(samples);
  return AAX_SUCCESS;
}

// Logs the request first, so mCalls keeps the order of asking even if an immediate answer leads
// the plug-in to ask again. Without mAnswerTo the request is only logged. mAnswerLater wins over
// mAnswerOnThread when both are set.
AAX_Result HostAutomation::PostSetValueRequest(AAX_CParamID id, double value) const
{
  char text[64];
  std::snprintf(text, sizeof text, "set %s %.6f", id, value);
  mCalls.push_back(text);
  if (!mAnswerTo)
    return AAX_SUCCESS;
  // The narrowing is deliberate in effect: 0.75 survives exactly, while 2.0 / 3.0 comes back
  // slightly different from the double the plug-in sent.
  const float kept = static_cast<float>(value);
  if (mAnswerLater)
  {
    mPending.emplace_back(id, kept);
  }
  else if (mAnswerOnThread)
  {
    // The promise is shared with the thread because this call may give up waiting and return while
    // the answer is still running. The ID is copied into a string for the same reason.
    auto answered = std::make_shared<std::promise<void>>();
    std::future<void> done = answered->get_future();
    mAnswering.emplace_back([params = mAnswerTo, name = std::string(id), kept, answered] {
      params->UpdateParameterNormalizedValue(name.c_str(), kept, AAX_eUpdateSource_Unspecified);
      answered->set_value();
    });
    // If the plug-in holds a lock during its request that the update also needs, the answer cannot
    // finish until this call returns. The wait then runs out after two seconds and is counted,
    // instead of hanging the test.
    if (done.wait_for(std::chrono::seconds(2)) != std::future_status::ready)
      ++mAnswersThatWaited;
  }
  else
  {
    mAnswerTo->UpdateParameterNormalizedValue(id, kept, AAX_eUpdateSource_Unspecified);
  }
  return AAX_SUCCESS;
}

// Each thread must be joined before the vector is cleared, since destroying a joinable std::thread
// ends the program.
void HostAutomation::JoinAnswers()
{
  for (std::thread& t : mAnswering)
    t.join();
  mAnswering.clear();
}

HostAutomation::~HostAutomation() { JoinAnswers(); }

void HostAutomation::DeliverAnswers()
{
  std::vector<std::pair<std::string, float>> answers;
  // Emptying the queue first means that requests made during these updates go into a fresh
  // mPending and wait for the next call, rather than changing the list being walked. With nothing
  // queued, mAnswerTo is not touched.
  answers.swap(mPending);
  for (const auto& [id, value] : answers)
    mAnswerTo->UpdateParameterNormalizedValue(id.c_str(), value, AAX_eUpdateSource_Unspecified);
}

AAX_Result HostAutomation::PostTouchRequest(AAX_CParamID id)
{
  mCalls.push_back(std::string("touch ") + id);
  return AAX_SUCCESS;
}

AAX_Result HostAutomation::PostReleaseRequest(AAX_CParamID id)
{
  mCalls.push_back(std::string("release ") + id);
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentTempo(double* tempo) const
{
  *tempo = mTempo;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator) const
{
  *numerator = mNumerator;
  *denominator = mDenominator;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::IsTransportPlaying(bool* playing) const
{
  *playing = mPlaying;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentTickPosition(int64_t* ticks) const
{
  *ticks = mTicks;
  return AAX_SUCCESS;
}

// The loop's start and end are reported whether or not looping is on.
AAX_Result HostTransport::GetCurrentLoopPosition(bool* looping, int64_t* start, int64_t* end) const
{
  *looping = mLooping;
  *start = mLoopStart;
  *end = mLoopEnd;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::GetCurrentNativeSampleLocation(int64_t* location) const
{
  *location = mLocation;
  return AAX_SUCCESS;
}

AAX_Result HostViewContainer::GetModifiers(uint32_t* modifiers)
{
  *modifiers = mHostModifiers;
  return AAX_SUCCESS;
}

AAX_Result HostViewContainer::SetViewSize(AAX_Point& size)
{
  char text[64];
  // %g drops trailing zeros, so 700 by 500 reads "size 700 x 500", the form the tests compare.
  std::snprintf(text, sizeof text, "size %g x %g", static_cast<double>(size.horz), static_cast<double>(size.vert));
  mCalls.push_back(text);
  return AAX_SUCCESS;
}

AAX_Result HostViewContainer::HandleParameterMouseDown(AAX_CParamID id, uint32_t modifiers)
{
  mCalls.push_back(std::string("mouse-down ") + id + " " + std::to_string(modifiers));
  return mMouseDownAnswer;
}

// Order matters: answering threads still call mParams, so they are joined before it is released.
// The controller, transport and automation it was initialised with are members and outlive this
// body, so they still exist during Release.
HostInstance::~HostInstance()
{
  mAutomation.JoinAnswers();
  mContexts.clear();
  if (mParams)
    mParams->Release();
}

bool HostInstance::Create(const RecordingCollection& description, bool initialize, float sampleRate)
{
  AAX_CreateEffectParametersProc proc = description.ParametersProc();
  if (!proc)
    return false;
  mParams = proc();
  if (!mParams)
    return false;
  // Set before Initialize so that requests posted during initialisation are answered too; the
  // sample rate is likewise in place before the plug-in can ask for it.
  mAutomation.mAnswerTo = mParams;
  mController.mSampleRate = sampleRate;
  // After a failed Initialize the object stays in mParams, and the destructor releases it.
  return !initialize || Initialize() == AAX_SUCCESS;
}

AAX_Result HostInstance::Initialize() { return mParams->Initialize(&mController, &mTransport, &mAutomation); }

// Calls the component's process procedure once on a table of field pointers. The table and its
// private blocks are kept per ComponentRecord address, so private data carries over from one call
// to the next. Field numbers index a table of 10 entries and must stay below that.
void HostInstance::Render(const ComponentRecord& component, int32_t stem, float** inputs, float** outputs,
                          int32_t frames)
{
  std::unique_ptr<Context>& context = mContexts[&component];
  if (!context)
  {
    // A new context: every private field as the effect-parameters object fills it.
    context = std::make_unique<Context>();
    for (const auto& [field, size] : component.mPrivateSizes)
    {
      // The 0xCD fill makes bytes that ResetFieldData leaves alone differ from zeroed memory.
      // Growing mBlocks moves the inner vectors without moving their bytes, so pointers already
      // stored in mFields stay good.
      context->mBlocks.emplace_back(static_cast<std::size_t>(size), 0xCD);
      mParams->ResetFieldData(field, context->mBlocks.back().data(), static_cast<uint32_t>(size));
      context->mFields[field] = context->mBlocks.back().data();
    }
    // Finds the transport node's slot from the recorded text: "7 midi 3 Transport 65535" puts the
    // node in slot 7. The cast to the interface comes before the pointer becomes void*, because
    // the reader can only cast back to that same type.
    for (const std::string& field : component.mFields)
      if (field.find(" midi 3 ") != std::string::npos)
        context->mFields[std::stoi(field)] = static_cast<AAX_IMIDINode*>(&mTransportNode);
  }
  mController.mInputStem = stem;
  mController.mOutputStem = stem;
  context->mFrames = frames;
  // Slots 0, 1 and 3 are the audio-in, audio-out and buffer-length fields of the tested
  // description. They are set anew each time because the caller's buffers may change between
  // calls.
  context->mFields[0] = inputs;
  context->mFields[1] = outputs;
  context->mFields[3] = &context->mFrames;
  void* contexts[1] = {context->mFields};
  // The procedure takes a begin and an end pointer; here they enclose a single context.
  component.mProcessProc(contexts, contexts + 1);
}

std::vector<unsigned char> HostInstance::GetChunk(AAX_CTypeID id, AAX_Result* result)
{
  uint32_t size = 0;
  *result = mParams->GetChunkSize(id, &size);
  if (*result != AAX_SUCCESS)
    return {};
  std::vector<char> storage(sizeof(AAX_SPlugInChunk) + size);
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  chunk->fChunkID = id;
  // States how much room the chunk has, which the plug-in checks before writing.
  chunk->fSize = static_cast<int32_t>(size);
  *result = mParams->GetChunk(id, chunk);
  if (*result != AAX_SUCCESS)
    return {};
  // Uses fSize as the plug-in left it, since a successful call may lower it to the bytes really
  // written.
  return std::vector<unsigned char>(chunk->fData, chunk->fData + chunk->fSize);
}

// sizeField is passed on unchecked and may differ from data.size(), so tests can claim impossible
// sizes such as -1 over a real 88-byte state.
AAX_Result HostInstance::SetChunk(AAX_CTypeID id, const std::vector<unsigned char>& data, int32_t sizeField)
{
  std::vector<char> storage(sizeof(AAX_SPlugInChunk) + data.size());
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  chunk->fChunkID = id;
  chunk->fSize = sizeField;
  if (!data.empty())
    std::memcpy(chunk->fData, data.data(), data.size());
  return mParams->SetChunk(id, chunk);
}

AAX_Result HostInstance::CompareChunk(AAX_CTypeID id, const std::vector<unsigned char>& data, bool* equal)
{
  std::vector<char> storage(sizeof(AAX_SPlugInChunk) + data.size());
  auto* chunk = reinterpret_cast<AAX_SPlugInChunk*>(storage.data());
  chunk->fChunkID = id;
  // Unlike SetChunk, this always states the true size, so a comparison with 80 bytes shows whether
  // the plug-in stops there.
  chunk->fSize = static_cast<int32_t>(data.size());
  if (!data.empty())
    std::memcpy(chunk->fData, data.data(), data.size());
  return mParams->CompareActiveChunk(chunk, equal);
}

} // namespace aaxhost
