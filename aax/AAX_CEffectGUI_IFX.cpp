#include "aax/AAX_CEffectGUI_IFX.h"

#include "aax/IFxAAX.h"
#include "graphics/IGraphics.h"

AAX_CEffectGUI_IFX::~AAX_CEffectGUI_IFX()
{
  // main thread. The editor belongs to the plug-in, which outlives this
  // object (the base still holds it); a host may release this object with
  // its container still set, and the editor must not call that again.
  if (mPluginEditor && GetViewContainer() && mPluginEditor->mHostViewContainer == GetViewContainer())
    DeleteViewContainer();
}

AAX_Result AAX_CEffectGUI_IFX::Initialize(AAX_IEffectParameters* effectParameters, AAX_IController* controller)
{
  // main thread. Hosts make an editor object for each instance. Moved to
  // another, this object would leave the first instance's editor open in
  // its container, which the editor would call after the host freed it.
  AAX_IEffectParameters* bound = GetEffectParameters();
  if (bound && effectParameters != bound)
    return AAX_ERROR_ALREADY_INITIALIZED;
  return AAX_CEffectGUI::Initialize(effectParameters, controller);
}

void AAX_CEffectGUI_IFX::CreateViewContents()
{
  // main thread, from Initialize
  auto* plug = dynamic_cast<IFxAAX*>(GetEffectParameters());
  mPluginEditor = plug ? dynamic_cast<IGraphics*>(plug->GetEditor()) : nullptr;
}

void AAX_CEffectGUI_IFX::CreateViewContainer()
{
  // main thread
  void* native = GetViewContainerPtr();
  if (!native || !mPluginEditor)
    return;
  mPluginEditor->mHostViewContainer = GetViewContainer();
  mPluginEditor->OpenPlugWindow(native);
}

void AAX_CEffectGUI_IFX::DeleteViewContainer()
{
  // main thread; the host has taken the container away, so nothing may call it again
  if (!mPluginEditor)
    return;
  mPluginEditor->mHostViewContainer = nullptr;
  mPluginEditor->ClosePlugWindow();
}

AAX_Result AAX_CEffectGUI_IFX::GetViewSize(AAX_Point* size) const
{
  if (mPluginEditor && size)
  {
    size->vert = static_cast<float>(mPluginEditor->Height());
    size->horz = static_cast<float>(mPluginEditor->Width());
  }
  return AAX_SUCCESS;
}

void IFxAAX::RequestEditorSize(int width, int height)
{
  // main thread, from IGraphics::ResizeEditor
  auto* editor = dynamic_cast<IGraphics*>(GetEditor());
  if (!editor)
    return;
  if (auto* container = static_cast<AAX_IViewContainer*>(editor->mHostViewContainer))
  {
    AAX_Point size;
    size.vert = static_cast<float>(height);
    size.horz = static_cast<float>(width);
    container->SetViewSize(size);
  }
  EditorResized();
}
