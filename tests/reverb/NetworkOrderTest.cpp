/*
 * Compares the engine's per-sample path, bit for bit, with a plain written-out form of the same
 * network. The written-out form copies lines and filter designs from an engine that is already set
 * up, then keeps its own line contents, filter states and waves, so both can process the same
 * input side by side. A block passes through five all-pass stages, the delay network, five more
 * stages, the width stage and the dry/wet mix. Even a regrouped sum would change the last bits, so
 * the order of operations is part of what is tested.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "reverb/DWNReverb.h"
#include "reverb/ProcessCascade.h"
#include "tools/DefaultReverb.h"
#include "win/CpuFeatures.h"

namespace {

// The network written out step by step as the block is meant to run:
// separate left and right arrays, allocated per block, and a width stage on
// arrays of its own. The engine works in place on the interleaved block
// without scratch; its output must not differ in a single bit.
class SpelledOutNetwork {
public:
  // Line settings and filter designs are copied once, here, while gains, width and mode count are
  // read from the model on each block. The model must therefore be set up before and outlive this
  // object.
  explicit SpelledOutNetwork(const DWNReverb& model) : mModel(model) {
    for (int i = 0; i < DWNReverb::kNumLines; ++i) {
      const SimpleDelay& line = model.GetLine(i);
      // The line gets its storage and rate first, as the delay that follows is given in
      // milliseconds and has to become samples.
      mLines[i].Allocate(line.GetSampleRate());
      mLines[i].SetDelayMs(line.GetDelayMs());
      mLines[i].mHighAbsorption = line.mHighAbsorption;
      mLines[i].mLowAbsorption = line.mLowAbsorption;
    }
    // The designs alone are copied. The running coefficients start at zero as in a fresh engine,
    // so the vector path glides alike in both.
    for (int s = 0; s < DWNReverb::kNumAllPass; ++s)
      mAllPass[s].GetStages()[0].mTarget = model.GetAllPass(s).GetStages()[0].mTarget;
  }

  void ProcessWet(double* block, int frames) {
    for (int s = 5; s <= 9; ++s) ProcessCascadeDF2(mAllPass[s], frames, block, 0);
    double outL = 0, outR = 0;
    std::vector<double> inL(frames), inR(frames);
    for (int i = 0; i < frames; ++i) {
      inL[i] = block[2 * i];
      inR[i] = block[2 * i + 1];
    }
    const int M = mModel.GetActiveModesPerGroup();
    const int N = 7 * M;
    for (int i = 0; i < frames; ++i) {
      double S = 0;
      for (int j = 0; j < N; ++j) {
        // Damping is applied to the stored waves themselves, so the line inputs further down
        // subtract the damped values. All waves are summed before the first line ticks.
        mIncomingL[j] = mIncomingL[j] * mModel.mDampingGain;
        mIncomingR[j] = mIncomingR[j] * mModel.mDampingGain;
        // The grouping of this sum is fixed, since floating-point addition gives other last bits
        // in another order.
        S = (mIncomingL[j] + S) + mIncomingR[j];
      }
      // This is twice the mean over all waves of both sides: with 4 modes there are 56 waves and
      // the factor is 2 / 56.
      const double J = (2 / ((M * 7.0) * 2)) * S * mModel.mDiffusionGain;
      outL = outR = 0;
      int w = 0;
      for (int g = 0; g < 7; ++g)
        for (int m = 0; m < M; ++m, ++w) {
          const double xL = inL[i] - mIncomingL[w] + J;
          const double xR = inR[i] - mIncomingR[w] + J;
          const double vL = mLines[DWNReverb::GetLeftLine(g, m)].Tick(xL);
          const double vR = mLines[DWNReverb::GetRightLine(g, m)].Tick(xR);
          // What leaves the line now is the wave that returns in the next frame.
          mIncomingL[w] = vL;
          mIncomingR[w] = vR;
          outL += vL;
          outR += vR;
        }
      // The sum is divided by the number of pairs, 28 with 4 modes, so the level does not grow
      // with the mode count.
      outL = outL / (M * 7.0);
      outR = outR / (M * 7.0);
      inL[i] = outL;
      inR[i] = outR;
    }
    for (int i = 0; i < frames; ++i) {
      block[2 * i] = inL[i];
      block[2 * i + 1] = inR[i];
    }
    for (int s = 0; s <= 4; ++s) ProcessCascadeDF2(mAllPass[s], frames, block, 0);

    const double g = mModel.mStereoWidth;
    std::vector<double> L(frames), R(frames), mid(frames), side(frames);
    for (int i = 0; i < frames; ++i) {
      L[i] = block[2 * i];
      R[i] = block[2 * i + 1];
      mid[i] = (L[i] + R[i]) * 0.5;
      side[i] = (L[i] + (-R[i])) * 0.5;
      // Above 1 the mid is lowered as the side is raised: a width of 1.7 scales them by 1 / 1.7
      // and 1.7.
      if (g > 1.0) {
        mid[i] = mid[i] * (1 / g);
        side[i] = side[i] * g;
      } else {
        side[i] = side[i] * g;
      }
      L[i] = mid[i] + side[i];
      R[i] = mid[i] + (-side[i]);
      block[2 * i] = L[i];
      block[2 * i + 1] = R[i];
    }
  }

  // The block base: dry copy per block, mix.
  void ProcessBlock(double* block, int frames, double mix) {
    // The dry copy must be taken first, because ProcessWet overwrites the block.
    std::vector<double> dry(block, block + 2 * frames);
    ProcessWet(block, frames);
    for (int i = 0; i < 2 * frames; ++i) {
      block[i] *= mix;
      dry[i] *= (1 - mix);
      block[i] = dry[i] + block[i];
    }
  }

private:
  // Held by reference and not owned.
  const DWNReverb& mModel;
  std::array<SimpleDelay, DWNReverb::kNumLines> mLines;
  std::array<Dsp::BiquadAllPass<2>, DWNReverb::kNumAllPass> mAllPass;
  std::array<double, DWNReverb::kNumWaves> mIncomingL{};
  std::array<double, DWNReverb::kNumWaves> mIncomingR{};
};

TEST(NetworkOrder, EngineMatchesTheSpelledOutBlockBitForBit) {
  struct Case { bool vector; int modes; double width; double mix; };
  const Case cases[] = {{false, 4, 1.0, 0.5}, {true, 4, 1.0, 0.5}, {false, 1, 0.3, 1.0},
                        {true, 10, 1.7, 0.25}, {false, 10, 2.0, 0.8}, {true, 7, 0.0, 0.5}};
  for (const Case& c : cases) {
    CpuFeatureFlags.mSSE3 = c.vector;
    auto reverb = std::make_unique<DWNReverb>();
    ReverbSettings settings;
    settings.mHighAbsorption = 35;
    settings.mLowAbsorption = 10;
    settings.mDamping = 8;
    settings.mDiffusion = 80;
    settings.mStereoWidth = 100 * c.width;
    settings.mModesPerGroup = c.modes;
    settings.mMix = 100 * c.mix;
    SetUpReverb(*reverb, 48000, 300, settings);
    reverb->SetFastPath(false);  // the per-sample path is the reference
    // Built after the set-up, since the constructor copies what it finds in the engine.
    auto spelled = std::make_unique<SpelledOutNetwork>(*reverb);

    uint32_t seed = 11;
    // State carries over from block to block, so after the block of 0 frames the last one still
    // has to match.
    for (int frames : {300, 17, 256, 1, 300, 0, 299}) {
      std::vector<double> block(2 * frames);
      for (double& v : block) v = ((seed = seed * 1664525u + 1013904223u) >> 8) / 16777216.0 - 0.5;
      std::vector<double> expected = block;
      reverb->ProcessBlock(block.data(), frames);
      spelled->ProcessBlock(expected.data(), frames, reverb->GetMix());
      for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(block[i], expected[i]) << "vector " << c.vector << " modes " << c.modes << " sample " << i;
    }
  }
  CpuFeatureFlags.mSSE3 = false;
}

}  // namespace
