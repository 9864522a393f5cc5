#pragma once
// The description interfaces a module fills when the host registers it: the
// collection of effects, an effect's descriptor, a processing component's
// descriptor and its property map. The host implements them; we cover the
// calls an effect with native render components makes.
#include "sdk/aax/AAX.h"

class AAX_IEffectParameters;
class AAX_IEffectGUI;

// The create procedures registered with AddProcPtr.
typedef AAX_IEffectParameters* (*AAX_CreateEffectParametersProc)();
typedef AAX_IEffectGUI* (*AAX_CreateEffectGUIProc)();
typedef void* AAX_ProcPtr;

// The native render procedure: the host's context pointers from first up to last.
typedef void (*AAX_CProcessProc)(void* const inInstancesBegin[], const void* inInstancesEnd);
typedef int32_t (*AAX_CInstanceInitProc)(const void* inInstance, int32_t inAction);
typedef int32_t (*AAX_CBackgroundProc)();

class AAX_IPropertyMap
{
public:
  virtual ~AAX_IPropertyMap() = default;
  virtual AAX_Result AddProperty(uint32_t inProperty, AAX_CPropertyValue inValue) = 0;
  virtual bool GetProperty(uint32_t inProperty, AAX_CPropertyValue* outValue) const = 0;
};

class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex inFieldIndex) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_CFieldIndex inFieldIndex, int32_t inStemFormat, const char* inName) = 0;
  virtual AAX_Result AddMeters(AAX_CFieldIndex inFieldIndex, const AAX_CTypeID* inMeterIDs, uint32_t inMeterCount) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex inFieldIndex, uint32_t inNodeType, const char* inNodeName,
                                 uint32_t inChannelMask) = 0;
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex inFieldIndex, int32_t inDataSize, uint32_t inOptions) = 0;
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc inProcessProc, AAX_IPropertyMap* inProperties,
                                           AAX_CInstanceInitProc inInstanceInitProc,
                                           AAX_CBackgroundProc inBackgroundProc, AAX_CTypeID* outProcID) = 0;
};

class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* inComponent) = 0;
  virtual AAX_Result AddName(const char* inPlugInName) = 0;
  virtual AAX_Result AddCategory(uint32_t inCategory) = 0;
  virtual AAX_Result AddProcPtr(AAX_ProcPtr inProcPtr, AAX_CProcPtrID inProcID) = 0;
};

// The descriptors it hands out belong to the collection.
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* inEffectID, AAX_IEffectDescriptor* inEffectDescriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* inPackageName) = 0;
  virtual AAX_Result AddPackageName(const char* inPackageName) = 0;
  virtual AAX_Result SetPackageVersion(uint32_t inVersion) = 0;
};

// The module's description entry, which the exports call.
AAX_Result GetEffectDescriptions(AAX_ICollection* outCollection);
