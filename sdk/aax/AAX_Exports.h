#pragma once
// The seven module exports a host finds by name. Registration hands the
// host's collection to the module's description entry, which gives it the
// effect, its components and the two create procedures. Ours are plain C
// calls on our own interfaces: a real host, which needs the vendor's SDK and
// a signed module, cannot load it.
#include "sdk/aax/AAX_ICollection.h"

// Version of this stand-in, reported by ACFGetSDKVersion.
constexpr uint64_t kAAX_StandInSDKVersion = 0x0002000000000000ULL;

AAX_EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* hostCollection);
AAX_EXPORT AAX_Result ACFRegisterComponent(AAX_ICollection* hostCollection, uint32_t index);
AAX_EXPORT AAX_Result ACFGetClassFactory(uint32_t procId, void** outProc);
AAX_EXPORT AAX_Result ACFCanUnloadNow();
AAX_EXPORT AAX_Result ACFStartup();
AAX_EXPORT AAX_Result ACFShutdown();
AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* outVersion);

// What a host resolves from the module.
typedef AAX_Result (*ACFRegisterPluginProc)(AAX_ICollection*);
typedef AAX_Result (*ACFRegisterComponentProc)(AAX_ICollection*, uint32_t);
typedef AAX_Result (*ACFGetClassFactoryProc)(uint32_t, void**);
typedef AAX_Result (*ACFPlainProc)();
typedef AAX_Result (*ACFGetSDKVersionProc)(uint64_t*);

// Effect-parameters and GUI objects alive in this module.
int32_t AAX_LiveObjectCount();
void AAX_CountObject(int32_t delta);
