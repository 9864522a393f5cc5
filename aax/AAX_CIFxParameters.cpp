#include "aax/AAX_CIFxParameters.h"

#include <array>
#include <cstring>
#include <utility>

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

void AAX_CIFxParameters::ProcessRenderContext(AAX_SIFxContextFields*, int) {}

namespace
{
// One procedure for each channel count a stem format can carry (0 for none).
constexpr int kMostStemChannels = 8;

template <std::size_t... Outputs>
constexpr std::array<AAX_CProcessProc, sizeof...(Outputs)> RenderProcedures(std::index_sequence<Outputs...>)
{
  return {{&AAX_CIFxParameters::RenderContexts<static_cast<int>(Outputs)>...}};
}

constexpr auto kRenderProcedures = RenderProcedures(std::make_index_sequence<kMostStemChannels + 1>{});
} // namespace

AAX_CProcessProc AAX_CIFxParameters::RenderProcedure(int32_t outputStem)
{
  const int outputs = AAX_STEM_FORMAT_CHANNEL_COUNT(outputStem);
  return kRenderProcedures[static_cast<std::size_t>(outputs <= kMostStemChannels ? outputs : 0)];
}

void AAX_CIFxParameters::RenderContexts(void* const first[], const void* last, int componentOutputs)
{
  // audio thread
  for (void* const* it = first; static_cast<const void*>(it) < last; ++it)
  {
    auto* context = static_cast<AAX_SIFxContextFields*>(*it);
    if (!context || !context->mInstanceBlock)
      continue;
    AAX_CIFxParameters* instance = nullptr;
    std::memcpy(&instance, context->mInstanceBlock, sizeof instance);
    if (instance)
      instance->ProcessRenderContext(context, componentOutputs);
  }
}
