#include "sdk/aax/AAX_CEffectGUI.h"

#include "sdk/aax/AAX_Exports.h"

AAX_CEffectGUI::AAX_CEffectGUI() { AAX_CountObject(1); }

AAX_CEffectGUI::~AAX_CEffectGUI()
{
  AAX_CountObject(-1);
  if (mEffectParameters)
    mEffectParameters->Release();
}

uint32_t AAX_CEffectGUI::AddRef() { return ++mRefCount; }

uint32_t AAX_CEffectGUI::Release()
{
  uint32_t left = --mRefCount;
  if (left == 0)
    delete this;
  return left;
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effectParameters, AAX_IController* controller)
{
  // main thread
  if (effectParameters)
    effectParameters->AddRef();
  if (mEffectParameters)
    mEffectParameters->Release();
  mEffectParameters = effectParameters;
  mController = controller;
  CreateViewContents();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  if (mViewContainer)
    SetViewContainer(nullptr);
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::SetViewContainer(AAX_IViewContainer* viewContainer)
{
  // main thread
  if (viewContainer)
  {
    mViewContainer = viewContainer;
    CreateViewContainer();
    if (mEffectParameters)
    {
      int32_t n = 0;
      mEffectParameters->GetNumberOfParameters(&n);
      AAX_CString id;
      for (int32_t i = 0; i < n; ++i)
        if (mEffectParameters->GetParameterIDFromIndex(i, &id) == AAX_SUCCESS)
          ParameterUpdated(id.Get());
    }
  }
  else
  {
    mViewContainer = nullptr;
    DeleteViewContainer();
  }
  return AAX_SUCCESS;
}
