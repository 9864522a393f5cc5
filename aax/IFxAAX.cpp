#include "aax/IFxAAX.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "plug/Trace.h"

namespace
{
// A host ID as a parameter index: the decimal number it starts with, less one.
int ParamIndexFromId(AAX_CParamID identifier)
{
  // "3" gives index 2. "MasterBypassID" starts with no digit, so strtol returns 0 and the result
  // is -1, which callers must reject.
  return static_cast<int>(std::strtol(identifier, nullptr, 10)) - 1;
}

// The host's default is the value the parameter has in the plug-in's default
// setting, which EffectInit has set up: a host that resets a parameter, or
// tells each its default after initialisation, changes nothing.
AAX_IParameter* MakeHostParameter(const IParam& p, const char* id, double defaultValue)
{
  switch (p.Kind())
  {
  case kParamKindSwitch:
  case kParamKindChoice:
  {
    std::map<int, AAX_CString> texts;
    for (int k = 0; k < p.ValueTextCount(); ++k)
    {
      int value = 0;
      const char* text = p.ValueTextAt(k, &value);
      texts[value] = AAX_CString(text);
    }
    auto* param = new AAX_CParameter<int>(id, AAX_CString(p.Name()), static_cast<int>(defaultValue),
                                          AAX_CLinearTaperDelegate<int, 0>(static_cast<int>(p.Min()),
                                                                           static_cast<int>(p.Max())),
                                          AAX_CStringDisplayDelegate<int>(texts), p.CanAutomate());
    param->SetNumberOfSteps(static_cast<uint32_t>(p.ValueTextCount()));
    param->SetType(AAX_eParameterType_Discrete);
    return param;
  }
  case kParamKindInteger:
  {
    auto* param = new AAX_CParameter<int>(
        id, AAX_CString(p.Name()), static_cast<int>(defaultValue),
        AAX_CLinearTaperDelegate<int, 0>(static_cast<int>(p.Min()), static_cast<int>(p.Max())),
        AAX_CUnitDisplayDelegateDecorator<int>(AAX_CNumberDisplayDelegate<int, 2, 0>(), AAX_CString(p.UnitLabel())),
        p.CanAutomate());
    param->SetNumberOfSteps(128);
    param->SetType(AAX_eParameterType_Continuous);
    return param;
  }
  case kParamKindContinuous:
  {
    auto* param = new AAX_CParameter<double>(
        id, AAX_CString(p.Name()), defaultValue, AAX_CIFxTaperDelegate<double>(p.Min(), p.Max(), p.Shape()),
        AAX_CUnitDisplayDelegateDecorator<double>(AAX_CNumberDisplayDelegate<double, 2, 0>(),
                                                  AAX_CString(p.UnitLabel())),
        p.CanAutomate());
    param->SetNumberOfSteps(128);
    param->SetType(AAX_eParameterType_Continuous);
    return param;
  }
  default:
    return nullptr;
  }
}
} // namespace

IFxAAX::IFxAAX(IFxInstanceInfo, int nParams, const char* channelIOText, int nPresets, const char* effectName,
               const char* productName, const char* makerName, int version, int uniqueId, int makerId, int latency,
               bool doesMidi, bool doesChunks, bool isInstrument)
  : IFxBase(nParams, channelIOText, nPresets, effectName, productName, makerName, version, uniqueId, makerId,
            latency, doesMidi, doesChunks, isInstrument, kWrapperAAX)
{
  // host thread, inside the create procedure
  TraceCall(HALVANE_TRACE_NAME("IFxAAX", "IFxAAX"), __LINE__, "%s%s", effectName, channelIOText);
  ConnectInputs(0, NInChannels(), true);
  ConnectOutputs(0, NOutChannels(), true);
  CreateLatencyRing();
  mUnanswered.resize(static_cast<std::size_t>(NParams()));
  // The host's buffers are never longer; longer calls run in slices of this.
  ChangeBlockSize(1024);
  SetHost("ProTools", version);
}

IFxAAX::~IFxAAX()
{
  while (!mParamIdList.empty())
    mParamIdList.pop_back();
}

const char* IFxAAX::ParamId(int paramIdx) const
{
  // The list is empty until EffectInit has run, so an early inform call finds no ID and does
  // nothing.
  if (paramIdx < 0 || paramIdx >= ParamIdCount())
    return nullptr;
  return mParamIdList[static_cast<std::size_t>(paramIdx)]->c_str();
}

AAX_Result IFxAAX::Initialize(AAX_IController* controller, AAX_ITransport* transport,
                              AAX_IAutomationDelegate* automation)
{
  // main thread. The host parameters, their IDs and the bypass the render
  // reads are made once: a second run would replace the host's objects and
  // leave the render a bypass the parameter manager refused and deleted.
  if (mMasterBypassParam.load())
    return AAX_ERROR_ALREADY_INITIALIZED;
  return AAX_CIFxParameters::Initialize(controller, transport, automation);
}

AAX_Result IFxAAX::EffectInit()
{
  // main thread, from Initialize, before any render call
  float rate = 44100.0f;
  if (mController)
    mController->GetSampleRate(&rate);
  StoreSampleRate(static_cast<double>(rate));
  {
    // As a VST3 host's initialisation does, the engine is set up from the
    // parameters (the rebuild writes the room's width and length), then for
    // the rate: a host that sends nothing plays the default setting.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    ReapplyAllParams(kParamFromState);
    RefreshParamControls();
  }
  ResetProcessing();

  auto* bypass = new AAX_CParameter<bool>(kAAX_MasterBypassID, AAX_CString("Master Bypass"), false,
                                          AAX_CBinaryTaperDelegate<bool>(),
                                          AAX_CBinaryDisplayDelegate<bool>("bypass", "on"), true);
  bypass->SetNumberOfSteps(2);
  bypass->SetType(AAX_eParameterType_Discrete);
  mParameterManager.AddParameter(bypass);
  mMasterBypassParam.store(bypass);

  for (int i = 0; i < NParams(); ++i)
  {
    char id[33];
    std::snprintf(id, sizeof id, "%i", i + 1);
    mParamIdList.push_back(std::make_unique<std::string>(id));
    mParameterManager.AddParameter(MakeHostParameter(*GetParam(i), id, GetParam(i)->Value()));
  }
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::UpdateParameterNormalizedValue(AAX_CParamID identifier, double value, AAX_EUpdateSource)
{
  // any host thread; only the plug-in's side runs under the mutex
  AAX_IParameter* host = mParameterManager.GetParameterByID(identifier);
  if (!host)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!std::isfinite(value))
    return AAX_SUCCESS;
  value = value < 0.0 ? 0.0 : (value > 1.0 ? 1.0 : value);
  int index = ParamIndexFromId(identifier);
  bool changed = false;
  if (index >= 0 && index < NParams())
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // The host answering the plug-in's own request tells the plug-in
    // nothing. An answer to one since superseded would even undo a later
    // value: the host's copy waits for the answer to that.
    EAnswer answer = TakeAnswer(index, value);
    if (answer == EAnswer::kSuperseded)
      return AAX_SUCCESS;
    host->UpdateNormalizedValue(value);
    changed = answer == EAnswer::kNone && SetParameterFromHost(index, value);
  }
  else
  {
    host->UpdateNormalizedValue(value);
  }
  // A value that rebuilds the room (Room Type) overwrites width and length
  // behind the host's copies of them.
  if (changed)
    ReportStaleHostValues(index);
  AAX_Result r = mPacketDispatcher.SetDirty(identifier, true);
  ++mNumPlugInChanges;
  return r;
}

IFxAAX::EAnswer IFxAAX::TakeAnswer(int paramIdx, double normalized)
{
  std::deque<float>& asked = mUnanswered[static_cast<std::size_t>(paramIdx)];
  // The host answers in the order asked: an answer takes its request and
  // every earlier one, which the host will not answer any more.
  auto it = std::find(asked.begin(), asked.end(), static_cast<float>(normalized));
  if (it == asked.end())
    return EAnswer::kNone;
  const bool latest = it + 1 == asked.end();
  asked.erase(asked.begin(), it + 1);
  return latest ? EAnswer::kLatest : EAnswer::kSuperseded;
}

void IFxAAX::RequestHostValue(int paramIdx, double normalized)
{
  const char* id = ParamId(paramIdx);
  if (!id)
    return;
  // Without an automation delegate the parameter takes the value itself and
  // no answer comes.
  if (mAutomationDelegate)
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::deque<float>& asked = mUnanswered[static_cast<std::size_t>(paramIdx)];
    // A host that stopped answering must not make the list grow forever.
    if (asked.size() == kMaxUnanswered)
      asked.pop_front();
    asked.push_back(static_cast<float>(normalized));
  }
  SetParameterNormalizedValue(id, normalized);
}

void IFxAAX::InformHostOfParamValuesChanged()
{
  // main thread, outside the plug-in mutex: a preset or program file loaded
  // from the editor, a room rebuilt by an edit
  ReportStaleHostValues(-1);
}

void IFxAAX::ReportStaleHostValues(int skipIdx)
{
  // Gathered under the mutex, sent outside it: the host may answer each at
  // once, on another thread.
  std::vector<std::pair<int, double>> stale;
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (int i = 0; i < NParams(); ++i)
    {
      const char* id = i == skipIdx ? nullptr : ParamId(i);
      AAX_IParameter* host = id ? mParameterManager.GetParameterByID(id) : nullptr;
      if (!host)
        continue;
      // Hosts keep a float: the copy the host holds, or the one it will hold
      // once it has answered the latest request.
      const std::deque<float>& asked = mUnanswered[static_cast<std::size_t>(i)];
      const float hostValue = asked.empty() ? static_cast<float>(host->GetNormalizedValue()) : asked.back();
      const double value = GetParam(i)->NormalizedValue();
      if (static_cast<float>(value) != hostValue)
        stale.emplace_back(i, value);
    }
  }
  for (const auto& [index, value] : stale)
    RequestHostValue(index, value);
}

// A gesture is begin, any number of value changes, then end; an index without an ID is ignored in
// all three.
void IFxAAX::BeginInformHostOfParamChange(int paramIdx)
{
  if (const char* id = ParamId(paramIdx))
    TouchParameter(id);
}

void IFxAAX::InformHostOfParamChange(int paramIdx, double normalized)
{
  RequestHostValue(paramIdx, normalized);
}

void IFxAAX::EndInformHostOfParamChange(int paramIdx)
{
  if (const char* id = ParamId(paramIdx))
    ReleaseParameter(id);
}
