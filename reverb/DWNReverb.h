#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "reverb/AudioProcessor.h"
#include "reverb/SampleMemory.h"
#include "reverb/SimpleDelay.h"
#include "sdk/dsp/BiquadAllPass.h"

// The room reverb: 140 delay lines tuned to the room's modes, all meeting at
// one scattering junction, between two chains of all-pass stages, followed by
// a mid/side width stage.
class DWNReverb final : public AudioProcessor {
public:
  static constexpr int kNumLines = 140;
  static constexpr int kNumGroups = 7;
  static constexpr int kMaxModesPerGroup = 10;
  static constexpr int kNumWaves = kNumGroups * kMaxModesPerGroup;
  static constexpr int kNumAllPass = 10;
  // The largest room the owner sets, in metres; the line buffers hold the
  // delays of any room up to it.
  static constexpr double kMaxHeight = 50;
  static constexpr double kMaxWidth = 150;
  static constexpr double kMaxLength = 200;
  // First left and right line of each group.
  static constexpr int kLeftBase[kNumGroups] = {0, 10, 20, 60, 70, 80, 120};
  static constexpr int kRightBase[kNumGroups] = {30, 40, 50, 90, 100, 110, 130};
  // Frames of one run of the fast path at most.
  static constexpr int kMaxRun = 64;

  DWNReverb();

  // Main thread, set-up: may allocate. New silent line buffers for the
  // current sample rate and all-pass designs for it.
  void Prepare() override;
  // Audio thread: interleaved stereo in place, wet signal out.
  void ProcessWet(double* block, int frames) override;
  // Audio thread: mid/side width with mStereoWidth, in place.
  void ApplyStereoWidth(int frames, double* block);

  // Between blocks, from whichever thread holds the owner's lock (host
  // automation arrives on the audio thread); neither allocates.
  // The delays of all lines from mHeight, mWidth, mLength; the waves in
  // flight are dropped.
  void SetupRoomModes();
  // x in 0..1 sets the absorption sections of every line.
  void SetHighAbsorption(double x);
  void SetLowAbsorption(double x);

  // Frequency of order n (1..10) of group g (0..6) for the current room.
  double GetModeFrequency(int group, int n) const;
  static double GetModeFrequency(int group, int n, double height, double width, double length);
  // The longest delay of a line with the room inside the owner's ranges.
  static double GetLongestDelayMs(int line);
  // Bytes of all line buffers.
  std::size_t GetDelayMemoryBytes() const;
  // Bytes of the fast path's junction history, beside the line buffers.
  std::size_t GetJunctionHistoryBytes() const { return mPendingJunction.GetCapacity() * sizeof(double); }

  // Main thread, or between blocks. On (the default), runs of frames that
  // every active line's period covers go line by line and the all-pass
  // chains run as wavefronts; off, every frame takes the per-sample path.
  // The two differ only in the junction's rounding, far below 1e-12 of the
  // signal's peak.
  void SetFastPath(bool on) {
    if (!on) SettlePending();
    mFastPath = on;
  }
  bool GetFastPath() const { return mFastPath; }
  // Main thread, or between blocks. The fast path's lines go four lanes
  // wide where the processor has AVX2 and FMA (the default there), else
  // two; the rounding differs as little as the junction's.
  void SetWideLanes(bool on);
  bool GetWideLanes() const { return mWideLanes; }
  // Lines of the pair at position m (0..9) of group g (0..6).
  static int GetLeftLine(int group, int m) { return kLeftBase[group] + m; }
  static int GetRightLine(int group, int m) { return kRightBase[group] + m; }

  const SimpleDelay& GetLine(int i) const { return mLines[i]; }
  const Dsp::BiquadAllPass<2>& GetAllPass(int s) const { return mAllPass[s]; }
  double GetIncomingL(int w) const { return mIncomingL[w]; }
  double GetIncomingR(int w) const { return mIncomingR[w]; }
  double GetOutL() const { return mOutL; }
  double GetOutR() const { return mOutR; }
  // mModesPerGroup as the network uses it: limited to 1..10.
  int GetActiveModesPerGroup() const;

  // Written directly by the owner between blocks.
  double mHeight = 0.0;
  double mWidth = 0.0;
  double mLength = 0.0;
  double mDampingGain = 0.0;
  double mDiffusionGain = 0.0;
  double mStereoWidth = 1.0;
  int32_t mModesPerGroup = 1;

private:
  // What both forms of the network take from the settings for one block.
  struct NetworkGains {
    int modes;
    int waves;
    double lines;
    double junctionScale;
    double damping;
    double diffusion;
  };
  NetworkGains GetNetworkGains() const;

  // Audio thread, the two forms of the network between the all-pass chains.
  void ProcessFrames(double* block, int frames);
  void ProcessRun(double* block, int frames);
  // Frames (up to frames) the next run can take, 0 when a line is not a plain delay.
  int GetRunLength(int frames) const;
  // After the absorption setters: whether every line holds the same
  // coefficients in the setters' form, as the fast path needs.
  void UpdateSharedSections();
  // Adds the junctions still in the history to the positions of the lines
  // that ran, and clears the history: the lines then hold what the
  // per-sample path reads. Before anything but a run reads or moves a line.
  void SettlePending();
  void ClearPendingHistory();
  int32_t PendingEntries() const { return mPendingLength + kMaxRun; }
  bool IsNetworkFinite(const double* block, int frames) const;
  void ClearNetwork();

  std::array<SimpleDelay, kNumLines> mLines;
  // Stages 0-4 form the post chain, 5-9 the pre chain.
  std::array<Dsp::BiquadAllPass<2>, kNumAllPass> mAllPass;
  int32_t mWaveIndex = 0;
  std::array<double, kNumWaves> mIncomingL{};
  std::array<double, kNumWaves> mIncomingR{};
  double mOutL = 0.0;
  double mOutR = 0.0;

  bool mFastPath = true;
  bool mSharedSections = true;
  bool mWideLanes;
  // Scratch of one run.
  alignas(16) std::array<double, kMaxRun> mRunJunction{};
  alignas(16) std::array<double, 2 * kMaxRun> mRunOut{};  // left, right, left, ...
  alignas(32) std::array<double, 4 * kMaxRun> mRunOutWide{};  // left, right, left, right of each frame
  // The junctions of the fast path's last frames (see PendingJunction),
  // longer than any line's period by a run; sized at set-up.
  SampleArray mPendingJunction;
  int32_t mPendingLength = 0;
  int32_t mPendingAt = 0;
  int32_t mPendingModes = 0;  // modes per group of the runs since the last settling; 0 when settled
};
