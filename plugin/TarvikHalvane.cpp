#include "plugin/TarvikHalvane.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/IGraphics.h"
#include "plugin/FactoryPresets.h"
#include "plugin/IRoom.h"

namespace
{
constexpr int kVersion = 0x00010104;
constexpr int kUniqueId = 0x546B6876; // 'Tkhv'
constexpr int kMakerId = 0x546B7672;  // 'Tkvr'

struct ContinuousParam
{
  int mIndex;
  const char* mName;
  double mDefault;
  double mMin;
  double mMax;
  const char* mLabel;
};

constexpr ContinuousParam kContinuousParams[] = {
    {kRoomHeight, "Room Height", 4, 1, 50, "m"},
    {kRoomWidth, "Room Width", 4, 1, 150, "m"},
    {kRoomLength, "Room Length", 4, 1, 200, "m"},
    {kHighAbsorption, "High Absorption", 20, 0, 100, "%"},
    {kLowAbsorption, "Low Absorption", 20, 0, 100, "%"},
    {kDamping, "Damping", 20, 1, 100, "%"},
    {kDiffusion, "Diffusion", 50, 1, 100, "%"},
    {kStereoWidth, "Stereo Width", 100, 0, 200, "%"},
    {kProcessingAccuracy, "Processing accuracy", 4, 1, 10, ""},
    {kDryWet, "Dry / Wet", 50, 0, 100, "%"},
};

// Width and length of the proportional rooms, as multiples of the height.
constexpr double kRoomProportions[3][2] = {{1.14, 1.39}, {1.28, 1.54}, {1.6, 2.33}};
} // namespace

TarvikHalvane::TarvikHalvane([[maybe_unused]] const IFxInstanceInfo& info)
#if defined(HALVANE_FORMAT_AAX)
  : IFxPluginBase(info, kParamCount, "1-1 2-2", kNumPresets, "TarvikHalvane", "", "Tarvik", kVersion, kUniqueId,
                  kMakerId, 0, false, false, false)
#else
  : IFxPluginBase(kParamCount, "1-1 2-2", kNumPresets, "TarvikHalvane", "", "Tarvik", kVersion, kUniqueId,
                  kMakerId, 0, false, false, false, 0)
#endif
{
  mLeftMeter.SetSampleRate(44100);
  mRightMeter.SetSampleRate(44100);

  for (int i = 0; i < kParamCount; ++i)
  {
    if (i == kRoomType)
    {
      IParam* type = GetParam(kRoomType);
      type->SetupChoice("Room Type", 0, 4, "", "");
      for (const char* text : {"Small", "Mid", "Large", "Custom"})
        type->AddValueText(type->ValueTextCount(), text);
      continue;
    }
    for (const ContinuousParam& p : kContinuousParams)
      if (p.mIndex == i)
        GetParam(i)->SetupContinuous(p.mName, p.mDefault, p.mMin, p.mMax, 1, p.mLabel, "", 1);
  }

  BuildEditor();

  MakePresetFromNamedParams("Default", 0);
  for (const FactoryPreset& preset : kNamedPresets)
    MakePresetFromBlob(preset.mName, preset.mState, kNamedPresetStateSize);
}

TarvikHalvane::~TarvikHalvane() = default;

double TarvikHalvane::StoreEngineStep(IParam* param, EParamSource source)
{
  // The engine takes the room type and the modes per group as whole numbers.
  // A value restored between them (state, preset, program file) is stored as
  // the one that plays, so the display, the host and the sound agree; a
  // host's own value stays as the host sent it.
  double step = std::trunc(param->Value());
  if (source != kParamFromHost)
    param->Set(step);
  return step;
}

void TarvikHalvane::ResetProcessing()
{
  // main thread, at each processing set-up
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  int rate = static_cast<int>(SampleRate());
  // The rate comes first: setting the oversampling prepares the lines and
  // all-pass stages for the stored rate.
  mReverb.SetChannels(2);
  mReverb.SetSampleRate(rate);
  mReverb.SetOversampling(1);
  mReverb.ResetFilters();
  // The delays and absorption poles are made for a rate; re-tune the
  // current room for this one. Automated dimensions still wait for a rebuild.
  mReverb.SetupRoomModes();
  mReverb.SetHighAbsorption(GetParam(kHighAbsorption)->NormalizedValue());
  mReverb.SetLowAbsorption(GetParam(kLowAbsorption)->NormalizedValue());
  // No block may allocate: the driver never hands over more than this.
  mReverb.SetMaxBlockSize(BlockSize());
  mInterleaved.Reserve(2 * static_cast<std::size_t>(std::max(BlockSize(), 0)));

  mLeftMeter.SetSampleRate(rate);
  mRightMeter.SetSampleRate(rate);
  UpdateTail();
}

void TarvikHalvane::HandleParamChange(int paramIdx, EParamSource source)
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  IParam* param = GetParam(paramIdx);
  if (!param)
    return;
  double x = param->NormalizedValue();
  double v = param->Value();
  switch (paramIdx)
  {
  case kRoomHeight:
  case kRoomWidth:
  case kRoomLength:
    // Host automation of a dimension waits for the next rebuild.
    if (source != kParamFromHost)
      RebuildRoom();
    break;
  case kHighAbsorption: mReverb.SetHighAbsorption(x); break;
  case kLowAbsorption: mReverb.SetLowAbsorption(x); break;
  case kDamping:
    mReverb.mDampingGain = 1.0 - (0.8 * (x * x) + 0.1);
    UpdateTail();
    break;
  case kDiffusion: mReverb.mDiffusionGain = std::pow(x, 0.5); break;
  case kRoomType:
    mRoomType = static_cast<int>(StoreEngineStep(param, source));
    RebuildRoom();
    break;
  case kStereoWidth: mReverb.mStereoWidth = v / 100.0; break;
  case kProcessingAccuracy:
    mReverb.mModesPerGroup = static_cast<int32_t>(StoreEngineStep(param, source));
    UpdateTail();
    break;
  case kDryWet: mReverb.SetMix(x); break;
  default: break;
  }
}

void TarvikHalvane::RebuildRoom()
{
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  mRoomType = static_cast<int>(GetParam(kRoomType)->Value());
  double h = GetParam(kRoomHeight)->Value();
  double w = 1.0;
  double l = 1.0;
  if (mRoomType >= kSmallRoom && mRoomType <= kLargeRoom)
  {
    w = h * kRoomProportions[mRoomType][0];
    l = h * kRoomProportions[mRoomType][1];
  }
  else if (mRoomType == kCustomRoom)
  {
    w = GetParam(kRoomWidth)->Value();
    l = GetParam(kRoomLength)->Value();
  }
  else
  {
    h = 1.0;
  }

  mRebuilding = true;
  mReverb.mHeight = h;
  mReverb.SetupRoomModes();
  mReverb.mLength = l;
  mReverb.SetupRoomModes();
  mReverb.mWidth = w;
  mReverb.SetupRoomModes();
  mRebuilding = false;

  GetParam(kRoomHeight)->Set(h);
  GetParam(kRoomWidth)->Set(w);
  GetParam(kRoomLength)->Set(l);
  if (IPlugEditor* editor = GetEditor())
  {
    editor->UpdateControlsForParam(kRoomHeight, GetParam(kRoomHeight)->NormalizedValue(), true);
    editor->UpdateControlsForParam(kRoomLength, GetParam(kRoomLength)->NormalizedValue(), true);
    editor->UpdateControlsForParam(kRoomWidth, GetParam(kRoomWidth)->NormalizedValue(), true);
    if (IRoomVardole* room = RoomDisplay())
      room->SetDimensions(l, w, h);
  }
  UpdateTail();
}

IRoomVardole* TarvikHalvane::RoomDisplay() const
{
  return mRoomDisplay.Get();
}

void TarvikHalvane::RenderBlock(double** inputs, double** outputs, int nFrames)
{
  // audio thread, under the plug-in mutex
  if (nFrames < 1 || mRebuilding)
    return;
  // The reset reserved this for the set-up's maximum, which the driver's slices never exceed.
  double* buffer = mInterleaved.Require(2 * static_cast<std::size_t>(nFrames));
  if (!buffer)
    return;
  const double* left = inputs ? inputs[0] : nullptr;
  const double* right = inputs ? inputs[1] : nullptr;
  for (int i = 0; i < nFrames; ++i)
  {
    buffer[2 * i] = left ? left[i] : 0.0;
    buffer[2 * i + 1] = right ? right[i] : 0.0;
  }
  mReverb.ProcessBlock(buffer, nFrames);
  UpdateMeters(buffer, nFrames);
  double* outLeft = outputs ? outputs[0] : nullptr;
  double* outRight = outputs ? outputs[1] : nullptr;
  for (int i = 0; i < nFrames; ++i)
  {
    if (outLeft)
      outLeft[i] = buffer[2 * i];
    if (outRight)
      outRight[i] = buffer[2 * i + 1];
  }
  if (mGraphics)
    mGraphics->MarkAllControlsChanged();
}

void TarvikHalvane::UpdateMeters(const double* interleaved, int nFrames)
{
  // audio thread
  double peakL = 0.0;
  double peakR = 0.0;
  for (int i = 0; i < nFrames; ++i)
  {
    peakL = std::max(peakL, mLeftMeter.Process(std::fabs(interleaved[2 * i])));
    peakR = std::max(peakR, mRightMeter.Process(std::fabs(interleaved[2 * i + 1])));
  }
  const double left = MeterDisplayValue(peakL);
  const double right = MeterDisplayValue(peakR);
  mLeftMeterValue.store(left, std::memory_order_relaxed);
  mRightMeterValue.store(right, std::memory_order_relaxed);
  if (mGraphics)
  {
    mGraphics->ApplyPlugValueToControl(LeftMeterIdx(), left);
    mGraphics->ApplyPlugValueToControl(RightMeterIdx(), right);
  }
}

int TarvikHalvane::RingOutSamples() const
{
  // The scattering junction adds no energy, so every pass through a line
  // costs at least the damping gain; the longest line sets the pace.
  // Counted in doubles: only the final count is cut to the host's 32-bit field.
  double cap = std::min(kMaxTailSeconds * mReverb.GetSampleRate(), static_cast<double>(INT32_MAX));
  int modes = mReverb.GetActiveModesPerGroup();
  int longest = 0;
  for (int g = 0; g < DWNReverb::kNumGroups; ++g)
    for (int m = 0; m < modes; ++m)
      longest = std::max({longest, mReverb.GetLine(DWNReverb::GetLeftLine(g, m)).GetDelaySamples(),
                          mReverb.GetLine(DWNReverb::GetRightLine(g, m)).GetDelaySamples()});
  double gain = mReverb.mDampingGain;
  if (!(gain < 1.0))
    return static_cast<int>(cap);
  if (!(gain > 0.0))
    return longest + 1;
  double samples = std::ceil((static_cast<double>(longest) + 1.0) * 6.0 / std::log10(1.0 / gain));
  return static_cast<int>(std::min(samples, cap));
}

void TarvikHalvane::UpdateTail()
{
  mTailSamples = RingOutSamples();
}
