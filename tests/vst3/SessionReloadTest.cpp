// A host's session saved and reopened as widely used hosts do it: the state
// from getState and a 32-bit float copy of every host parameter's
// getParamNormalized but the program change. On reopening the host hands every copy back, either
// queued before setState and delivered in the next block, or through
// setParamNormalized after setState. Neither may change what was restored.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "tools/host/EffectHost.h"
#include "tools/host/Vst3Module.h"

namespace {

using namespace vst3;
using vst3host::EffectHost;
using vst3host::Vst3Module;

constexpr int kBlock = 64;
constexpr int kBlocks = 60;
constexpr double kRate = 44100.0;

struct Session
{
  std::vector<unsigned char> mState;
  std::vector<std::pair<ParamID, float>> mValues;
};

Session Save(EffectHost& host)
{
  Session s;
  std::string error;
  EXPECT_TRUE(host.GetState(s.mState, error)) << error;
  // A program change is no control the host keeps: it is neither saved nor sent back.
  const vst3host::ParamDesc* program = host.ProgramChangeParameter();
  for (const vst3host::ParamDesc& p : host.Parameters())
    if (!program || p.mId != program->mId)
      s.mValues.emplace_back(p.mId, static_cast<float>(host.Normalized(p.mId)));
  return s;
}

void Open(EffectHost& host, Vst3Module& module)
{
  std::string error;
  ASSERT_TRUE(host.Open(module.Factory(), u"Halvane Session Host", error)) << error;
  ASSERT_TRUE(host.SetChannels(2, error)) << error;
}

void Start(EffectHost& host)
{
  std::string error;
  ASSERT_TRUE(host.Start(kRate, kBlock, false, error)) << error;
}

// A drum-like loop: a decaying burst every 1000 frames, different per side.
std::vector<float> LoopFrames()
{
  std::vector<float> frames(2 * kBlock * kBlocks);
  for (std::size_t i = 0; i < frames.size() / 2; ++i)
  {
    double t = static_cast<double>(i % 1000);
    double hit = std::exp(-t / 40.0) * std::sin(0.3 * t);
    frames[2 * i] = static_cast<float>(0.8 * hit);
    frames[2 * i + 1] = static_cast<float>(0.6 * hit * std::cos(0.01 * t));
  }
  return frames;
}

// The loop through the host's 32-bit blocks; the first block carries first.
std::vector<float> Render(EffectHost& host, IParameterChanges* first)
{
  const std::vector<float> in = LoopFrames();
  std::vector<float> out;
  std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  void* ins[] = {inL.data(), inR.data()};
  void* outs[] = {outL.data(), outR.data()};
  for (int b = 0; b < kBlocks; ++b)
  {
    for (int i = 0; i < kBlock; ++i)
    {
      inL[i] = in[2 * (b * kBlock + i)];
      inR[i] = in[2 * (b * kBlock + i) + 1];
    }
    EXPECT_TRUE(host.Process(ins, outs, kBlock, b == 0 ? first : nullptr));
    for (int i = 0; i < kBlock; ++i)
    {
      out.push_back(outL[i]);
      out.push_back(outR[i]);
    }
  }
  return out;
}

struct Case
{
  const char* mName;
  // Host parameter titles and normalized values (a preset by name), sent in
  // a block without frames before the session is saved.
  std::vector<std::pair<std::string, double>> mChanges;
  const char* mPreset;
};

TEST(SessionReload, ReopensWithTheSavedRoomAndSound)
{
  // Small at height 4 is 4 x 4.56 x 5.56; switching to Custom keeps those.
  // "Dark Cathedral" is a Custom room of 17 x 21.76 x 26.18.
  const Case cases[] = {
      {"Custom room from Small", {{"Room Type", 1.0}}, nullptr},
      {"factory preset", {}, "Dark Cathedral"},
      {"bypassed Custom room", {{"Room Type", 1.0}, {"Bypass", 1.0}}, nullptr},
  };
  Vst3Module module;
  std::string error;
  ASSERT_TRUE(module.Load(HALVANE_VST3_MODULE_FILE, error)) << error;

  for (const Case& c : cases)
  {
    for (bool queued : {true, false})
    {
      SCOPED_TRACE(std::string(c.mName) + (queued ? ", values queued before setState" : ", values set after setState"));
      EffectHost original;
      Open(original, module);
      Start(original);
      ParameterChanges changes;
      for (const auto& [title, value] : c.mChanges)
      {
        const vst3host::ParamDesc* p = original.FindParameter(title);
        ASSERT_NE(p, nullptr) << title;
        changes.addChange(p->mId, value);
      }
      if (c.mPreset)
        changes.addChange(original.ProgramChangeParameter()->mId,
                          original.PresetValue(original.FindPreset(c.mPreset)));
      float unused[2][1] = {};
      void* none[] = {unused[0], unused[1]};
      ASSERT_TRUE(original.Process(none, none, 0, &changes));
      const Session saved = Save(original);
      // The room must have fractional dimensions for the case to mean anything.
      const ParamID width = original.FindParameter("Room Width")->mId;
      const double plainWidth = original.ToPlain(width, original.Normalized(width));
      ASSERT_NE(plainWidth, std::round(plainWidth));

      EffectHost reopened;
      Open(reopened, module);
      ParameterChanges echoes(32, 1);
      if (queued)
        for (const auto& [id, value] : saved.mValues)
          echoes.addChange(id, value);
      ASSERT_TRUE(reopened.SetState(saved.mState, error)) << error;
      if (!queued)
        for (const auto& [id, value] : saved.mValues)
          reopened.Controller()->setParamNormalized(id, value);
      Start(reopened);

      const std::vector<float> reference = Render(original, nullptr);
      const std::vector<float> reloaded = Render(reopened, queued ? &echoes : nullptr);
      EXPECT_EQ(Save(reopened).mState, saved.mState);
      ASSERT_EQ(reloaded.size(), reference.size());
      double peakDifference = 0.0;
      for (std::size_t i = 0; i < reference.size(); ++i)
        peakDifference = std::max(peakDifference, std::fabs(static_cast<double>(reloaded[i]) - reference[i]));
      EXPECT_EQ(peakDifference, 0.0);
    }
  }
}

} // namespace
