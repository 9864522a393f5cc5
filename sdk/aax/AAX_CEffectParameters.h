#pragma once
// The effect-parameters object: what the host calls on an effect instance
// for its parameters, chunks and render-context fields, and the SDK's base
// class that implements it around a parameter manager, a packet dispatcher
// and a change counter. We cover the calls our test host makes.
#include <atomic>

#include "sdk/aax/AAX_CParameter.h"
#include "sdk/aax/AAX_CUnknown.h"

class AAX_IEffectParameters : public AAX_IACFUnknown
{
public:
  virtual AAX_Result Initialize(AAX_IController* controller, AAX_ITransport* transport,
                                AAX_IAutomationDelegate* automation) = 0;
  virtual AAX_Result Uninitialize() = 0;
  virtual AAX_Result GetNumberOfParameters(int32_t* numParameters) const = 0;
  virtual AAX_Result GetMasterBypassParameter(AAX_CString* identifier) const = 0;
  virtual AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const = 0;
  virtual AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const = 0;
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* numSteps) const = 0;
  virtual AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const = 0;
  virtual AAX_Result GetParameterValueString(AAX_CParamID identifier, AAX_CString* valueString) const = 0;
  virtual AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double normalizedValue,
                                                 AAX_CString* valueString) const = 0;
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue) = 0;
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue,
                                                    AAX_EUpdateSource source) = 0;
  virtual AAX_Result TouchParameter(AAX_CParamID identifier) = 0;
  virtual AAX_Result ReleaseParameter(AAX_CParamID identifier) = 0;
  virtual AAX_Result GetNumberOfChanges(int32_t* numChanges) const = 0;
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex fieldIndex, void* data, uint32_t dataSize) const = 0;
  virtual AAX_Result GetNumberOfChunks(int32_t* numChunks) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) = 0;
};

class AAX_CEffectParameters : public AAX_CUnknown<AAX_IEffectParameters>
{
public:
  ~AAX_CEffectParameters() override;

  // Keeps the host's objects, then runs EffectInit.
  AAX_Result Initialize(AAX_IController* controller, AAX_ITransport* transport,
                        AAX_IAutomationDelegate* automation) override;
  AAX_Result Uninitialize() override;
  AAX_Result GetNumberOfParameters(int32_t* numParameters) const override;
  // "MasterBypassID" once a parameter with that ID exists, else empty.
  AAX_Result GetMasterBypassParameter(AAX_CString* identifier) const override;
  AAX_Result GetParameterIDFromIndex(int32_t index, AAX_CString* identifier) const override;
  AAX_Result GetParameterName(AAX_CParamID identifier, AAX_CString* name) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID identifier, bool* automatable) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID identifier, int32_t* numSteps) const override;
  AAX_Result GetParameterType(AAX_CParamID identifier, AAX_EParameterType* type) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID identifier, double* value) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID identifier, double* value) const override;
  AAX_Result GetParameterValueString(AAX_CParamID identifier, AAX_CString* valueString) const override;
  AAX_Result GetParameterStringFromValue(AAX_CParamID identifier, double normalizedValue,
                                         AAX_CString* valueString) const override;
  AAX_Result SetParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue) override;
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID identifier, double normalizedValue,
                                            AAX_EUpdateSource source) override;
  AAX_Result TouchParameter(AAX_CParamID identifier) override;
  AAX_Result ReleaseParameter(AAX_CParamID identifier) override;
  AAX_Result GetNumberOfChanges(int32_t* numChanges) const override;
  // Zeros for every field.
  AAX_Result ResetFieldData(AAX_CFieldIndex fieldIndex, void* data, uint32_t dataSize) const override;
  AAX_Result GetNumberOfChunks(int32_t* numChunks) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) override;

  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

  AAX_IController* Controller() const { return mController; }
  AAX_ITransport* Transport() const { return mTransport; }
  AAX_CParameterManager& ParameterManager() { return mParameterManager; }
  AAX_CPacketDispatcher& PacketDispatcher() { return mPacketDispatcher; }

protected:
  AAX_CParameterManager mParameterManager;
  AAX_CPacketDispatcher mPacketDispatcher;
  std::atomic<int32_t> mNumPlugInChanges{0};
  AAX_IController* mController = nullptr;
  AAX_ITransport* mTransport = nullptr;
  AAX_IAutomationDelegate* mAutomationDelegate = nullptr;

};

inline constexpr const char* kAAX_MasterBypassID = "MasterBypassID";
