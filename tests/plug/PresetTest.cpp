/*
 * Tests how presets are made, loaded, changed and written out as a list. A preset slot pairs a
 * name and a flag with a state blob, which holds the parameter values as consecutive 8-byte
 * doubles. Factory functions fill the next free slot, loading copies a slot's state into the
 * parameters, and the list functions write and read the slots one after another. The two helpers
 * turn blobs into values and values into Base64, so that the tests can compare numbers as well as
 * raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include "plug/Base64.h"
#include "tests/plug/TestPlug.h"

using Bytes = std::vector<unsigned char>;

namespace
{
std::vector<double> StoredValues(const IPresetSlot& slot)
{
  std::vector<double> values;
  double v;
  // Read returns the position after the value, which is the next place to read, and a result that
  // is not positive when too few bytes remain. The padding of a factory state is read as values
  // too, so such a slot yields more than its parameters.
  for (int pos = 0; (pos = slot.mState.Read(&v, pos)) > 0;)
    values.push_back(v);
  return values;
}

std::string Base64OfValues(const std::vector<double>& values)
{
  IStateBlob blob;
  for (double v : values)
    blob.Append(v);
  return Base64Encode(blob.Bytes(), blob.Size());
}
} // namespace

TEST(Presets, NamedParamsStoreGivenValuesOverCurrentOnes)
{
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  // The 2 counts pairs of index and value. Parameters that are not listed keep their current
  // values. The choice parameter is given an int and the others a double.
  plug.MakePresetFromNamedParams("X", 2, 0, 5.0, kTestChoiceParam, 2);
  // With no pairs, the preset is a copy of the current values.
  EXPECT_EQ(std::vector<double>(plug.Values()), StoredValues(*plug.PresetSlot(0)));
  std::vector<double> expected = plug.Values();
  expected[0] = 5.0;
  expected[kTestChoiceParam] = 2.0;
  EXPECT_EQ(expected, StoredValues(*plug.PresetSlot(1)));
  EXPECT_STREQ("X", plug.PresetSlotName(1));

  // An unknown index ends the list instead of writing outside the values.
  plug.MakePresetFromNamedParams("Bad", 2, 1, 7.0, 99, 1.0);
  expected = plug.Values();
  expected[1] = 7.0;
  EXPECT_EQ(expected, StoredValues(*plug.PresetSlot(2)));
}

TEST(Presets, BlobPresetsStoreExactlyTheGivenSize)
{
  TestPlug plug;
  std::string text = Base64OfValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // Eleven doubles are 88 bytes, and Base64 writes 4 characters for each started group of 3: 30 *
  // 4 = 120.
  ASSERT_EQ(120u, text.size());
  // The size given is the length of the text, not of the decoded data. The state is therefore 120
  // bytes: 88 decoded ones and 32 zeros.
  plug.MakePresetFromBlob("Room", text.c_str(), 120);
  const IStateBlob& state = plug.PresetSlot(0)->mState;
  ASSERT_EQ(120, state.Size());
  EXPECT_EQ(Bytes(32, 0), Bytes(state.Bytes() + 88, state.Bytes() + 120));

  // A size below the decoded length cuts the state, here to two of three bytes.
  plug.MakePresetFromBlob("Short", "TWFu", 2);
  EXPECT_EQ((Bytes{'M', 'a'}), BytesOf(plug.PresetSlot(1)->mState));

  plug.AddPresetFromValues("Values", 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 2, 9.0, 10.0, 11.0);
  EXPECT_EQ((std::vector<double>{1, 2, 3, 4, 5, 6, 7, 2, 9, 10, 11}), StoredValues(*plug.PresetSlot(2)));
}

TEST(Presets, FillingOperationsDoNothingWhenNoSlotIsFree)
{
  TestPlug plug(11, "1-1 2-2", 2);
  // Fills both slots under the name "Empty". They count as used, unlike a new slot called "empty"
  // in lower case.
  plug.FillEmptyPresetSlots();
  EXPECT_STREQ("Empty", plug.PresetSlotName(1));
  // A copy of the bytes, because comparing the slot with itself afterwards would prove nothing.
  IStateBlob before;
  before.AppendBlob(plug.PresetSlot(0)->mState);
  plug.MakePresetFromNamedParams("N", 1, 0, 1.0);
  plug.MakePresetFromBlob("B", "TWFu", 3);
  plug.AddPresetFromStateBlob("S", before);
  plug.FillFreePresetsWithCurrent(nullptr, 3);
  EXPECT_STREQ("Empty", plug.PresetSlotName(0));
  EXPECT_EQ(BytesOf(before), BytesOf(plug.PresetSlot(0)->mState));
}

TEST(Presets, LoadingAFreeSlotMakesAUserPreset)
{
  TestPlug plug(11, "1-1 2-2", 4);
  plug.MakePresetFromNamedParams("user preset 1", 0);
  plug.MakePresetFromNamedParams("my user preset", 0);
  // This value differs from those stored in the first two slots, so the checks show that slot 3
  // received the present state.
  plug.GetParam(0)->Set(12);
  plug.mCalls.clear();
  EXPECT_TRUE(plug.LoadPresetSlot(3));
  EXPECT_STREQ("user preset 3", plug.PresetSlotName(3));
  EXPECT_EQ(3, plug.CurrentPresetIdx());
  EXPECT_EQ(12.0, plug.GetParam(0)->Value());
  EXPECT_EQ(12.0, StoredValues(*plug.PresetSlot(3))[0]);
  // A free slot takes over the current values instead of replacing them, so there is no parameter
  // change to report to the handler.
  EXPECT_EQ(0, plug.CountCalls("handle"));
}

TEST(Presets, LoadingASlotThatAListFreedStoresOnlyTheCurrentState)
{
  // The list frees slot 1, whose old state stays in memory; loading the free
  // slot must store the current values in place of it, not after it.
  TestPlug plug(2, "1-1 2-2", 2);
  plug.SetValues({25, 50});
  plug.MakePresetFromNamedParams("A", 0);
  plug.MakePresetFromNamedParams("B", 0);
  TestPlug source(2, "1-1 2-2", 2);
  source.MakePresetFromNamedParams("A", 0);
  IStateBlob list;
  source.SerializePresets(&list);
  ASSERT_GT(plug.UnserializePresets(&list, 0), 0);
  ASSERT_FALSE(plug.PresetSlot(1)->mInitialised);

  plug.SetValues({70, 80});
  EXPECT_TRUE(plug.LoadPresetSlot(1));
  EXPECT_EQ((std::vector<double>{70, 80}), StoredValues(*plug.PresetSlot(1)));
  // Slot 1 is in use now. The second load must therefore restore the stored values over these,
  // where the first one stored the current ones.
  plug.SetValues({1, 2});
  EXPECT_TRUE(plug.LoadPresetSlot(1));
  EXPECT_EQ((std::vector<double>{70, 80}), plug.Values());
}

TEST(Presets, LoadingRestoresValuesAndRefusesBadSlots)
{
  std::vector<std::string> log; // outlives the editor the plug-in deletes
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  plug.MakePresetFromNamedParams("Loud", 1, 0, 99.0);
  // Three decoded bytes and one zero make a state of 4 bytes, too short for the first double.
  // Loading this slot has to fail.
  plug.MakePresetFromBlob("Broken", "AAAA", 4);
  plug.BindEditor(new RecordingEditor(&log));
  log.clear();

  EXPECT_TRUE(plug.LoadPresetSlot(1));
  EXPECT_EQ(99.0, plug.GetParam(0)->Value());
  // The handler and the editor are each told once for each of the eleven parameters.
  EXPECT_EQ(11, plug.CountCalls("handle"));
  EXPECT_EQ(11u, log.size());

  EXPECT_FALSE(plug.LoadPresetSlot(14));
  EXPECT_FALSE(plug.LoadPresetSlot(-1));
  EXPECT_FALSE(plug.LoadPresetSlot(2));
  // The failed loads must leave the current preset where it was.
  EXPECT_EQ(1, plug.CurrentPresetIdx());

  EXPECT_FALSE(plug.LoadPresetSlotByName(""));
  EXPECT_FALSE(plug.LoadPresetSlotByName(nullptr));
  // Names are compared with regard to case.
  EXPECT_FALSE(plug.LoadPresetSlotByName("default"));
  EXPECT_TRUE(plug.LoadPresetSlotByName("Default"));
  EXPECT_EQ(0, plug.CurrentPresetIdx());
}

TEST(Presets, ModifyingStoresCurrentStateAndRenamesWhenGiven)
{
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  plug.GetParam(2)->Set(1);
  // An empty name means that the present name stays; only the state is replaced.
  plug.ModifyCurrentPreset("");
  EXPECT_STREQ("Default", plug.PresetSlotName(0));
  EXPECT_EQ(1.0, StoredValues(*plug.PresetSlot(0))[2]);
  plug.ModifyCurrentPreset(std::string(300, 'r').c_str());
  EXPECT_EQ(255u, std::string(plug.PresetSlotName(0)).size());
}

TEST(Presets, DroppingFreeSlotsKeepsOrder)
{
  TestPlug plug(2, "1-1 2-2", 3);
  IStateBlob state;
  state.Append(1.0);
  state.Append(2.0);
  // Built by hand in the list layout: a name, a flag and, for a used slot only, the state. The
  // middle slot is free.
  IStateBlob list;
  list.AppendString("A");
  list.AppendBool(true);
  list.AppendBlob(state);
  list.AppendString("gone");
  list.AppendBool(false);
  list.AppendString("B");
  list.AppendBool(true);
  list.AppendBlob(state);
  // The result is the position after the last slot read, equal to the size when the whole list was
  // used.
  EXPECT_EQ(list.Size(), plug.UnserializePresets(&list, 0));
  plug.DropUnusedPresetSlots();
  ASSERT_EQ(2, plug.NPresets());
  EXPECT_STREQ("A", plug.PresetSlotName(0));
  EXPECT_STREQ("B", plug.PresetSlotName(1));
}

TEST(Presets, WritesThePresetListByteForByte)
{
  TestPlug plug(2, "1-1 2-2", 2);
  plug.SetValues({25, 50});
  plug.MakePresetFromNamedParams("A", 0);
  IStateBlob list;
  EXPECT_TRUE(plug.SerializePresets(&list));
  // A name is a 4-byte length, lowest byte first, followed by its characters without a terminator.
  // A change here would make lists that are already saved unreadable.
  const Bytes expected = {
    0x01, 0x00, 0x00, 0x00, 'A', 0x01,                  // name "A", initialised
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x39, 0x40,     // 25
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40,     // 50
    0x05, 0x00, 0x00, 0x00, 'e', 'm', 'p', 't', 'y', 0x00, // free slot
  };
  EXPECT_EQ(expected, BytesOf(list));

  TestPlug other(2, "1-1 2-2", 2);
  EXPECT_EQ(static_cast<int>(expected.size()), other.UnserializePresets(&list, 0));
  EXPECT_STREQ("A", other.PresetSlotName(0));
  EXPECT_TRUE(other.PresetSlot(0)->mInitialised);
  EXPECT_FALSE(other.PresetSlot(1)->mInitialised);
  // Reading the list also loads a preset into the parameters, not just into the slots.
  EXPECT_EQ((std::vector<double>{25, 50}), other.Values());
}

TEST(Presets, PresetListRoundTripsFactoryStatesWithPadding)
{
  // Factory presets store 120 bytes of which the state reader takes 88;
  // the list must frame each slot by what the reader takes.
  TestPlug plug;
  plug.MakePresetFromNamedParams("Default", 0);
  for (int k = 1; k < 14; ++k)
  {
    std::vector<double> values(11, static_cast<double>(k));
    // Keeps the choice within its four values, 0 to 3.
    values[kTestChoiceParam] = k % 4;
    std::string name = "Room " + std::to_string(k);
    plug.MakePresetFromBlob(name.c_str(), Base64OfValues(values).c_str(), 120);
  }
  IStateBlob list;
  plug.SerializePresets(&list);
  // A slot takes 4 bytes for the name length, the name, 1 for the flag and 88 for the state.
  // "Default" and "Room 10" to "Room 13" have 7 characters and take 100; "Room 1" to "Room 9" take
  // 99. With the 32 bytes of padding written as well, the reader would look for the next name too
  // early.
  EXPECT_EQ(100 + 9 * 99 + 4 * 100, list.Size());

  TestPlug other;
  EXPECT_EQ(list.Size(), other.UnserializePresets(&list, 0));
  for (int k = 1; k < 14; ++k)
  {
    EXPECT_EQ("Room " + std::to_string(k), other.PresetSlotName(k));
    std::vector<double> stored = StoredValues(*other.PresetSlot(k));
    ASSERT_EQ(11u, stored.size());
    EXPECT_EQ(static_cast<double>(k), stored[0]);
    EXPECT_EQ(static_cast<double>(k % 4), stored[kTestChoiceParam]);
  }
  EXPECT_STREQ("Default", other.PresetSlotName(0));
}

TEST(Presets, PresetListReadStopsAtTheFirstShortage)
{
  TestPlug plug;
  for (int k = 0; k < 4; ++k)
    plug.MakePresetFromNamedParams(("S" + std::to_string(k)).c_str(), 1, 0, 10.0 * k);
  IStateBlob full;
  plug.SerializePresets(&full);
  // Four slots of 4 + 2 + 1 + 88 bytes; cut right after slot 3's name.
  IStateBlob cut = BlobOf(Bytes(full.Bytes(), full.Bytes() + 3 * 95 + 6));

  TestPlug other;
  // The cut leaves 3 * 95 + 6 = 291 bytes. Slots 0 to 2 are complete and stay loaded, slot 3 has
  // received its name but no flag, and slot 4 was not reached.
  EXPECT_EQ(-1, other.UnserializePresets(&cut, 0));
  EXPECT_STREQ("S2", other.PresetSlotName(2));
  EXPECT_STREQ("S3", other.PresetSlotName(3));
  EXPECT_FALSE(other.PresetSlot(3)->mInitialised);
  EXPECT_STREQ("empty", other.PresetSlotName(4));

  IStateBlob emptyName;
  emptyName.AppendString("First");
  emptyName.AppendBool(false);
  // An empty name in the list is a real name and replaces the "empty" that the slot had.
  emptyName.AppendString("");
  emptyName.AppendBool(false);
  TestPlug third;
  third.UnserializePresets(&emptyName, 0);
  EXPECT_STREQ("", third.PresetSlotName(1));
}

TEST(Presets, PresetChangesRunUnderThePluginMutex)
{
  struct Probe : TestPlug
  {
    bool SerializeCurrentState(IStateBlob* blob) override
    {
      // Another thread must not get the mutex while a slot is written.
      mHeldDuring += !mOther();
      return TestPlug::SerializeCurrentState(blob);
    }
    // Tries the mutex from a second thread and returns whether it was free.
    std::function<bool()> mOther;
    int mHeldDuring = 0;
  } plug;
  plug.mOther = [&] {
    bool got = false;
    // A thread of its own is needed because the thread that holds the mutex may be able to take it
    // again. It is joined before the answer is used, so the attempt falls within the preset
    // change.
    std::thread t([&] {
      got = plug.Mutex().try_lock();
      if (got)
        plug.Mutex().unlock();
    });
    t.join();
    return got;
  };
  plug.FillFreePresetsWithCurrent("F", 1);
  plug.ModifyCurrentPreset("M");
  // Slot 5 is still free, so loading it writes the current state and passes through the probe too.
  plug.LoadPresetSlot(5);
  // One write for each of the three calls, all with the mutex held. A call without the lock would
  // not be counted.
  EXPECT_EQ(3, plug.mHeldDuring);
}
