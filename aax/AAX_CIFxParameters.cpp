/*
 * Connects the host's render contexts to plug-in objects: ResetFieldData stores the object's own
 * address in a new context's instance field, and RenderContexts reads it back to pick the object
 * that renders.
 */
#include "aax/AAX_CIFxParameters.h"

#include <cstring>

AAX_CIFxParameters::~AAX_CIFxParameters() = default;

AAX_Result AAX_CIFxParameters::ResetFieldData(AAX_CFieldIndex fieldIndex, void* data, uint32_t dataSize) const
{
  // host thread, for each new render context
  if (fieldIndex != kAAX_FieldInstance)
    return AAX_CEffectParameters::ResetFieldData(fieldIndex, data, dataSize);
  if (!data || dataSize < sizeof(void*))
    return AAX_ERROR_INVALID_ARGUMENT;
  // Zeroing clears the rest of a block that is larger than a pointer.
  std::memset(data, 0, dataSize);
  const AAX_CIFxParameters* self = this;
  std::memcpy(data, &self, sizeof self);
  return AAX_SUCCESS;
}

void AAX_CIFxParameters::ProcessRenderContext(AAX_SIFxContextFields*) {}

void AAX_CIFxParameters::RenderContexts(void* const first[], const void* last)
{
  // audio thread
  for (void* const* it = first; static_cast<const void*>(it) < last; ++it)
  {
    auto* context = static_cast<AAX_SIFxContextFields*>(*it);
    // A context without an instance is skipped; the others still render.
    if (!context || !context->mInstanceBlock)
      continue;
    AAX_CIFxParameters* instance = nullptr;
    std::memcpy(&instance, context->mInstanceBlock, sizeof instance);
    if (instance)
      instance->ProcessRenderContext(context);
  }
}
