// The render tool's command line and its choice of container, without a render.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/RenderOptions.h"

namespace {

bool Parse(std::vector<const char*> args, RenderOptions& o, std::string& error)
{
  args.insert(args.begin(), "halvane-render");
  return ParseRenderOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(RenderOptions, LaterSetOfTheSameTitleReplacesTheEarlier)
{
  RenderOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"in.wav", "-", "--set", "Gain=0.9", "--set", "Mix=1", "--set", " Gain = 0.25 "}, o, error))
      << error;
  ASSERT_EQ(o.mSets.size(), 2u);
  EXPECT_EQ(o.mSets[0], (std::pair<std::string, std::string>("Gain", "0.25")));
  EXPECT_EQ(o.mSets[1], (std::pair<std::string, std::string>("Mix", "1")));
  EXPECT_EQ(o.mOutput, "-");
}

TEST(RenderOptions, RendersBeyondFourGibibytesAreRf64)
{
  struct Case
  {
    long long frames;
    int channels;
    bool sample64;
    bool rf64;
  };
  // 3000 s of stereo floats at 192 kHz is 4.6 GB; a RIFF size field ends at 4 GiB.
  const Case cases[] = {
      {48000LL * 3000, 2, false, false},   {192000LL * 3000, 2, false, true}, {536000000LL, 1, true, false},
      {537000000LL, 1, true, true},        {1073000000LL, 1, false, false},   {1073741824LL, 1, false, true},
      {0, 2, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.rf64, NeedsRf64(c.frames, c.channels, c.sample64)) << c.frames << " x " << c.channels;
}

} // namespace
