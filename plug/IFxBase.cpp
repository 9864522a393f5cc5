/*
 * Builds the shared part of a plug-in object, takes it down again and moves parameter values
 * between editor, host and engine. The constructor fills the parameter, preset and port lists that
 * the other methods index. An edit in the editor is stored, reported to the host and then given to
 * HandleParamChange; a value from the host is stored, shown in the editor and given to the same
 * hook, but not reported back. Both paths hold the recursive mutex while the hook runs, so a hook
 * that locks it again on the same thread does not block itself.
 */
#include "plug/IFxBase.h"

#include <cmath>
#include <cstring>

#if defined(_WIN32)
#include <assert.h>
#endif

#include "plug/TimeStamps.h"
#include "plug/Trace.h"
#include "plug/Version.h"

namespace
{
// Destroys the last element first, an order that the standard does not promise for clear() on a
// vector.
template <typename List>
void EmptyFromBack(List& list)
{
  while (!list.empty())
    list.pop_back();
}
} // namespace

IFxBase::IFxBase(int nParams, const char* channelIOText, int nPresets, const char* effectName,
                 const char* productName, const char* makerName, int version, int uniqueId, int makerId,
                 int latency, bool doesMidi, bool doesChunks, bool isInstrument, EWrapperKind wrapperKind)
  : mUniqueId(uniqueId),
    mMakerId(makerId),
    mVersion(version),
    mWrapperKind(wrapperKind),
    mDoesChunks(doesChunks),
    mIsInstrument(isInstrument),
    mDoesMidi(doesMidi),
    mLatency(latency)
{
  TraceCall(HALVANE_TRACE_NAME("IFxBase", "IFxBase"), __LINE__, "%s:%s", effectName ? effectName : "",
            LocalTimeStamp());

  // Methods below dereference mParams[i] without a null check, so each index gets its object here.
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
  for (int i = 0; i < nPresets; ++i)
    mPresets.push_back(std::make_unique<IPresetSlot>());

  CopyCut(mEffectName, kNameSize, effectName);
  CopyCut(mProductName, kNameSize, productName);
  CopyCut(mMakerName, kNameSize, makerName);

  int maxIn = 0;
  int maxOut = 0;
  // A bad token is the plug-in class's mistake: the Windows VST3 builds stop
  // on it, in release builds too; the others keep what could be read.
  mChannelIOValid = ParseChannelIO(channelIOText, &mChannelPairs, &maxIn, &maxOut);
#if defined(_WIN32)
  const bool channelIOStrValid = mChannelIOValid || wrapperKind != kWrapperVST3;
  // Calls _assert directly because the assert macro expands to nothing under NDEBUG.
  if (!channelIOStrValid)
    _assert("channelIOStrValid", __FILE__, __LINE__);
#endif

  // The pointer tables get their full size before the ports take addresses into them. Growing a
  // table later could move its storage and leave each mDestination dangling.
  mInputPointers.assign(static_cast<std::size_t>(maxIn), nullptr);
  mOutputPointers.assign(static_cast<std::size_t>(maxOut), nullptr);
  for (int k = 0; k < maxIn; ++k)
  {
    auto port = std::make_unique<IInputPort>();
    port->mDestination = &mInputPointers[static_cast<std::size_t>(k)];
    mInputPorts.push_back(std::move(port));
  }
  for (int k = 0; k < maxOut; ++k)
  {
    auto port = std::make_unique<IOutputPort>();
    port->mDestination = &mOutputPointers[static_cast<std::size_t>(k)];
    mOutputPorts.push_back(std::move(port));
  }
}

IFxBase::~IFxBase()
{
  // The editor goes while parameters and ports still exist. Left to member destruction it would
  // outlive them, since mEditor is declared before them and members die in reverse order.
  mEditor.reset();
  EmptyFromBack(mParams);
  EmptyFromBack(mPresets);
  EmptyFromBack(mInputPorts);
  EmptyFromBack(mOutputPorts);
  EmptyFromBack(mChannelPairs);
  EmptyFromBack(mInputBusLabels);
  EmptyFromBack(mOutputBusLabels);
  mLatencyRing.reset();
}

void IFxBase::ResetProcessing()
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
}

void IFxBase::HandleParamChange(int, EParamSource)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
}

void IFxBase::ActivationChanged(bool)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
}

// By default an incoming event is passed straight on to the output.
void IFxBase::HandleMidiEvent(const IMidiEvent* event)
{
  EmitMidiEvent(event);
}

bool IFxBase::SerializeCurrentState(IStateBlob* blob)
{
  return SerializeParamValues(blob);
}

int IFxBase::UnserializeCurrentState(const IStateBlob* blob, int startPos)
{
  return UnserializeParams(blob, startPos);
}

int IFxBase::CurrentStateLength(const IStateBlob* blob, int startPos)
{
  // Each parameter takes 8 bytes, so three parameters need 24 from startPos on. A plug-in that
  // overrides UnserializeCurrentState must override this too, or the lengths disagree.
  int64_t length = 8 * static_cast<int64_t>(mParams.size());
  return blob->Holds(startPos, length) ? static_cast<int>(length) : -1;
}

IParam* IFxBase::GetParam(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= NParams())
    return nullptr;
  return mParams[static_cast<std::size_t>(paramIdx)].get();
}

bool IFxBase::LegalIO(int nIn, int nOut)
{
  bool legal = ChannelPairsAccept(mChannelPairs, nIn, nOut);
  TraceCall(HALVANE_TRACE_NAME("IFxBase", "LegalIO"), __LINE__, "%d:%d:%s", nIn, nOut, legal ? "legal" : "illegal");
  return legal;
}

void IFxBase::SetHost(const char* hostName, int packedVersion)
{
  mHostId = IdentifyHost(hostName);
  mHostVersion = packedVersion;
  char version[32];
  FormatVersion(packedVersion, version, sizeof version);
  // The "un" prefix turns "host_known" into "host_unknown" in the trace.
  TraceCall(HALVANE_TRACE_NAME("IFxBase", "SetHost"), __LINE__, "host_%sknown:%s:%s",
            mHostId == kHostIdUnknown ? "un" : "", hostName ? hostName : "", version);
}

int IFxBase::HostVersion(bool asDecimal) const
{
  return asDecimal ? VersionAsDecimal(mHostVersion) : mHostVersion;
}

void IFxBase::FormatHostVersion(char* out, int outSize) const
{
  FormatVersion(mHostVersion, out, outSize);
}

int IFxBase::PluginVersion(bool asDecimal) const
{
  return asDecimal ? VersionAsDecimal(mVersion) : mVersion;
}

void IFxBase::FormatPluginVersion(char* out, int outSize) const
{
  FormatVersion(mVersion, out, outSize);
}

const char* IFxBase::WrapperKindName()
{
  // Asks the virtual getter rather than mWrapperKind, so an override decides the name.
  switch (GetWrapperKind())
  {
  case kWrapperVST2: return "VST2";
  case kWrapperVST3: return "VST3";
  case kWrapperAU: return "AU";
  case kWrapperRTAS: return "RTAS";
  case kWrapperAAX: return "AAX";
  case kWrapperStandalone: return "Standalone";
  default: return "";
  }
}

const char* IFxBase::ArchitectureName() const
{
  return sizeof(void*) == 8 ? "x64" : "x86";
}

double IFxBase::BeatLengthInSamples()
{
  double tempo = HostTempo();
  // At 44100 Hz and 120 beats per minute a beat is 44100 * 60 / 120 = 22050 samples. A tempo of
  // zero or less gives 0 instead of a division by zero.
  return tempo > 0.0 ? mSampleRate * 60.0 / tempo : 0.0;
}

bool IFxBase::EmitMidiEvents(const std::vector<IMidiEvent>& events)
{
  bool all = true;
  for (const IMidiEvent& event : events)
    all = EmitMidiEvent(&event) && all;
  return all;
}

void IFxBase::SetParameterFromGUI(int paramIdx, double normalized)
{
  // Main thread: the editor's control changed.
  TraceCall(HALVANE_TRACE_NAME("IFxBase", "SetParameterFromGUI"), __LINE__, "%d:%f", paramIdx, normalized);
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  // Allocated before the mutex is taken, so other threads do not wait for the allocation.
  std::vector<double> before(mParams.size());
  bool rewritten = false;
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (std::size_t i = 0; i < mParams.size(); ++i)
      before[i] = mParams[i]->Value();
    param->SetFromNormalized(normalized);
    // The edited parameter is compared with its value after the edit, so the edit alone does not
    // count as a rewrite. Only a change made by the two calls below does.
    before[static_cast<std::size_t>(paramIdx)] = param->Value();
    InformHostOfParamChange(paramIdx, normalized);
    HandleParamChange(paramIdx, kParamFromEditor);
    for (std::size_t i = 0; i < mParams.size(); ++i)
      rewritten = rewritten || mParams[i]->Value() != before[i];
  }
  // The handler rewrote values behind the host's copies (a room rebuild,
  // the edited value too). The host hears of them once the mutex is free:
  // it may answer at once, on another thread.
  if (rewritten)
    InformHostOfParamValuesChanged();
}

bool IFxBase::SetParameterFromHost(int paramIdx, double normalized)
{
  IParam* param = GetParam(paramIdx);
  // NaN and infinity are turned away before they can reach the parameter or the engine.
  if (!param || !std::isfinite(normalized))
    return false;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (param->IsApplied(normalized))
  {
    // The host's last word is what the engine plays; a copy its edit
    // controller stored meanwhile is overruled.
    param->RestoreApplied();
    return false;
  }
  param->SetFromNormalized(normalized);
  if (mEditor)
    mEditor->UpdateControlsForParam(paramIdx, normalized, true);
  // The host is not informed, since the value came from it.
  HandleParamChange(paramIdx, kParamFromHost);
  return true;
}

// Takes ownership of editor and destroys a different one bound earlier. Binding the same editor
// again must skip reset(), which would delete the object it is about to keep.
void IFxBase::BindEditor(IPlugEditor* editor)
{
  if (!editor)
    return;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  // Owned first, so that an editor whose surfaces cannot be had goes with the plug-in.
  if (mEditor.get() != editor)
    mEditor.reset(editor);
  for (int i = 0; i < NParams(); ++i)
    editor->UpdateControlsForParam(i, mParams[static_cast<std::size_t>(i)]->NormalizedValue(), true);
  editor->AllocateSurfaces();
}

void IFxBase::RefreshParamControls()
{
  if (!mEditor)
    return;
  for (int i = 0; i < NParams(); ++i)
    mEditor->UpdateControlsForParam(i, mParams[static_cast<std::size_t>(i)]->Value(), false);
}

// Runs the hook for each parameter in index order on the values already stored. Unlike
// SetParameterFromHost, it does not skip a value the engine has already taken up.
void IFxBase::ReapplyAllParams(EParamSource source)
{
  for (int i = 0; i < NParams(); ++i)
    HandleParamChange(i, source);
}

void IFxBase::ReportAllParamsToHost()
{
  // Held across the whole loop, so a change made under the mutex by another thread cannot fall
  // between two reports.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  for (int i = 0; i < NParams(); ++i)
    InformHostOfParamChange(i, mParams[static_cast<std::size_t>(i)]->NormalizedValue());
}
