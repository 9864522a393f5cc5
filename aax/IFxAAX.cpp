#include "aax/IFxAAX.h"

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
  return static_cast<int>(std::strtol(identifier, nullptr, 10)) - 1;
}

AAX_IParameter* MakeHostParameter(const IParam& p, const char* id)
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
    auto* param = new AAX_CParameter<int>(id, AAX_CString(p.Name()), static_cast<int>(p.Default()),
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
        id, AAX_CString(p.Name()), static_cast<int>(p.Default()),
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
        id, AAX_CString(p.Name()), p.Default(), AAX_CIFxTaperDelegate<double>(p.Min(), p.Max(), p.Shape()),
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
  mHandled.assign(static_cast<std::size_t>(NParams()), false);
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
    mParameterManager.AddParameter(MakeHostParameter(*GetParam(i), id));
  }

  float rate = 44100.0f;
  if (mController)
    mController->GetSampleRate(&rate);
  StoreSampleRate(static_cast<double>(rate));
  ResetProcessing();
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
  host->UpdateNormalizedValue(value);
  int index = ParamIndexFromId(identifier);
  // A value that rebuilds the room (Room Type) overwrites width and length
  // behind the host's copies of them.
  if (index >= 0 && index < NParams() && ApplyHostValue(index, value))
    ReportStaleHostValues(index);
  AAX_Result r = mPacketDispatcher.SetDirty(identifier, true);
  ++mNumPlugInChanges;
  return r;
}

bool IFxAAX::ApplyHostValue(int paramIdx, double normalized)
{
  // An echo of a value the plug-in has handled changes nothing. A host
  // telling each parameter its default after Initialize still sets the
  // engine up, though the host itself changed nothing.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  const bool first = !mHandled[static_cast<std::size_t>(paramIdx)];
  mHandled[static_cast<std::size_t>(paramIdx)] = true;
  if (SetParameterFromHost(paramIdx, normalized))
    return true;
  if (first)
    HandleParamChange(paramIdx, kParamFromHost);
  return false;
}

void IFxAAX::MarkHandled(int paramIdx)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  if (paramIdx >= 0 && paramIdx < static_cast<int>(mHandled.size()))
    mHandled[static_cast<std::size_t>(paramIdx)] = true;
}

void IFxAAX::InformHostOfParamValuesChanged()
{
  // main thread: a preset or program file loaded from the editor, a room
  // rebuilt by an edit
  ReportStaleHostValues(-1);
}

void IFxAAX::ReportStaleHostValues(int skipIdx)
{
  for (int i = 0; i < NParams(); ++i)
  {
    const char* id = i == skipIdx ? nullptr : ParamId(i);
    AAX_IParameter* host = id ? mParameterManager.GetParameterByID(id) : nullptr;
    // Hosts keep a float: one that matches the plug-in's value is up to date.
    if (!host || GetParam(i)->HoldsNormalized(host->GetNormalizedValue()))
      continue;
    // The plug-in has handled what it sends; the host's answer is an echo.
    MarkHandled(i);
    host->SetNormalizedValue(GetParam(i)->NormalizedValue());
  }
}

void IFxAAX::BeginInformHostOfParamChange(int paramIdx)
{
  if (const char* id = ParamId(paramIdx))
    TouchParameter(id);
}

void IFxAAX::InformHostOfParamChange(int paramIdx, double normalized)
{
  // An edit, whose handler runs once the host has been told.
  MarkHandled(paramIdx);
  if (const char* id = ParamId(paramIdx))
    SetParameterNormalizedValue(id, normalized);
}

void IFxAAX::EndInformHostOfParamChange(int paramIdx)
{
  if (const char* id = ParamId(paramIdx))
    ReleaseParameter(id);
}
