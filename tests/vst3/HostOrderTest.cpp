// The built module meeting a host's values in the orders hosts deliver them:
// an edit queued for the next block and also told to the controller before
// or after it, automation that resends unchanged values every block, and
// program changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/vst3/ModuleInstance.h"
#include "tools/host/Vst3Module.h"

namespace {

using namespace moduletest;
using vst3host::Vst3Module;

constexpr ParamID kRoomWidth = 1;
constexpr ParamID kRoomLength = 2;
constexpr ParamID kDamping = 5;
constexpr ParamID kRoomType = 7;
constexpr ParamID kDryWet = 10;
constexpr ParamID kNoParameter = 999;
constexpr int kBlocks = 16;

double PlainAt(const std::vector<unsigned char>& state, int index)
{
  double v = 0;
  std::memcpy(&v, state.data() + 8 * index, 8);
  return v;
}

class HostOrderTest : public ModuleSuite
{
protected:
  std::unique_ptr<Instance> MakeRunning()
  {
    auto instance = MakeInitialized();
    EXPECT_EQ(instance->Setup(kSample64), kResultOk);
    return instance;
  }
};

// Where a host's edit goes besides the next block's queue: nowhere (a host
// that only queues it), the controller before that block (a host's editor
// drawing the control, or a host telling the controller first), or the
// controller after it.
enum class Order
{
  kQueueOnly,
  kControllerFirst,
  kControllerAfter
};

struct Played
{
  std::vector<std::vector<double>> mOut;
  std::map<ParamID, double> mReported;
  std::vector<unsigned char> mState;
};

// An impulse into a running instance whose first block carries the edit.
Played PlayEdit(Instance& instance, ParamID id, double value, Order order)
{
  Played played;
  ParameterChanges in, out;
  AddQueue(in, id, {value});
  if (order == Order::kControllerFirst)
    EXPECT_EQ(instance.mController->setParamNormalized(id, value), kResultOk);
  instance.mOutputChanges = &out;
  played.mOut = instance.Run(Impulse<double>(kMaxBlock), &in);
  instance.mOutputChanges = nullptr;
  played.mReported = Reported(out);
  if (order == Order::kControllerAfter)
    EXPECT_EQ(instance.mController->setParamNormalized(id, value), kResultOk);
  for (int b = 1; b < kBlocks; ++b)
  {
    auto more = instance.Run(std::vector<std::vector<double>>(2, std::vector<double>(kMaxBlock, 0.0)));
    for (int c = 0; c < 2; ++c)
      played.mOut[c].insert(played.mOut[c].end(), more[c].begin(), more[c].end());
  }
  played.mState = instance.State();
  return played;
}

TEST_F(HostOrderTest, AnEditTheControllerAlsoHearsIsPlayedInItsBlock)
{
  // The default room is Small at height 4: 4 x 4.56 x 5.56; Mid makes it
  // 4 x 5.12 x 6.16, and the block tells the host the new width and length.
  struct Case
  {
    const char* mName;
    ParamID mId;
    double mValue;
    double mFirstSample;  // of the left output; NaN: not checked
    std::map<ParamID, double> mReported;
  };
  const Case cases[] = {
      {"Dry / Wet 70", kDryWet, 0.7, 0.3, {}},
      {"Damping 80", kDamping, 79.0 / 99.0, std::nan(""), {}},
      {"Room Type Mid", kRoomType, 1.0 / 3.0, std::nan(""), {{kRoomWidth, 4.12 / 149.0}, {kRoomLength, 5.16 / 199.0}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.mName);
    const Played untouched = PlayEdit(*MakeRunning(), kNoParameter, 0.0, Order::kQueueOnly);
    const Played reference = PlayEdit(*MakeRunning(), c.mId, c.mValue, Order::kQueueOnly);
    ASSERT_NE(reference.mOut, untouched.mOut);
    if (!std::isnan(c.mFirstSample))
      EXPECT_NEAR(reference.mOut[0][0], c.mFirstSample, 1e-12);
    if (c.mId == kRoomType)
    {
      EXPECT_DOUBLE_EQ(PlainAt(reference.mState, 1), 5.12);
      EXPECT_DOUBLE_EQ(PlainAt(reference.mState, 2), 6.16);
    }
    for (Order order : {Order::kControllerFirst, Order::kControllerAfter})
    {
      SCOPED_TRACE(order == Order::kControllerFirst ? "controller first" : "controller after");
      const Played played = PlayEdit(*MakeRunning(), c.mId, c.mValue, order);
      EXPECT_EQ(played.mOut, reference.mOut);
      EXPECT_EQ(played.mState, reference.mState);
      ASSERT_EQ(played.mReported.size(), c.mReported.size());
      for (const auto& [id, value] : c.mReported)
      {
        ASSERT_EQ(played.mReported.count(id), 1u) << id;
        EXPECT_NEAR(played.mReported.at(id), value, 1e-12) << id;
      }
    }
  }
}

TEST_F(HostOrderTest, UnchangedValuesResentEveryBlockChangeNothing)
{
  // Mid from a value between steps, then a width that waits for the next
  // rebuild: a rebuild would overwrite it, and a snap would move the type.
  const std::vector<std::pair<ParamID, double>> edits = {
      {kRoomType, 0.35}, {kRoomWidth, 9.0 / 149.0}, {kDryWet, 0.371}, {kDamping, 0.2513}};
  auto once = MakeRunning();
  auto every = MakeRunning();
  std::vector<std::vector<double>> outOnce, outEvery;
  for (int b = 0; b < kBlocks; ++b)
  {
    ParameterChanges first, again, reported;
    if (b < static_cast<int>(edits.size()))
      AddQueue(first, edits[static_cast<std::size_t>(b)].first, {edits[static_cast<std::size_t>(b)].second});
    for (std::size_t k = 0; k < edits.size() && static_cast<int>(k) <= b; ++k)
      AddQueue(again, edits[k].first, {edits[k].second});
    const auto in = b == 0 ? Impulse<double>(kMaxBlock) : Sine<double>(kMaxBlock);
    auto a = once->Run(in, &first);
    every->mOutputChanges = &reported;
    auto e = every->Run(in, &again);
    every->mOutputChanges = nullptr;
    if (b >= static_cast<int>(edits.size()))
      EXPECT_EQ(reported.getParameterCount(), 0) << "block " << b;
    for (int c = 0; c < 2; ++c)
    {
      ASSERT_EQ(a[c], e[c]) << "block " << b << " channel " << c;
    }
  }
  const std::vector<unsigned char> state = every->State();
  EXPECT_EQ(state, once->State());
  EXPECT_DOUBLE_EQ(PlainAt(state, 1), 10.0);
  EXPECT_DOUBLE_EQ(PlainAt(state, 7), 1.0);
}

TEST_F(HostOrderTest, EveryProgramChangeLoadsItsProgram)
{
  // "Default" (program 0) mixes 50 %, program 4 30 %.
  auto ProgramChange = [](Instance& instance, int program) {
    ParameterChanges changes;
    AddQueue(changes, kPreset, {program / 14.0});
    instance.Run(Sine<double>(8), &changes);
  };
  auto Mix = [](Instance& instance) { return PlainAt(instance.State(), 10); };

  {
    SCOPED_TRACE("program 0 after a restored state");
    auto instance = MakeRunning();
    std::vector<unsigned char> state = instance->State();
    const double wet = 90.0;
    std::memcpy(state.data() + 80, &wet, 8);
    MemoryStream stream(state);
    ASSERT_EQ(instance->mComponent->setState(&stream), kResultOk);
    ASSERT_EQ(Mix(*instance), 90.0);
    ProgramChange(*instance, 0);
    EXPECT_EQ(Mix(*instance), 50.0);
  }
  {
    SCOPED_TRACE("the same program again after an edit");
    auto instance = MakeRunning();
    ProgramChange(*instance, 4);
    ASSERT_EQ(Mix(*instance), 30.0);
    ParameterChanges edit;
    AddQueue(edit, kDryWet, {0.9});
    instance->Run(Sine<double>(8), &edit);
    ASSERT_EQ(Mix(*instance), 90.0);
    ProgramChange(*instance, 4);
    EXPECT_EQ(Mix(*instance), 30.0);
  }
}

} // namespace
