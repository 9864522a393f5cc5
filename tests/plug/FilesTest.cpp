/*
 * Tests saving and loading of program and bank files against byte arrays built by hand, so that a
 * mistake made alike in writer and reader cannot hide. Plugs come in two kinds: one stores each
 * parameter as a big-endian 32-bit float, the other an opaque chunk. Round trips save from one
 * TestPlug and load into another, whose values, slot names and recorded calls are then checked.
 * The refusal tests demand that a bad file changes none of these.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "plug/PlugFiles.h"

#ifdef __linux__
#include <csignal>
#include <sys/resource.h>
#endif
#include "tests/plug/TestPlug.h"

using Bytes = std::vector<unsigned char>;

namespace
{
// Values whose normalized forms are exact floats: 0, 0.25, 0.5, 0.75, 1.
const std::vector<double> kKnownValues = {0, 25, 50, 75, 100, 0, 25, 3, 50, 75, 100};

// Builds the 56 bytes before the values: 8 for magic and size, 4 for the tag, 16 for four
// big-endian numbers and 28 for the name. The size bytes stay zero. The tag needs four characters,
// the name at most 28, and the parameter count must fit one byte.
Bytes ProgramHeader(const char* tag, int numParams, const std::string& name)
{
  Bytes b;
  b.reserve(128);
  b.insert(b.end(), {'C', 'c', 'n', 'K', 0, 0, 0, 0});
  b.insert(b.end(), tag, tag + 4);
  Bytes rest = {0x00, 0x00, 0x00, 0x01,  // format version
                0x54, 0x6B, 0x68, 0x76,  // fxID 'Tkhv'
                0x00, 0x00, 0x27, 0x78,  // 10104
                0x00, 0x00, 0x00, static_cast<unsigned char>(numParams)};
  b.insert(b.end(), rest.begin(), rest.end());
  Bytes field(28, 0);
  std::copy(name.begin(), name.end(), field.begin());
  b.insert(b.end(), field.begin(), field.end());
  return b;
}

// The known values as big-endian floats, four bytes each: 25 of 100 is 0.25, or 3E 80 00 00. The
// eighth value is the choice 3, the top of its range, so it is stored as 1.0.
const Bytes kKnownFloats = {
  0x00, 0x00, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x40, 0x00, 0x00,
  0x3F, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,
  0x3F, 0x00, 0x00, 0x00, 0x3F, 0x40, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,
};

Bytes KnownProgram(const std::string& name = "Default")
{
  Bytes b = ProgramHeader("FxCk", 11, name);
  b.insert(b.end(), kKnownFloats.begin(), kKnownFloats.end());
  return b;
}

std::string TempPath(const char* leaf)
{
  return testing::TempDir() + leaf;
}
} // namespace

TEST(Files, WritesTheParameterProgramFileByteForByte)
{
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  plug.SetValues(kKnownValues);
  IStateBlob file;
  plug.BuildProgramFile(&file);
  // 56 bytes of header and 11 floats of 4 bytes.
  ASSERT_EQ(100, file.Size());
  EXPECT_EQ(KnownProgram(), BytesOf(file));

  std::string path = TempPath("known.fxp");
  ASSERT_TRUE(plug.SaveProgramFile(path));
  IStateBlob back;
  // Read back raw rather than loaded, so the bytes on disk are compared without the plug's own
  // parser.
  ASSERT_TRUE(ReadWholeFile(path, &back, IFxBase::kMaxFileSize));
  EXPECT_EQ(KnownProgram(), BytesOf(back));
  std::remove(path.c_str());
}

TEST(Files, ProgramFileRoundTripsIntoTheCurrentSlot)
{
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  std::string path = TempPath("round.fxp");
  plug.SetValues(kKnownValues);
  ASSERT_TRUE(plug.SaveProgramFile(path));

  TestPlug other;
  other.MakePresetFromNamedParams("Mine", 0);
  ASSERT_TRUE(other.LoadProgramFile(path));
  EXPECT_EQ(kKnownValues, other.Values());
  EXPECT_STREQ("Default", other.PresetSlotName(0));
  // One call per parameter, but a single notice for the whole preset.
  EXPECT_EQ(11, other.CountCalls("handle"));
  EXPECT_EQ(1, other.CountCalls("preset loaded"));
  std::remove(path.c_str());

  // An empty name field must not blank the slot's name.
  IStateBlob unnamed = BlobOf(KnownProgram(""));
  EXPECT_TRUE(other.LoadProgramData(unnamed));
  EXPECT_STREQ("Default", other.PresetSlotName(0));
}

TEST(Files, ProgramValuesThatAreNotFiniteKeepCurrentOnes)
{
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  Bytes program = KnownProgram();
  const Bytes nan = {0x7F, 0xC0, 0x00, 0x00};
  const Bytes inf = {0x7F, 0x80, 0x00, 0x00};
  // The values start at offset 56, so these overwrite the first two parameters and leave the other
  // nine valid.
  std::copy(nan.begin(), nan.end(), program.begin() + 56);
  std::copy(inf.begin(), inf.end(), program.begin() + 60);
  ASSERT_TRUE(plug.LoadProgramData(BlobOf(program)));
  std::vector<double> expected = kKnownValues;
  // A fresh plug holds 50 in both, and that stays while the rest of the program is applied.
  expected[0] = 50;
  expected[1] = 50;
  EXPECT_EQ(expected, plug.Values());
}

TEST(Files, SavesNamesCutTo27Characters)
{
  TestPlug plug;
  plug.MakePresetFromNamedParams(std::string(40, 'n').c_str(), 0);
  IStateBlob file;
  plug.BuildProgramFile(&file);
  // The name field starts at 28 and has 28 bytes: the 27th character sits at 54 and the last byte
  // is kept for the terminator.
  EXPECT_EQ('n', file.Bytes()[28 + 26]);
  EXPECT_EQ(0, file.Bytes()[28 + 27]);
}

TEST(Files, RefusesForeignDamagedOrTruncatedProgramsAndChangesNothing)
{
  struct Case
  {
    const char* what;
    Bytes bytes;
  };
  const Bytes known = KnownProgram();
  Bytes foreign = known;
  // Byte 19 ends the plug-in id, byte 27 the parameter count and byte 15 the format version. Each
  // copy differs from a valid file in that byte alone, so only one check can refuse it.
  foreign[19] = 'x';
  Bytes tenParams = KnownProgram();
  tenParams[27] = 10;
  Bytes version2 = KnownProgram();
  version2[15] = 2;
  Bytes badTag = KnownProgram();
  badTag[0] = 'X';
  Bytes chunkVariant = ProgramHeader("FPCh", 11, "Chunk");
  // The chunk's length of 8 matches the bytes that follow, so the tag is what a plug without
  // chunks has to refuse.
  chunkVariant.insert(chunkVariant.end(), {0, 0, 0, 8, 't', 'f', 'f', 'p', 0, 0, 1, 0});
  // The cuts fall one byte short of the 56-byte header, after 2 of 11 floats, and one byte before
  // the end.
  const std::vector<Case> cases = {
    {"empty", {}},
    {"header only", Bytes(known.begin(), known.begin() + 55)},
    {"two floats", Bytes(known.begin(), known.begin() + 64)},
    {"one byte short", Bytes(known.begin(), known.begin() + 99)},
    {"foreign plug-in", foreign},
    {"ten parameters", tenParams},
    {"format version 2", version2},
    {"not CcnK", badTag},
    {"chunk variant without chunks", chunkVariant},
    {"unknown program tag", ProgramHeader("FxXX", 11, "X")},
  };
  for (const Case& c : cases)
  {
    TestPlug plug;
    plug.MakePresetFromNamedParams("Keep", 0);
    // Making the preset may have recorded calls; cleared, the list shows only what loading did.
    plug.mCalls.clear();
    IStateBlob data = BlobOf(c.bytes);
    EXPECT_FALSE(plug.LoadProgramData(data)) << c.what;
    EXPECT_EQ(std::vector<double>(TestPlug().Values()), plug.Values()) << c.what;
    EXPECT_STREQ("Keep", plug.PresetSlotName(0)) << c.what;
    EXPECT_TRUE(plug.mCalls.empty()) << c.what;
  }
}

TEST(Files, ChunkProgramsRoundTripAndRefuseCutChunks)
{
  TestPlug plug(11, "1-1 2-2", 14, true);
  plug.MakePresetFromNamedParams("Chunky", 0);
  plug.SetValues(kKnownValues);
  IStateBlob file;
  plug.BuildProgramFile(&file);
  // A 56-byte header and 4 bytes of chunk length make 60. The chunk has 8 bytes before its values,
  // then 11 doubles of 8 bytes, for 156 in all.
  ASSERT_EQ(60 + 8 + 88, file.Size());
  // Here the size field holds the whole file length, unlike the zero in parameter files. It is
  // big-endian and 156 fits one byte, so the last byte is enough; the chunk length of 96 ends at
  // 59 in the same way.
  EXPECT_EQ(60 + 8 + 88, static_cast<int>(file.Bytes()[7]));
  EXPECT_EQ(8 + 88, static_cast<int>(file.Bytes()[59]));

  TestPlug other(11, "1-1 2-2", 14, true);
  other.MakePresetFromNamedParams("Other", 0);
  ASSERT_TRUE(other.LoadProgramData(file));
  EXPECT_EQ(kKnownValues, other.Values());
  EXPECT_STREQ("Chunky", other.PresetSlotName(0));

  TestPlug third(11, "1-1 2-2", 14, true);
  third.MakePresetFromNamedParams("Third", 0);
  // The cuts fall inside the length field, inside the chunk's first 8 bytes, among the doubles and
  // one byte before the end. One plug takes them all, since each must leave it untouched.
  for (int size : {57, 64, 100, 155})
  {
    IStateBlob cut = BlobOf(Bytes(file.Bytes(), file.Bytes() + size));
    EXPECT_FALSE(third.LoadProgramData(cut)) << size;
    EXPECT_EQ(TestPlug().Values(), third.Values()) << size;
    EXPECT_STREQ("Third", third.PresetSlotName(0));
  }
}

TEST(Files, RefusesMissingOversizedAndEmptyPaths)
{
  TestPlug plug;
  EXPECT_FALSE(plug.LoadProgramFile(""));
  EXPECT_FALSE(plug.SaveProgramFile(""));
  EXPECT_FALSE(plug.LoadBankFile(""));
  EXPECT_FALSE(plug.SaveBankFile(""));
  EXPECT_FALSE(plug.LoadProgramFile(TempPath("does-not-exist.fxp")));

  std::string big = TempPath("big.fxp");
  Bytes content = KnownProgram();
  // A valid program padded with zeros to one byte over the limit, so its size is the only reason
  // to refuse it.
  content.resize(static_cast<std::size_t>(IFxBase::kMaxFileSize) + 1, 0);
  ASSERT_TRUE(WriteWholeFile(big, content.data(), content.size(), "wb"));
  EXPECT_FALSE(plug.LoadProgramFile(big));
  std::remove(big.c_str());
}

TEST(Files, WriterReportsFailureAndLeavesNoFile)
{
  TestPlug plug;
  // The directory does not exist, so opening the file already fails.
  std::string dir = TempPath("no-such-dir/x.fxp");
  EXPECT_FALSE(plug.SaveProgramFile(dir));
  EXPECT_FALSE(plug.WriteBlobPresetSource(dir.c_str()));
#ifdef __linux__
  // A file size limit makes the bytes fail after the file was created.
  std::string partial = TempPath("partial.fxp");
  struct rlimit saved;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  struct rlimit small = saved;
  // Well below the 100 bytes of the program file, so the write breaks off partway.
  small.rlim_cur = 40;
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it turns into
  // a failed write that the code can report, so this must come before the limit is set.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  // The result is kept and checked only after the limit is lifted, because a failing check may
  // itself have to write output.
  bool saved100 = plug.SaveProgramFile(partial);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved100);
  // The file was created before the write failed, so a null here means the writer removed it
  // again.
  EXPECT_EQ(nullptr, std::fopen(partial.c_str(), "rb"));
#endif
}

TEST(Files, WritesAndReadsTheParameterBankFile)
{
  TestPlug plug(2, "1-1 2-2", 2);
  plug.SetValues({25, 100});
  plug.MakePresetFromNamedParams("One", 0);
  // The stored data covers only the first of two parameters; in the bank the second is written as
  // 0 as well.
  plug.MakePresetFromBlob("Short", "AAAAAAAAAAA=", 8); // one stored double, 0
  // Selects the slot without loading it, so that the file records 1 as its current program.
  plug.SetCurrentPresetIndex(1);
  IStateBlob file;
  plug.BuildBankFile(&file);

  Bytes expected = {'C', 'c', 'n', 'K', 0, 0, 0, 0, 'F', 'x', 'B', 'k',
                    0x00, 0x00, 0x00, 0x02,  // format version
                    0x54, 0x6B, 0x68, 0x76,  // fxID
                    0x00, 0x00, 0x27, 0x78,  // 10104
                    0x00, 0x00, 0x00, 0x02,  // programs
                    0x00, 0x00, 0x00, 0x01}; // current program
  // Zero padding brings the 32 bytes above to the full bank header of 156.
  expected.insert(expected.end(), 124, 0);
  for (auto [name, floats] : {std::pair<const char*, Bytes>{"One", {0x3E, 0x80, 0, 0, 0x3F, 0x80, 0, 0}},
                              std::pair<const char*, Bytes>{"Short", {0, 0, 0, 0, 0, 0, 0, 0}}})
  {
    Bytes program = ProgramHeader("FxCk", 2, name);
    expected.insert(expected.end(), program.begin(), program.end());
    expected.insert(expected.end(), floats.begin(), floats.end());
  }
  // Each program takes 56 bytes of header and two floats, 64 together, for a total of 284.
  ASSERT_EQ(156 + 2 * 64, file.Size());
  EXPECT_EQ(expected, BytesOf(file));

  TestPlug other(2, "1-1 2-2", 2);
  ASSERT_TRUE(other.LoadBankData(file));
  EXPECT_STREQ("One", other.PresetSlotName(0));
  EXPECT_STREQ("Short", other.PresetSlotName(1));
  // The bank's current program is selected and applied, which is why the values are those of
  // "Short".
  EXPECT_EQ(1, other.CurrentPresetIdx());
  EXPECT_EQ((std::vector<double>{0, 0}), other.Values());
  EXPECT_TRUE(other.LoadPresetSlot(0));
  EXPECT_EQ((std::vector<double>{25, 100}), other.Values());
  // Counted over both the bank load and the slot load.
  EXPECT_EQ(1, other.CountCalls("preset loaded"));
}

TEST(Files, RefusesTruncatedBanksWithNothingChanged)
{
  TestPlug plug(2, "1-1 2-2", 2);
  plug.SetValues({25, 100});
  plug.FillEmptyPresetSlots();
  IStateBlob file;
  plug.BuildBankFile(&file);
  Bytes full = BytesOf(file);
  Bytes foreign = full;
  // Byte 16 is the first of the plug-in id.
  foreign[16] = 'X';
  // The full bank has 284 bytes. The cuts fall in the magic, in the bank header, in the first
  // program, right after it at 220, and one byte before the end at 283. At 220 the first program
  // is complete, yet its slot must not change, so nothing may be applied before the whole bank has
  // been checked.
  for (int size : {0, 3, 4, 31, 155, 156 + 10, 156 + 64, 156 + 127})
  {
    TestPlug other(2, "1-1 2-2", 2);
    other.MakePresetFromNamedParams("Mine", 0);
    other.mCalls.clear();
    IStateBlob cut = BlobOf(Bytes(full.begin(), full.begin() + size));
    EXPECT_FALSE(other.LoadBankData(cut)) << size;
    EXPECT_STREQ("Mine", other.PresetSlotName(0)) << size;
    EXPECT_FALSE(other.PresetSlot(1)->mInitialised) << size;
    EXPECT_TRUE(other.mCalls.empty()) << size;
  }
  TestPlug other(2, "1-1 2-2", 2);
  EXPECT_FALSE(other.LoadBankData(BlobOf(foreign)));
}

TEST(Files, ChunkBankRoundTripsAndRestoresOnACutList)
{
  TestPlug plug(2, "1-1 2-2", 3, true);
  plug.SetValues({10, 20});
  plug.MakePresetFromNamedParams("A", 0);
  plug.MakePresetFromNamedParams("B", 1, 0, 70.0);
  IStateBlob file;
  plug.BuildBankFile(&file);
  // A chunk bank's tag begins with FB, where a parameter bank has Fx.
  EXPECT_EQ('F', file.Bytes()[8]);
  EXPECT_EQ('B', file.Bytes()[9]);

  TestPlug other(2, "1-1 2-2", 3, true);
  ASSERT_TRUE(other.LoadBankData(file));
  EXPECT_STREQ("B", other.PresetSlotName(1));
  EXPECT_EQ((std::vector<double>{10, 20}), other.Values());

  TestPlug third(2, "1-1 2-2", 3, true);
  third.MakePresetFromNamedParams("Keep", 0);
  // Set on the parameter and not in a slot, so the check below shows that the live value survives,
  // not just the stored presets.
  third.GetParam(0)->Set(33);
  // Only the last 3 bytes are missing, so the damage shows up late, after the header and the first
  // slots have read well.
  IStateBlob cut = BlobOf(Bytes(file.Bytes(), file.Bytes() + file.Size() - 3));
  EXPECT_FALSE(third.LoadBankData(cut));
  EXPECT_STREQ("Keep", third.PresetSlotName(0));
  // Slot 1 is back to its unfilled name, so no preset from the cut list remains.
  EXPECT_STREQ("empty", third.PresetSlotName(1));
  EXPECT_EQ(33.0, third.GetParam(0)->Value());
}

TEST(Files, WritesPresetSources)
{
  TestPlug plug(8, "1-1 2-2", 1);
  plug.GetParam(kTestChoiceParam)->Set(2);
  plug.MakePresetFromNamedParams("Only", 0);
  std::string path = TempPath("source.txt");
  // One name per parameter in index order; the array must have at least as many entries as the
  // plug has parameters.
  const char* ids[] = {"k0", "k1", "k2", "k3", "k4", "k5", "k6", "kRoomType"};
  ASSERT_TRUE(plug.WriteNamedParamsPresetSource(path.c_str(), ids));
  IStateBlob text;
  ASSERT_TRUE(ReadWholeFile(path, &text, 4096));
  std::string s(reinterpret_cast<const char*>(text.Bytes()), static_cast<std::size_t>(text.Size()));
  // Text written on Windows ends its lines with a carriage return and a line feed; without the
  // former one expected string serves every platform.
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  // Position 0 means the text starts with this call. Continuous values are written with six
  // decimals, the choice below as a plain integer.
  EXPECT_EQ(0u, s.find("  MakePresetFromNamedParams(\"name\", 8,\n    k0, 50.000000,\n    k1, 50.000000,"));
  EXPECT_NE(std::string::npos, s.find(",\n    kRoomType, 2);\n"));

  ASSERT_TRUE(plug.WriteAllBlobPresetsSource(path.c_str()));
  ASSERT_TRUE(ReadWholeFile(path, &text, 4096));
  s.assign(reinterpret_cast<const char*>(text.Bytes()), static_cast<std::size_t>(text.Size()));
  EXPECT_EQ(0u, s.find("MakePresetFromBlob(\"Only\", \"AAAAAAAASUA"));
  // The size argument is in bytes: 8 parameters stored as doubles of 8 bytes.
  EXPECT_NE(std::string::npos, s.find("\", 64);"));
  std::remove(path.c_str());
}
