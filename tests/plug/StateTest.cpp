/*
 * Fixes the byte layout of saved state and the way readers treat short, damaged or out-of-range
 * input. The known values and the known block hold the same eleven parameters as numbers and as
 * bytes; tests write the block from one TestPlug, or cut, shift and alter it before a fresh one
 * reads or compares it. The parameter, string and bool readers answer the position after what they
 * consumed, or -1 when the data cannot supply it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/plug/TestPlug.h"

using Bytes = std::vector<unsigned char>;

namespace
{
// Values 0, 25, 50, 75, 100, 0, 25, Custom (3), 50, 75, 100.
const std::vector<double> kKnownValues = {0, 25, 50, 75, 100, 0, 25, 3, 50, 75, 100};

// Parameter i starts at byte 8 * i, least significant byte first, so the whole block is 88 bytes
// with no header or count.
const Bytes kKnownBlock = {
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x39, 0x40, // 25
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40, // 50
  0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x52, 0x40, // 75
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40, // 100
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // 0
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x39, 0x40, // 25
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x40, // 3
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40, // 50
  0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x52, 0x40, // 75
  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40, // 100
};
} // namespace

TEST(State, WritesTheParameterBlockByteForByte)
{
  TestPlug plug;
  plug.SetValues(kKnownValues);
  IStateBlob blob;
  EXPECT_TRUE(plug.SerializeCurrentState(&blob));
  EXPECT_EQ(kKnownBlock, BytesOf(blob));

  TestPlug other;
  IStateBlob copy = BlobOf(kKnownBlock);
  EXPECT_EQ(88, other.UnserializeCurrentState(&copy, 0));
  EXPECT_EQ(kKnownValues, other.Values());
  EXPECT_EQ(11, other.CountCalls("handle"));
  // These are the first eleven entries, so nothing was recorded ahead of them and they come in
  // index order; the trailing 2 is the numeric value of the EParamSource passed.
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ("handle " + std::to_string(i) + " 2", other.mCalls[static_cast<std::size_t>(i)]);
}

TEST(State, ShortReadsApplyWhatIsThereAndReportEveryParameter)
{
  struct Case
  {
    int bytes;
    int startPos;
    // With start 8 the values shift down by one: parameter 0 reads 25, the choice reads 50 and is
    // limited to its top value 3, and parameter 10 finds nothing and drops to 0. With 10 bytes,
    // parameter 1 has only two of its eight. A negative start changes no value at all.
    std::vector<double> expected;
  };
  // Parameter values start at 50 (the choice at 0); a shortage sets the
  // parameter it hits to 0 within its range and keeps the ones after it.
  const std::vector<Case> cases = {
    {88, 8, {25, 50, 75, 100, 0, 25, 3, 3, 75, 100, 0}},
    {10, 0, {0, 0, 50, 50, 50, 50, 50, 0, 50, 50, 50}},
    {88, -1, {50, 50, 50, 50, 50, 50, 50, 0, 50, 50, 50}},
    {0, 0, {0, 50, 50, 50, 50, 50, 50, 0, 50, 50, 50}},
  };
  for (const Case& c : cases)
  {
    TestPlug plug;
    IStateBlob blob = BlobOf(Bytes(kKnownBlock.begin(), kKnownBlock.begin() + c.bytes));
    EXPECT_EQ(-1, plug.UnserializeParams(&blob, c.startPos));
    EXPECT_EQ(c.expected, plug.Values()) << c.bytes << "@" << c.startPos;
    EXPECT_EQ(11, plug.CountCalls("handle"));
  }
}

TEST(State, LimitsStoredValuesAndKeepsNonFiniteOnes)
{
  TestPlug plug;
  IStateBlob blob;
  blob.Append(250.0);
  blob.Append(std::numeric_limits<double>::quiet_NaN());
  blob.Append(std::numeric_limits<double>::infinity());
  // Fills the block up to 88 bytes, so the read is complete and the non-finite values are seen to
  // be passed over without ending it.
  for (int i = 3; i < 11; ++i)
    blob.Append(-5.0);
  EXPECT_EQ(88, plug.UnserializeParams(&blob, 0));
  EXPECT_EQ(100.0, plug.GetParam(0)->Value());
  EXPECT_EQ(50.0, plug.GetParam(1)->Value());
  EXPECT_EQ(50.0, plug.GetParam(2)->Value());
  EXPECT_EQ(0.0, plug.GetParam(3)->Value());
}

TEST(State, ComparesStoredBlockWithinSinglePrecision)
{
  TestPlug plug;
  plug.SetValues(kKnownValues);
  Bytes data;
  data.reserve(96);
  // Eight filler bytes stand before the block. The start is counted in values, not bytes, so 1
  // lands on byte 8, while 0 compares the filler with parameter 0.
  data.assign(8, 0xEE);
  data.insert(data.end(), kKnownBlock.begin(), kKnownBlock.end());
  EXPECT_TRUE(plug.StateEquals(data.data(), static_cast<int>(data.size()), 1));
  EXPECT_FALSE(plug.StateEquals(data.data(), static_cast<int>(data.size()), 0));

  // Floats near 25 are about 1.9e-6 apart and 25.000001 rounds to the next one up, so equality
  // after a cast to float would not pass; the comparison needs a tolerance.
  double nudged = 25.0 + 1e-6;
  std::memcpy(&data[8 + 8], &nudged, 8);
  EXPECT_TRUE(plug.StateEquals(data.data(), static_cast<int>(data.size()), 1));
  nudged = 0.0 + 1e-4;
  std::memcpy(&data[8], &nudged, 8);
  EXPECT_FALSE(plug.StateEquals(data.data(), static_cast<int>(data.size()), 1));

  TestPlug none(0);
  EXPECT_TRUE(none.StateEquals(nullptr, 0, 0));
}

TEST(State, CompareRefusesBlocksThatDoNotHoldEveryValue)
{
  TestPlug plug;
  plug.SetValues(kKnownValues);
  // Exactly the size needed passes; one byte less, a negative start or a
  // start that would overflow an int index must not read past the data.
  struct Case
  {
    int size;
    int startIndex;
    bool equal;
  };
  for (Case c : {Case{88, 0, true}, Case{87, 0, false}, Case{88, -1, false}, Case{88, 0x7FFFFFFF, false},
                 Case{0, 0, false}})
  {
    // The vector holds just the bytes announced, so a read beyond them leaves its contents, where
    // a memory checker can notice it.
    std::vector<unsigned char> exact(kKnownBlock.begin(), kKnownBlock.begin() + std::min(c.size, 88));
    EXPECT_EQ(c.equal, plug.StateEquals(exact.data(), c.size, c.startIndex)) << c.size << "/" << c.startIndex;
  }
}

TEST(State, StringReadsRefuseDamagedLengths)
{
  struct Case
  {
    Bytes bytes;
    int pos;
    int result;
    std::string text;
  };
  // A string is a four-byte length, low byte first, then its characters. In the second case a zero
  // among the characters ends the text at "a", yet the position still moves past all three, 4 + 3
  // = 7, so data after the string would be read from the right place.
  const std::vector<Case> cases = {
    {{3, 0, 0, 0, 'a', 'b', 'c'}, 0, 7, "abc"},
    {{3, 0, 0, 0, 'a', 0, 'c'}, 0, 7, "a"},
    {{0, 0, 0, 0}, 0, 4, ""},
    {{4, 0, 0, 0, 'a', 'b', 'c'}, 0, -1, ""},
    {{0xFF, 0xFF, 0xFF, 0xFF, 'a'}, 0, -1, ""},             // -1
    {{0xF0, 0xFF, 0xFF, 0xFF, 'a'}, 0, -1, ""},             // -16
    {{0xFF, 0xFF, 0xFF, 0x7F, 'a'}, 0, -1, ""},             // INT_MAX
    {{3, 0, 0}, 0, -1, ""},
    {{3, 0, 0, 0, 'a', 'b', 'c'}, -1, -1, ""},
    {{3, 0, 0, 0, 'a', 'b', 'c'}, 0x7FFFFFFE, -1, ""},
  };
  for (const Case& c : cases)
  {
    IStateBlob blob = BlobOf(c.bytes);
    std::string text;
    EXPECT_EQ(c.result, blob.ReadString(&text, c.pos));
    EXPECT_EQ(c.text, text);
  }
  IStateBlob blob = BlobOf({1});
  bool b = false;
  EXPECT_EQ(1, blob.ReadBool(&b, 0));
  EXPECT_TRUE(b);
  EXPECT_EQ(-1, blob.ReadBool(&b, 1));
  double d = 3;
  volatile int farPos = 0x7FFFFFFC; // kept from constant folding into the read
  EXPECT_EQ(-1, blob.Read(&d, farPos));
  EXPECT_EQ(3.0, d);
}

TEST(State, WritesAndReadsTheChunkVersionHeader)
{
  TestPlug plug;
  // The ten bytes already in the blob must be gone afterwards: writing the header replaces the
  // content.
  IStateBlob blob = BlobOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  plug.WriteChunkVersionHeader(&blob);
  EXPECT_EQ((Bytes{0x74, 0x66, 0x66, 0x70, 0x00, 0x00, 0x01, 0x00}), BytesOf(blob));
  int pos = 0;
  EXPECT_EQ(0x00010000, plug.ReadChunkVersionHeader(&blob, &pos));
  EXPECT_EQ(8, pos);

  // The two failures are told apart by pos: a header that breaks off sets it to -1, while eight
  // bytes of something else leave it at 0, so a caller can still read them from there.
  IStateBlob cut = BlobOf({0x74, 0x66, 0x66, 0x70, 0, 0});
  pos = 0;
  EXPECT_EQ(0, plug.ReadChunkVersionHeader(&cut, &pos));
  EXPECT_EQ(-1, pos);
  IStateBlob other = BlobOf({1, 2, 3, 4, 5, 6, 7, 8});
  pos = 0;
  EXPECT_EQ(0, plug.ReadChunkVersionHeader(&other, &pos));
  EXPECT_EQ(0, pos);
}

TEST(State, BlobGrowsInSteps)
{
  IStateBlob blob;
  EXPECT_EQ(nullptr, blob.Bytes());
  EXPECT_EQ(0, blob.Capacity());
  // Every append that outgrows the storage takes whole steps of 4096 bytes.
  struct Step
  {
    int append;
    int size;
    int capacity;
  };
  const Step steps[] = {{1, 1, 4096}, {4094, 4095, 4096}, {1, 4096, 4096}, {1, 4097, 8192}, {10000, 14097, 16384}};
  for (const Step& s : steps)
  {
    const std::vector<unsigned char> bytes(static_cast<std::size_t>(s.append), 0xAB);
    EXPECT_EQ(s.size, blob.AppendBytes(bytes.data(), s.append));
    EXPECT_EQ(s.capacity, blob.Capacity()) << "at " << s.size;
  }
  blob.Resize(20481);
  EXPECT_EQ(24576, blob.Capacity());
  blob.Clear();

  EXPECT_EQ(4, blob.Append(int32_t{7}));
  EXPECT_EQ(13, blob.AppendString("abcde"));
  // Source and destination are the same object, so its size must be taken once, before it grows:
  // 13 + 13 = 26.
  blob.AppendBlob(blob);
  EXPECT_EQ(26, blob.Size());
  blob.Resize(3);
  EXPECT_EQ((Bytes{7, 0, 0}), BytesOf(blob));
  blob.Clear();
  EXPECT_EQ(0, blob.Size());
}
