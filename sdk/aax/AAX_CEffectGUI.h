#pragma once
// The effect's editor object: the host creates it, initialises it with the
// instance's effect-parameters object, asks its size and hands it a view
// container (or takes it away). We cover the calls a plug-in window inside a
// host view needs.
#include "sdk/aax/AAX_CEffectParameters.h"
#include "sdk/aax/AAX_IViewContainer.h"

class AAX_IEffectGUI : public AAX_IACFUnknown
{
public:
  virtual AAX_Result Initialize(AAX_IEffectParameters* effectParameters, AAX_IController* controller) = 0;
  virtual AAX_Result Uninitialize() = 0;
  virtual AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) = 0;
  virtual AAX_Result GetViewSize(AAX_Point* size) const = 0;
  virtual AAX_Result Draw(AAX_Point* clip) = 0;
  virtual AAX_Result TimerWakeup() = 0;
  virtual AAX_Result ParameterUpdated(AAX_CParamID paramID) = 0;
};

class AAX_CEffectGUI : public AAX_CUnknown<AAX_IEffectGUI>
{
public:
  ~AAX_CEffectGUI() override;

  // Keeps the effect-parameters object (one reference) and the controller,
  // then CreateViewContents.
  AAX_Result Initialize(AAX_IEffectParameters* effectParameters, AAX_IController* controller) override;
  AAX_Result Uninitialize() override;
  // A container: kept, CreateViewContainer, then every parameter refreshed.
  // None: forgotten, then DeleteViewContainer.
  AAX_Result SetViewContainer(AAX_IViewContainer* viewContainer) override;
  AAX_Result GetViewSize(AAX_Point*) const override { return AAX_SUCCESS; }
  AAX_Result Draw(AAX_Point*) override { return AAX_SUCCESS; }
  AAX_Result TimerWakeup() override { return AAX_SUCCESS; }
  AAX_Result ParameterUpdated(AAX_CParamID) override { return AAX_SUCCESS; }

protected:
  virtual void CreateViewContents() {}
  virtual void CreateViewContainer() {}
  virtual void DeleteViewContainer() {}

  AAX_IViewContainer* GetViewContainer() const { return mViewContainer; }
  void* GetViewContainerPtr() const { return mViewContainer ? mViewContainer->GetPtr() : nullptr; }
  AAX_IEffectParameters* GetEffectParameters() const { return mEffectParameters; }
  AAX_IController* GetController() const { return mController; }

private:
  AAX_IEffectParameters* mEffectParameters = nullptr;
  AAX_IController* mController = nullptr;
  AAX_IViewContainer* mViewContainer = nullptr;
};
