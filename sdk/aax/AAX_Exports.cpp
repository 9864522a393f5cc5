#include "sdk/aax/AAX_Exports.h"

AAX_EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* hostCollection)
{
  // host's registration thread
  if (!hostCollection)
    return AAX_ERROR_NULL_OBJECT;
  return GetEffectDescriptions(hostCollection);
}

// Every component was given with the plug-in's description.
AAX_EXPORT AAX_Result ACFRegisterComponent(AAX_ICollection*, uint32_t) { return AAX_ERROR_UNIMPLEMENTED; }

// The create procedures reach the host through the description, not a class factory.
AAX_EXPORT AAX_Result ACFGetClassFactory(uint32_t, void** outProc)
{
  if (outProc)
    *outProc = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

// 0 when no object of this module is alive any more, 1 otherwise.
AAX_EXPORT AAX_Result ACFCanUnloadNow() { return AAX_LiveObjectCount() == 0 ? 0 : 1; }

AAX_EXPORT AAX_Result ACFStartup() { return AAX_SUCCESS; }

AAX_EXPORT AAX_Result ACFShutdown() { return AAX_SUCCESS; }

AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* outVersion)
{
  if (!outVersion)
    return AAX_ERROR_NULL_OBJECT;
  *outVersion = kAAX_StandInSDKVersion;
  return AAX_SUCCESS;
}
