#pragma once
#include "sdk/aax/AAX_CEffectGUI.h"

class IGraphics;

// The host's editor object of one instance: it borrows the plug-in's editor,
// reports its size and opens it in the host's view container.
class AAX_CEffectGUI_IFX : public AAX_CEffectGUI
{
public:
  AAX_CEffectGUI_IFX() = default;
  ~AAX_CEffectGUI_IFX() override;

  // An object stays with the instance it was first initialised with.
  AAX_Result Initialize(AAX_IEffectParameters* effectParameters, AAX_IController* controller) override;
  AAX_Result GetViewSize(AAX_Point* size) const override;

  IGraphics* PluginEditor() const { return mPluginEditor; }

protected:
  void CreateViewContents() override;
  void CreateViewContainer() override;
  void DeleteViewContainer() override;

private:
  IGraphics* mPluginEditor = nullptr;
};

// The create procedures the description registers (0 and 1).
AAX_IEffectParameters* NewEffectParameters();
AAX_IEffectGUI* NewEffectGUI();
