#include "sdk/aax/AAX_CEffectParameters.h"

#include <cstring>

AAX_CEffectParameters::~AAX_CEffectParameters() = default;

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller, AAX_ITransport* transport,
                                             AAX_IAutomationDelegate* automation)
{
  // main thread
  mController = controller;
  mTransport = transport;
  mAutomationDelegate = automation;
  mParameterManager.Initialize(automation);
  AAX_Result r = EffectInit();
  // Parameters made by EffectInit report their gestures to the same host.
  mParameterManager.Initialize(automation);
  return r;
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  mParameterManager.Initialize(nullptr);
  mAutomationDelegate = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(int32_t* numParameters) const
{
  *numParameters = mParameterManager.NumParameters();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetMasterBypassParameter(AAX_CString* identifier) const
{
  identifier->Set(mParameterManager.GetParameterByID(kAAX_MasterBypassID) ? kAAX_MasterBypassID : "");
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const
{
  AAX_IParameter* p = mParameterManager.GetParameter(index);
  if (!p)
    return AAX_ERROR_INVALID_PARAMETER_ID;
  identifier->Set(p->Identifier());
  return AAX_SUCCESS;
}

#define AAX_FIND_PARAMETER(p, identifier)                               \
  AAX_IParameter* p = mParameterManager.GetParameterByID(identifier);   \
  if (!p)                                                               \
    return AAX_ERROR_INVALID_PARAMETER_ID

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID identifier, AAX_CString* name) const
{
  AAX_FIND_PARAMETER(p, identifier);
  *name = p->Name();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const
{
  AAX_FIND_PARAMETER(p, identifier);
  *automatable = p->Automatable();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* numSteps) const
{
  AAX_FIND_PARAMETER(p, identifier);
  *numSteps = static_cast<int32_t>(p->GetNumberOfSteps());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const
{
  AAX_FIND_PARAMETER(p, identifier);
  *type = p->GetType();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const
{
  AAX_FIND_PARAMETER(p, identifier);
  *value = p->GetNormalizedDefaultValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const
{
  AAX_FIND_PARAMETER(p, identifier);
  *value = p->GetNormalizedValue();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID identifier, AAX_CString* valueString) const
{
  AAX_FIND_PARAMETER(p, identifier);
  p->GetValueString(valueString);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterStringFromValue(AAX_CParamID identifier, double normalizedValue,
                                                              AAX_CString* valueString) const
{
  AAX_FIND_PARAMETER(p, identifier);
  p->GetNormalizedValueString(normalizedValue, valueString);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue)
{
  AAX_FIND_PARAMETER(p, identifier);
  p->SetNormalizedValue(normalizedValue);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue,
                                                                 AAX_EUpdateSource)
{
  AAX_FIND_PARAMETER(p, identifier);
  p->UpdateNormalizedValue(normalizedValue);
  AAX_Result r = mPacketDispatcher.SetDirty(identifier, true);
  ++mNumPlugInChanges;
  return r;
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID identifier)
{
  AAX_FIND_PARAMETER(p, identifier);
  p->Touch();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID identifier)
{
  AAX_FIND_PARAMETER(p, identifier);
  p->Release();
  return AAX_SUCCESS;
}

#undef AAX_FIND_PARAMETER

AAX_Result AAX_CEffectParameters::GetNumberOfChanges(int32_t* numChanges) const
{
  *numChanges = mNumPlugInChanges.load();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, uint32_t dataSize) const
{
  if (data && dataSize)
    std::memset(data, 0, dataSize);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(int32_t* numChunks) const
{
  *numChunks = 1;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(int32_t, AAX_CTypeID* chunkID) const
{
  *chunkID = 0;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID, uint32_t* size)
{
  *size = 0;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID, AAX_SPlugInChunk*) { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID, const AAX_SPlugInChunk*) { return AAX_ERROR_UNIMPLEMENTED; }

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk*, bool* isEqual)
{
  *isEqual = true;
  return AAX_SUCCESS;
}
