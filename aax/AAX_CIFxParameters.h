#pragma once
#include <cmath>

#include "sdk/aax/AAX_CEffectParameters.h"
#include "sdk/aax/AAX_ICollection.h"

struct AAX_SIFxDescribeRecord;

// The render context the host fills for each instance: ten pointer-sized
// fields, addressed by the field index they were registered under.
struct AAX_SIFxContextFields
{
  float** mInputChannels;           // 0
  float** mOutputChannels;          // 1
  void* mUnused2;                   // 2
  int32_t* mBufferLength;           // 3
  void* mUnused4;                   // 4
  AAX_IMIDINode* mInputMidiNode;    // 5, or a 4-byte private block
  AAX_IMIDINode* mGlobalMidiNode;   // 6, or a 4-byte private block
  AAX_IMIDINode* mTransportNode;    // 7, or a 4-byte private block
  void* mInstanceBlock;             // 8: holds the instance's AAX_CIFxParameters*
  void* mMeters;                    // 9, or a 4-byte private block
};

enum AAX_EIFxField : AAX_CFieldIndex
{
  kAAX_FieldInputs = 0,
  kAAX_FieldOutputs = 1,
  kAAX_FieldBufferLength = 3,
  kAAX_FieldInputMidi = 5,
  kAAX_FieldGlobalMidi = 6,
  kAAX_FieldTransport = 7,
  kAAX_FieldInstance = 8,
  kAAX_FieldMeters = 9
};
static_assert(sizeof(AAX_SIFxContextFields) == 10 * sizeof(void*), "one pointer per field");

// The framework's effect-parameters object: fills the instance field of
// every new context and hands each render context to its instance.
class AAX_CIFxParameters : public AAX_CEffectParameters
{
public:
  ~AAX_CIFxParameters() override;

  AAX_Result ResetFieldData(AAX_CFieldIndex fieldIndex, void* data, uint32_t dataSize) const override;
  // Audio thread: one render call of this instance, through a component
  // whose host buffers are made for componentOutputs output channels.
  virtual void ProcessRenderContext(AAX_SIFxContextFields* context, int componentOutputs);

  static AAX_Result DescribeComponent(AAX_IEffectDescriptor* effect, const AAX_SIFxDescribeRecord& record);
  // The native render procedure of a component with Outputs output
  // channels: the context does not say which component it belongs to.
  template <int Outputs>
  static void RenderContexts(void* const first[], const void* last)
  {
    RenderContexts(first, last, Outputs);
  }
  // The render procedure for a component of this output stem format.
  static AAX_CProcessProc RenderProcedure(int32_t outputStem);

private:
  static void RenderContexts(void* const first[], const void* last, int componentOutputs);
};

// Maps a continuous parameter for the host along the same power curve as
// IParam, without its snapping to steps.
template <typename T>
class AAX_CIFxTaperDelegate final : public AAX_ITaperDelegate<T>
{
public:
  // A shape of 0 keeps the linear one, as IParam does.
  AAX_CIFxTaperDelegate(T minValue, T maxValue, T shape)
    : mMin(minValue), mMax(maxValue), mShape(shape != 0 ? shape : 1)
  {
  }

  AAX_CIFxTaperDelegate* Clone() const override { return new AAX_CIFxTaperDelegate(mMin, mMax, mShape); }
  T GetMaximumValue() const override { return mMax; }
  T GetMinimumValue() const override { return mMin; }
  T ConstrainRealValue(T value) const override
  {
    if (value > mMax)
      return mMax;
    if (value < mMin)
      return mMin;
    return value;
  }
  T NormalizedToReal(double x) const override
  {
    // A value that is no number maps to the start, as in RealToNormalized.
    x = x > 1.0 ? 1.0 : (x >= 0.0 ? x : 0.0);
    return ConstrainRealValue(static_cast<T>(mMin + std::pow(x, mShape) * (mMax - mMin)));
  }
  double RealToNormalized(T value) const override
  {
    // An empty range has no travel to map onto; a value that is no number
    // maps to its start.
    if (!(mMax > mMin))
      return 0.0;
    double n = std::pow((ConstrainRealValue(value) - mMin) / (mMax - mMin), 1.0 / mShape);
    if (!(n >= 0.0))
      return 0.0;
    if (n > 1.0)
      return 1.0;
    return n;
  }

private:
  T mMin;
  T mMax;
  T mShape;
};
