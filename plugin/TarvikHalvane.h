#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "graphics/IControlHandle.h"
#include "plugin/MeterEnvelope.h"
#include "plugin/PluginBase.h"
#include "reverb/DWNReverb.h"
#include "reverb/SampleMemory.h"

class IGraphics;
class IRoomVardole;

enum ReverbParam
{
  kRoomHeight = 0,
  kRoomWidth,
  kRoomLength,
  kHighAbsorption,
  kLowAbsorption,
  kDamping,
  kDiffusion,
  kRoomType,
  kStereoWidth,
  kProcessingAccuracy,
  kDryWet,
  kParamCount
};

enum RoomType
{
  kSmallRoom = 0,
  kMidRoom = 1,
  kLargeRoom = 2,
  kCustomRoom = 3
};

// The reverb plug-in: eleven parameters driving a room-tuned delay network,
// two output meters and fourteen factory presets.
class TarvikHalvane final : public IFxPluginBase
{
public:
  static constexpr int kNumPresets = 14;
  // The ring-out reported to hosts never exceeds this.
  static constexpr double kMaxTailSeconds = 60.0;

  explicit TarvikHalvane(const IFxInstanceInfo& info);
  ~TarvikHalvane() override;

  void ResetProcessing() override;
  void HandleParamChange(int paramIdx, EParamSource source) override;
  void RenderBlock(double** inputs, double** outputs, int nFrames) override;

  void RebuildRoom();
  void UpdateMeters(const double* interleaved, int nFrames);

  const DWNReverb& Reverb() const { return mReverb; }
  int CurrentRoomType() const { return mRoomType; }
  const MeterEnvelope& LeftMeter() const { return mLeftMeter; }
  const MeterEnvelope& RightMeter() const { return mRightMeter; }
  // The two meter positions of the last block, for the editor's meters.
  double LeftMeterValue() const { return mLeftMeterValue.load(std::memory_order_relaxed); }
  double RightMeterValue() const { return mRightMeterValue.load(std::memory_order_relaxed); }
  // Samples in which the current room falls by 120 dB at the least.
  int RingOutSamples() const;

  // Where the offscreen editor reads its six images: the folder set here
  // (by tools and tests that link the plug-in itself, before the first
  // instance), otherwise the Resources folder of the bundle around the
  // loaded module.
  static void SetEditorImageFolder(const std::string& folder);
  static std::string EditorImageFolder();
  // File names of the editor images this instance could not load.
  const std::vector<std::string>& MissingEditorImages() const { return mMissingImages; }

  // The editor, owned by the core once bound; null when the build has none.
  IGraphics* GetGraphics() const { return mGraphics; }
  // -1 and null once the editor has deleted its controls (a resize).
  int LeftMeterIdx() const { return mLeftMeterIdx.Index(); }
  int RightMeterIdx() const { return mRightMeterIdx.Index(); }
  IRoomVardole* RoomDisplay() const;

private:
  void UpdateTail();
  double StoreEngineStep(IParam* param, EParamSource source);
  // TarvikHalvaneEditor.cpp
  IGraphics* MakePlatformEditor();
  void BuildEditor();

  bool mRebuilding = false;
  DWNReverb mReverb;
  int mRoomType = kSmallRoom;
  // Controls owned by the editor.
  IControlHandle<IControl> mLeftMeterIdx;
  IControlHandle<IControl> mRightMeterIdx;
  IControlHandle<IRoomVardole> mRoomDisplay;
  IGraphics* mGraphics = nullptr;       // owned by the core
  MeterEnvelope mLeftMeter;
  MeterEnvelope mRightMeter;
  std::atomic<double> mLeftMeterValue{0.0};
  std::atomic<double> mRightMeterValue{0.0};
  std::vector<std::string> mMissingImages;
  // Interleaved stereo block for the engine, reserved by the reset.
  SampleArray mInterleaved;
};
