/*
 * Connects an editor to its parameters and host view, refreshing the parameters only once a
 * container is attached.
 */
#include "sdk/aax/AAX_CEffectGUI.h"

AAX_CEffectGUI::~AAX_CEffectGUI()
{
  if (mEffectParameters)
    mEffectParameters->Release();
}

AAX_Result AAX_CEffectGUI::Initialize(AAX_IEffectParameters* effectParameters, AAX_IController* controller)
{
  // main thread
  if (effectParameters)
    effectParameters->AddRef();
  // The new reference is taken first, so passing the object already held cannot delete it here.
  if (mEffectParameters)
    mEffectParameters->Release();
  mEffectParameters = effectParameters;
  mController = controller;
  CreateViewContents();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI::Uninitialize()
{
  // Without a container DeleteViewContainer is not run; the parameters' reference stays held
  // either way.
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
    // Cleared first, so GetViewContainerPtr already returns nullptr inside DeleteViewContainer.
    mViewContainer = nullptr;
    DeleteViewContainer();
  }
  return AAX_SUCCESS;
}
