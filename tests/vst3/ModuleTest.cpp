// The built module driven only through its interfaces, as a host drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/vst3/Message.h"
#include "tests/vst3/ModuleInstance.h"
#include "tools/host/Vst3Module.h"

using vst3host::Vst3Module;

namespace {

using namespace moduletest;

using ModuleTest = ModuleSuite;

// Every info struct is filled with 0x55 before the factory sees it, so a field left unwritten
// holds junk and fails its check instead of passing as empty or zero. This matters most for the
// class vendor, whose expected text is empty.
TEST_F(ModuleTest, FactoryDescribesOneReverbClass)
{
  IPluginFactory* factory = mModule.Factory();
  PFactoryInfo info;
  std::memset(&info, 0x55, sizeof info);
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Tarvik");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(factory->countClasses(), 1);

  PClassInfo2 c2;
  std::memset(&c2, 0x55, sizeof c2);
  // The cast goes through no queryInterface and so takes no reference. The IPluginFactory3 pointer
  // further down is asked for properly, holds a reference of its own and has to be released.
  ASSERT_EQ(static_cast<IPluginFactory2*>(factory)->getClassInfo2(0, &c2), kResultOk);
  EXPECT_EQ(std::memcmp(c2.cid, kClassId, 16), 0);
  EXPECT_EQ(c2.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(c2.category, "Audio Module Class");
  EXPECT_STREQ(c2.name, "TarvikHalvane");
  EXPECT_EQ(c2.classFlags, 2u);
  EXPECT_STREQ(c2.subCategories, "Fx|Reverb");
  EXPECT_STREQ(c2.vendor, "");
  EXPECT_STREQ(c2.version, "1.1.4");
  EXPECT_STREQ(c2.sdkVersion, "VST 3.5.2");

  IPluginFactory3* f3 = nullptr;
  ASSERT_EQ(factory->queryInterface(IPluginFactory3::iid, reinterpret_cast<void**>(&f3)), kResultOk);
  PClassInfoW cw;
  ASSERT_EQ(f3->getClassInfoUnicode(0, &cw), kResultOk);
  EXPECT_EQ(std::memcmp(cw.cid, kClassId, 16), 0);
  EXPECT_EQ(Narrow(cw.name), "TarvikHalvane");
  EXPECT_EQ(Narrow(cw.version), "1.1.4");
  f3->release();
  // Index 1 is one past the only class, so any answer but kResultOk will do.
  PClassInfo c1;
  EXPECT_NE(factory->getClassInfo(1, &c1), kResultOk);
}

// Counts the references step by step: the module holds one, the second call makes two, addRef
// returns 3. The two releases give back the test's share, and the last returns 1, the reference
// the module still needs for its own unloading.
TEST_F(ModuleTest, SecondFactoryCallAddsAReference)
{
  IPluginFactory* again = mModule.FactoryProc()();
  EXPECT_EQ(again, mModule.Factory());
  EXPECT_EQ(again->addRef(), 3u);
  again->release();
  EXPECT_EQ(again->release(), 1u);
}

// A plain TEST with its own module, because the test drops the factory reference the module holds
// and must hand one back before the module goes.
TEST(ModuleLoad, ReleasedFactoryIsMadeAnewAndFirstCallsShareOne)
{
  Vst3Module module;
  std::string error;
  ASSERT_TRUE(module.Load(HALVANE_VST3_MODULE_FILE, error)) << error;
  // Taken before the release, since the entry point is all that is left to reach a factory once
  // the module's reference is gone.
  GetFactoryProc get = module.FactoryProc();
  // Drop the module's factory entirely, then race two first calls.
  ASSERT_EQ(module.Factory()->release(), 0u);
  // Each thread writes only its own pointer, and both are read after the joins, so the test itself
  // shares nothing unguarded between the threads.
  IPluginFactory* a = nullptr;
  IPluginFactory* b = nullptr;
  std::thread ta([&] { a = get(); });
  std::thread tb([&] { b = get(); });
  ta.join();
  tb.join();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->countClasses(), 1);
  // Two calls gave two references to one object. Dropping one must leave exactly 1, and that one
  // passes to the module through AdoptFactory, so the test does not release it.
  EXPECT_EQ(a->release(), 1u);
  module.AdoptFactory(a);
}

TEST_F(ModuleTest, AnswersEveryInterfaceWithOneIdentityAndCount)
{
  Instance instance(mModule.Factory());
  ASSERT_TRUE(instance.Valid());
  IComponent* c = instance.mComponent;
  const FUIDBytes ids[] = {FUnknown::iid,        IPluginBase::iid,      IComponent::iid,
                           IAudioProcessor::iid, IEditController::iid,  IEditController2::iid,
                           IConnectionPoint::iid, IUnitInfo::iid,       IMidiMapping::iid};
  // addRef returns the count with one extra reference, so refs - 1 is the count the object has
  // between the checks. Reading it this way keeps the loop independent of how many interfaces
  // Instance holds.
  uint32 refs = c->addRef();
  c->release();
  for (const auto& id : ids)
  {
    // Two things are checked for each interface: asking it for FUnknown gives the same pointer as
    // asking the component, and its release lowers the one common count. The identity and base
    // references go first, otherwise the count after obj->release() would be two too high.
    FUnknown* obj = nullptr;
    ASSERT_EQ(c->queryInterface(id, reinterpret_cast<void**>(&obj)), kResultOk);
    ASSERT_NE(obj, nullptr);
    FUnknown* identity = nullptr;
    obj->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&identity));
    FUnknown* base = nullptr;
    c->queryInterface(FUnknown::iid, reinterpret_cast<void**>(&base));
    EXPECT_EQ(identity, base);
    identity->release();
    base->release();
    EXPECT_EQ(obj->release(), refs - 1);
  }
  const FUIDBytes unknown = MakeUID(0x01234567, 0x89ABCDEF, 0x01234567, 0x89ABCDEF);
  // A non-null start value shows that a refused query clears the caller's pointer rather than
  // leaving it alone. It is set again before the second query for the same reason.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(c->queryInterface(unknown, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);
  none = reinterpret_cast<void*>(1);
  EXPECT_EQ(c->queryInterface(IPlugView::iid, &none), kNoInterface);
  EXPECT_EQ(none, nullptr);
}

// One expected row of the parameter list. Row i is compared with getParameterInfo(i), so the order
// of the rows is checked as well as their contents.
struct ParamCase
{
  ParamID id;
  const char* title;
  const char* units;
  int32 stepCount;
  // Written as (default - minimum) / (maximum - minimum). Room Height runs from 1 to 50 and starts
  // at 4, which gives 3 / 49.
  double defaultNormalized;
  int32 flags;
};

TEST_F(ModuleTest, ListsPresetBypassAndElevenParameters)
{
  auto instance = MakeInitialized();
  // A stepCount of n means n + 1 positions. Room Type has 3 steps for its four types, at 0, 1/3,
  // 2/3 and 1. Preset has 14 steps but only 14 programs, 0 to 13, so its top position at 1.0 names
  // none of them.
  const ParamCase cases[] = {
      {kPreset, "Preset", "", 14, 0.0, 0x8000},
      {kBypass, "Bypass", "", 1, 0.0, 0x10009},
      {0, "Room Height", "m", 0, 3.0 / 49.0, 1},
      {1, "Room Width", "m", 0, 3.0 / 149.0, 1},
      {2, "Room Length", "m", 0, 3.0 / 199.0, 1},
      {3, "High Absorption", "%", 0, 0.2, 1},
      {4, "Low Absorption", "%", 0, 0.2, 1},
      {5, "Damping", "%", 0, 19.0 / 99.0, 1},
      {6, "Diffusion", "%", 0, 49.0 / 99.0, 1},
      {7, "Room Type", "", 3, 0.0, 9},
      {8, "Stereo Width", "%", 0, 0.5, 1},
      {9, "Processing accuracy", "", 0, 3.0 / 9.0, 1},
      {10, "Dry / Wet", "%", 0, 0.5, 1},
  };
  ASSERT_EQ(instance->mController->getParameterCount(), 13);
  for (int32 i = 0; i < 13; ++i)
  {
    const ParamCase& c = cases[i];
    ParameterInfo info;
    ASSERT_EQ(instance->mController->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, c.id) << i;
    EXPECT_EQ(Narrow(info.title), c.title) << i;
    EXPECT_EQ(Narrow(info.units), c.units) << i;
    EXPECT_EQ(info.stepCount, c.stepCount) << i;
    EXPECT_NEAR(info.defaultNormalizedValue, c.defaultNormalized, 1e-12) << i;
    EXPECT_EQ(info.flags, c.flags) << i;
    EXPECT_EQ(info.unitId, 0) << i;
  }
  // The indices end at 12, so 13 must be refused rather than answered with some default entry.
  ParameterInfo info;
  EXPECT_EQ(instance->mController->getParameterInfo(13, info), kResultFalse);

  BusInfo bus;
  ASSERT_EQ(instance->mComponent->getBusCount(kAudio, kInput), 1);
  ASSERT_EQ(instance->mComponent->getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(instance->mComponent->getBusCount(kEvent, kInput), 0);
  ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
  EXPECT_EQ(Narrow(bus.name), "Main Input");
  EXPECT_EQ(bus.channelCount, 2);
  ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
  EXPECT_EQ(Narrow(bus.name), "Output");

  UnitInfo unit;
  EXPECT_EQ(instance->mUnits->getUnitCount(), 1);
  ASSERT_EQ(instance->mUnits->getUnitInfo(0, unit), kResultOk);
  EXPECT_EQ(Narrow(unit.name), "Root Unit");
  EXPECT_EQ(instance->mUnits->getUnitInfo(1, unit), kResultFalse);
  // The count of lists is 0, yet list 0 still describes itself and its 14 programs. Both answers
  // are pinned, so a change to either one shows here.
  EXPECT_EQ(instance->mUnits->getProgramListCount(), 0);
  ProgramListInfo list;
  ASSERT_EQ(instance->mUnits->getProgramListInfo(0, list), kResultOk);
  EXPECT_EQ(Narrow(list.name), "Factory Presets");
  EXPECT_EQ(list.programCount, 14);
  String128 name;
  ASSERT_EQ(instance->mUnits->getProgramName(static_cast<ProgramListID>(kPreset), 13, name), kResultOk);
  EXPECT_EQ(Narrow(name), "Some Air");
  // Index 14 is one past the last program: the call succeeds with an empty name. Only an unknown
  // list id, as in the last check, is refused.
  ASSERT_EQ(instance->mUnits->getProgramName(static_cast<ProgramListID>(kPreset), 14, name), kResultOk);
  EXPECT_EQ(Narrow(name), "");
  EXPECT_EQ(instance->mUnits->getProgramName(1, 0, name), kResultFalse);
}

TEST_F(ModuleTest, DisplayTextsAndConversions)
{
  auto instance = MakeInitialized();
  IEditController* ctl = instance->mController;
  // One conversion to try. The text is compared only when the expected result is kResultOk; for a
  // refused value only the result counts.
  struct TextCase
  {
    ParamID id;
    double normalized;
    tresult result;
    const char* text;
  };
  // Room Height 0.745 is 1 + 0.745 * 49 = 37.505 and shows as 38, while 1.5 and -3.0 are limited
  // to the ends, 50 and 1. Room Type 0.5 lies between Mid at 1/3 and Large at 2/3 and reads as
  // Mid. Bypass, preset, an unknown id and NaN have no text.
  const TextCase texts[] = {
      {0, 0.0, kResultOk, "1"},          {0, 1.0, kResultOk, "50"},      {0, 1.5, kResultOk, "50"},      {0, 0.745, kResultOk, "38"},
      {0, -3.0, kResultOk, "1"},         {7, 0.5, kResultOk, "Mid"},      {7, 1.0, kResultOk, "Custom"},
      {10, 0.5, kResultOk, "50"},        {9, 0.5, kResultOk, "6"},        {kBypass, 1.0, kResultFalse, ""},
      {kPreset, 0.5, kResultFalse, ""},  {11, 0.5, kResultFalse, ""},     {0, NAN, kResultFalse, ""},
  };
  // Each text is that of the value the host's normalized value would store:
  // accuracy 5.5 is stored as 6.
  for (const TextCase& c : texts)
  {
    String128 text{};
    EXPECT_EQ(ctl->getParamStringByValue(c.id, c.normalized, text), c.result) << c.id << " " << c.normalized;
    if (c.result == kResultOk)
    {
      EXPECT_EQ(Narrow(text), c.text) << c.id << " " << c.normalized;
    }
  }

  // The middle of 1 to 50 is 1 + 0.5 * 49 = 25.5, checked in both directions. The preset has no
  // plain range: its 7.0 comes back as it went in, neither scaled nor limited.
  EXPECT_DOUBLE_EQ(ctl->plainParamToNormalized(0, 25.5), 0.5);
  EXPECT_DOUBLE_EQ(ctl->plainParamToNormalized(kPreset, 7.0), 7.0);
  // Any double a host hands over gives a normalized value.
  for (double plain : {NAN, INFINITY, -INFINITY})
  {
    EXPECT_TRUE(std::isfinite(ctl->plainParamToNormalized(0, plain))) << plain;
  }
  EXPECT_DOUBLE_EQ(ctl->normalizedParamToPlain(0, 0.5), 25.5);
  // Starts outside 0..1, so a call that reports success without writing the value fails the check.
  // Mid is the second of four types and therefore sits at 1/3.
  ParamValue fromText = -1;
  String128 mid = u"Mid";
  ASSERT_EQ(ctl->getParamValueByString(7, mid, fromText), kResultOk);
  EXPECT_DOUBLE_EQ(fromText, 1.0 / 3.0);

  // Values from the host are limited to 0..1; a value that is no number is ignored.
  EXPECT_EQ(ctl->setParamNormalized(3, 2.0), kResultOk);
  EXPECT_DOUBLE_EQ(ctl->getParamNormalized(3), 1.0);
  EXPECT_EQ(ctl->setParamNormalized(3, -1.0), kResultOk);
  EXPECT_DOUBLE_EQ(ctl->getParamNormalized(3), 0.0);
  EXPECT_EQ(ctl->setParamNormalized(3, NAN), kResultOk);
  EXPECT_DOUBLE_EQ(ctl->getParamNormalized(3), 0.0);
  // The controller call cannot switch bypass; it changes through a parameter queue in a block or
  // through setState. The getter still answers for both special ids.
  EXPECT_EQ(ctl->setParamNormalized(kBypass, 1.0), kResultFalse);
  EXPECT_DOUBLE_EQ(ctl->getParamNormalized(kBypass), 0.0);
  EXPECT_DOUBLE_EQ(ctl->getParamNormalized(kPreset), 0.0);
}

// Defaults after the initial load of "Default": the Small room rebuilt from
// height 4, then bypass off.
const std::vector<unsigned char> kInitialState = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x40, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0x3D, 0x12, 0x40, 0x3D, 0x0A, 0xD7,
    0xA3, 0x70, 0x3D, 0x16, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x34, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x59, 0x40, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x10, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x40, 0x00, 0x00, 0x00, 0x00};

// Builds the bytes getState writes: the values as 8-byte doubles in parameter order, then bypass
// as a 4-byte integer, all in the machine's own byte order. Eleven values give 92 bytes with
// bypass at offset 88.
std::vector<unsigned char> StateOf(std::vector<double> values, int32_t bypass)
{
  std::vector<unsigned char> bytes(values.size() * 8 + 4);
  std::memcpy(bytes.data(), values.data(), values.size() * 8);
  std::memcpy(bytes.data() + values.size() * 8, &bypass, 4);
  return bytes;
}

TEST_F(ModuleTest, StateAfterInitialisationIsTheDefaultRoom)
{
  auto instance = MakeInitialized();
  EXPECT_EQ(instance->State(), kInitialState);
}

TEST_F(ModuleTest, SetStateTakesOnlyWholeParameterBlocks)
{
  // A Custom room with bypass on, so that every field differs from the defaults.
  const std::vector<unsigned char> full =
      StateOf({13.0, 3.0, 16.0, 20.0, 73.0, 11.0, 1.0, 3.0, 20.0, 10.0, 45.0}, 1);
  // The eleven parameters take bytes 0 to 87 and the bypass word the last four. The expected
  // states are put together from these pieces.
  std::vector<unsigned char> restoredParams(full.begin(), full.begin() + 88);
  std::vector<unsigned char> bypassOff(kInitialState.end() - 4, kInitialState.end());
  std::vector<unsigned char> bypassOn(full.end() - 4, full.end());
  auto concat = [](std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // One stream length and what must become of it. When shortReadSucceeds is set, the stream
  // answers kResultOk even to a read that finds too few bytes, so the plug-in has to go by the
  // number of bytes it got. The after field is the complete state, which shows that a refused
  // stream left no half-restored parameters.
  struct Case
  {
    std::size_t size;
    bool shortReadSucceeds;
    tresult result;
    std::vector<unsigned char> after;
  };
  std::vector<unsigned char> longer = full;
  // Eight extra bytes behind a complete record. The 100-byte case must restore the same state as
  // the 92-byte one, so trailing data is ignored.
  longer.resize(100, 0xEE);
  // The 88-byte length is the one short record that can be taken: all parameters are there and the
  // bypass word is wholly absent, which leaves bypass off. It counts only if the stream answers
  // kResultOk to that empty read.
  const Case cases[] = {
      {0, false, kResultFalse, kInitialState},
      {10, false, kResultFalse, kInitialState},
      // A stream that fails in the bypass word changes nothing at all.
      {88, false, kResultFalse, kInitialState},
      {88, true, kResultOk, concat(restoredParams, bypassOff)},
      // A stream may answer kResultOk to a read at its end: a record cut
      // inside the bypass word is no record, whatever the answer.
      {89, true, kResultFalse, kInitialState},
      {90, true, kResultFalse, kInitialState},
      {91, true, kResultFalse, kInitialState},
      {91, false, kResultFalse, kInitialState},
      {92, false, kResultOk, full},
      {100, false, kResultOk, full},
  };
  for (const Case& c : cases)
  {
    // A new instance for each case, since the refused cases compare with the initial state and
    // would fail on what an accepted case had restored.
    auto instance = MakeInitialized();
    std::vector<unsigned char> source = c.size <= full.size() ? full : longer;
    MemoryStream stream(std::vector<unsigned char>(source.begin(), source.begin() + static_cast<long>(c.size)));
    stream.setShortReadResult(c.shortReadSucceeds ? kResultOk : kResultFalse);
    EXPECT_EQ(instance->mComponent->setState(&stream), c.result) << c.size;
    EXPECT_EQ(instance->State(), c.after) << c.size;
    // The stream lives on the stack, so the component must have given back any reference it took
    // during setState.
    EXPECT_EQ(stream.refCount(), 1u);
  }
}

TEST_F(ModuleTest, SecondInitialisationIsRefusedAndChangesNothing)
{
  // Differs from the initial state in its parameters and its bypass, so a second initialize that
  // loaded preset 0 again would show in the state.
  const std::vector<unsigned char> custom =
      StateOf({13.0, 3.0, 16.0, 20.0, 73.0, 11.0, 1.0, 3.0, 20.0, 10.0, 45.0}, 1);
  HostApplication first("First Host"), second("Second Host");
  struct Case
  {
    FUnknown* first;
    FUnknown* second;
  };
  // The four combinations of null and a real host, because a refusal must not depend on which
  // context the first or second call brought.
  const Case cases[] = {{nullptr, nullptr}, {&first, &second}, {nullptr, &second}, {&first, nullptr}};
  for (const Case& c : cases)
  {
    SCOPED_TRACE(std::string(c.first ? "host" : "null") + " then " + (c.second ? "host" : "null"));
    // Made by hand rather than by MakeInitialized, which would already have initialised it with
    // the instance's own host.
    Instance instance(mModule.Factory());
    ASSERT_TRUE(instance.Valid());
    ASSERT_EQ(instance.mComponent->initialize(c.first), kResultOk);
    // Initialize() normally sets this flag. Without it the destructor would skip terminate(). It
    // stays true through the terminate and new initialize below, as the component ends the round
    // initialised again.
    instance.mInitialized = true;
    MemoryStream stream(custom);
    ASSERT_EQ(instance.mComponent->setState(&stream), kResultOk);

    // Neither buses nor host parameters come twice, and preset 0 is not loaded.
    EXPECT_EQ(instance.mComponent->initialize(c.second), kResultFalse);
    EXPECT_EQ(instance.mComponent->getBusCount(kAudio, kInput), 1);
    EXPECT_EQ(instance.mComponent->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(instance.mController->getParameterCount(), 13);
    EXPECT_EQ(instance.State(), custom);

    // After terminate the host may initialise again.
    ASSERT_EQ(instance.mComponent->terminate(), kResultOk);
    EXPECT_EQ(instance.mComponent->initialize(c.second), kResultOk);
    EXPECT_EQ(instance.mComponent->getBusCount(kAudio, kOutput), 1);
    EXPECT_EQ(instance.mController->getParameterCount(), 13);
  }
}

TEST_F(ModuleTest, GetStateReportsAFailedWrite)
{
  auto instance = MakeInitialized();
  MemoryStream stream;
  // With no room at all the first write already fails, and both the component's and the
  // controller's getState must pass that failure on.
  stream.setSizeLimit(0);
  EXPECT_EQ(instance->mComponent->getState(&stream), kResultFalse);
  EXPECT_EQ(instance->mController->getState(&stream), kResultFalse);
}

TEST_F(ModuleTest, LastPointOfAQueueWinsForTheWholeBlock)
{
  auto instance = MakeInitialized();
  ASSERT_EQ(instance->Setup(kSample64), kResultOk);
  // Dry / Wet ends at 0, so the whole block is the dry input.
  ParameterChanges changes;
  // AddQueue puts 1.0 at frame 0 and 0.0 at frame 8. If the points were followed in time, the
  // first 8 frames would carry reverb and differ from the input.
  AddQueue(changes, 10, {1.0, 0.0});
  AddQueue(changes, 3, {0.2, 0.9});
  auto in = Sine<double>(kMaxBlock);
  auto out = instance->Run(in, &changes);
  // An exact comparison: at a mix of 0 the dry signal must pass through bit for bit, not merely
  // closely.
  EXPECT_EQ(out, in);
  EXPECT_DOUBLE_EQ(instance->mController->getParamNormalized(3), 0.9);
}

TEST_F(ModuleTest, BypassSwitchesAboveOneHalf)
{
  // The two values sit on either side of the threshold: 0.5 itself still leaves bypass off, 0.51
  // switches it on. The controller then reports a clean 0 or 1, not the value that was sent.
  for (double value : {0.5, 0.51})
  {
    auto instance = MakeInitialized();
    ASSERT_EQ(instance->Setup(kSample32), kResultOk);
    ParameterChanges changes;
    AddQueue(changes, kBypass, {value});
    auto in = Sine<float>(kMaxBlock);
    auto out = instance->Run(in, &changes);
    bool bypassed = value > 0.5;
    EXPECT_EQ(out == in, bypassed) << value;
    EXPECT_DOUBLE_EQ(instance->mController->getParamNormalized(kBypass), bypassed ? 1.0 : 0.0);
    // The set-up keeps a bypass the host switched on.
    ASSERT_EQ(instance->Setup(kSample32), kResultOk);
    // Offset 88 is the start of the bypass word, just behind the eleven 8-byte parameters. On a
    // little-endian machine its first byte holds the 0 or 1.
    EXPECT_EQ(instance->State().at(88), bypassed ? 1 : 0);
  }
}

TEST_F(ModuleTest, ProgramChangeLoadsPresetKOfFourteen)
{
  // The Dry / Wet percentage each preset sets, used as its fingerprint. Some values occur twice,
  // such as 33 and 41, but no two neighbours are equal, so a preset that failed to load still
  // shows.
  const double mixes[14] = {50, 48, 65, 21, 30, 33, 37, 41, 45, 35, 33, 41, 39, 35};
  auto instance = MakeInitialized();
  ASSERT_EQ(instance->Setup(kSample64), kResultOk);
  for (int k = 0; k < 14; ++k)
  {
    ParameterChanges changes;
    // With 14 steps, preset k sits at k / 14: 0 picks the first and 13 / 14, about 0.929, the
    // last. The change takes effect when the block runs, so 8 frames are enough.
    AddQueue(changes, kPreset, {k / 14.0});
    instance->Run(Sine<double>(8), &changes);
    EXPECT_DOUBLE_EQ(instance->mController->getParamNormalized(10) * 100.0, mixes[k]) << k;
  }
  // A mix no preset has, so that loading any preset would show.
  ParameterChanges dry;
  AddQueue(dry, 10, {0.0});
  instance->Run(Sine<double>(8), &dry);
  std::vector<unsigned char> before = instance->State();
  for (double value : {1.0, 7.0, std::nan("")})
  {
    ParameterChanges changes;
    AddQueue(changes, kPreset, {value});
    instance->Run(Sine<double>(8), &changes);
    // 1.0 names no preset; 7 is limited to 1.0; NaN is ignored.
    EXPECT_EQ(instance->State(), before) << value;
  }
}

TEST_F(ModuleTest, HostHearsOfValuesTheBlockChangedItself)
{
  // The default room is Small at height 4: 4 x 4.56 x 5.56. Large makes it
  // 4 x 6.4 x 9.32; "Dark Cathedral" is preset 1.
  const std::map<ParamID, double> large = {{1, 5.4 / 149.0}, {2, 8.32 / 199.0}};
  // The sent queues are a vector because their order matters: in one case the width goes in before
  // the room type that overwrites it. The reported map is the complete set expected, so an empty
  // one means the plug-in must stay silent.
  struct Case
  {
    const char* name;
    std::vector<std::pair<ParamID, double>> sent;
    std::map<ParamID, double> reported;
  };
  // Reported values are normalized from the stored ones: Large is 6.4 wide in a range of 1 to 150,
  // so (6.4 - 1) / 149. Height stays at 4 and is not reported. The program change leaves out
  // parameter 8 and the preset itself, so neither may appear.
  const Case cases[] = {
      {"width automation waits for a rebuild", {{1, 3.0 / 149.0}}, {}},
      {"Large rebuilds the room", {{7, 2.0 / 3.0}}, large},
      {"Large overwrites the width just sent", {{1, 3.0 / 149.0}, {7, 2.0 / 3.0}}, large},
      {"Custom keeps the room", {{7, 1.0}}, {}},
      {"the host's own values, snapped, are its own", {{0, 0.5}, {3, 0.371}}, {}},
      {"a program change",
       {{kPreset, 1.0 / 14.0}},
       {{0, 16.0 / 49.0},
        {1, 20.76 / 149.0},
        {2, 25.18 / 199.0},
        {3, 0.93},
        {4, 0.24},
        {5, 7.0 / 99.0},
        {6, 1.0},
        {7, 1.0},
        {9, 0.0},
        {10, 0.48}}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto instance = MakeInitialized();
    ASSERT_EQ(instance->Setup(kSample64), kResultOk);
    ParameterChanges in, out;
    for (const auto& [id, value] : c.sent)
      AddQueue(in, id, {value});
    // The instance keeps only a raw pointer to out, so no block may run on it once out is gone.
    // Both end with this round of the loop.
    instance->mOutputChanges = &out;
    instance->Run(Sine<double>(8), &in);
    const std::map<ParamID, double> reported = Reported(out);
    // Equal sizes together with the lookup of every expected id make the two sets the same, so an
    // extra report fails as surely as a missing one.
    ASSERT_EQ(reported.size(), c.reported.size());
    for (const auto& [id, value] : c.reported)
    {
      ASSERT_EQ(reported.count(id), 1u) << id;
      EXPECT_NEAR(reported.at(id), value, 1e-12) << id;
      // What the host is told is what the controller answers.
      EXPECT_DOUBLE_EQ(instance->mController->getParamNormalized(id), reported.at(id)) << id;
    }
  }
}

TEST_F(ModuleTest, SingleAndDoublePrecisionBlocksAgree)
{
  auto a = MakeInitialized();
  auto b = MakeInitialized();
  ASSERT_EQ(a->Setup(kSample32), kResultOk);
  ASSERT_EQ(b->Setup(kSample64), kResultOk);
  auto out32 = a->Run(Impulse<float>(kMaxBlock));
  auto out64 = b->Run(Impulse<double>(kMaxBlock));
  // The energy guards the comparison: two silent outputs would agree perfectly, so the reverb must
  // also have produced something.
  double energy = 0;
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < kMaxBlock; ++i)
    {
      EXPECT_NEAR(out32[c][i], out64[c][i], 1e-6);
      energy += out64[c][i] * out64[c][i];
    }
  EXPECT_GT(energy, 0.1);
}

TEST_F(ModuleTest, MonoArrangementGivesMonoBuses)
{
  auto instance = MakeInitialized();
  SpeakerArrangement mono = SpeakerArr::kMono, stereo = SpeakerArr::kStereo;
  // Two input buses, each mono. It is the number of buses that is refused here, while the line
  // before is refused for differing input and output layouts.
  SpeakerArrangement twoMono[] = {mono, mono};
  // A refused arrangement leaves the buses as they were.
  EXPECT_EQ(instance->mProcessor->setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(instance->mProcessor->setBusArrangements(twoMono, 2, &mono, 1), kResultFalse);
  for (BusDirection dir : {kInput, kOutput})
  {
    BusInfo before;
    ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, dir, 0, before), kResultOk);
    EXPECT_EQ(before.channelCount, 2) << dir;
  }
  // Accepted because the component has not been made active yet: MakeInitialized activates the
  // buses but not the component, which happens only in Setup.
  ASSERT_EQ(instance->mProcessor->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  BusInfo bus;
  ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 1);
  EXPECT_EQ(Narrow(bus.name), "Input");
  ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, kOutput, 0, bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 1);
  // Initialize activated the stereo buses. The mono buses that took their place are activated
  // before Setup makes the component active.
  instance->ActivateBuses();
  ASSERT_EQ(instance->Setup(kSample64), kResultOk);
  auto out = instance->Run(Impulse<double>(kMaxBlock, 1), nullptr, 1);
  double energy = 0;
  for (double y : out[0])
  {
    ASSERT_TRUE(std::isfinite(y));
    energy += y * y;
  }
  EXPECT_GT(energy, 0.1);
  // An active component may be in a block that reads its buses: they stay.
  EXPECT_EQ(instance->mProcessor->setBusArrangements(&stereo, 1, &stereo, 1), kResultFalse);
  ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 1);
  // Setup left the component active. The same stereo request that was just refused succeeds once
  // it is inactive.
  ASSERT_EQ(instance->mComponent->setActive(0), kResultOk);
  ASSERT_EQ(instance->mProcessor->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
  ASSERT_EQ(instance->mComponent->getBusInfo(kAudio, kInput, 0, bus), kResultOk);
  EXPECT_EQ(bus.channelCount, 2);
}

TEST_F(ModuleTest, BlockLongerThanTheMaximumRunsInSlices)
{
  auto whole = MakeInitialized();
  auto sliced = MakeInitialized();
  ASSERT_EQ(whole->Setup(kSample32), kResultOk);
  ASSERT_EQ(sliced->Setup(kSample32), kResultOk);
  // 10 * 64 + 17 = 657 frames: ten full slices and a short one, so the remainder is tested too.
  // Both instances were set up for blocks of at most 64.
  const int frames = 10 * kMaxBlock + 17;
  auto in = Sine<float>(frames);
  auto out = whole->Run(in);
  for (int offset = 0; offset < frames; offset += kMaxBlock)
  {
    int n = std::min(kMaxBlock, frames - offset);
    std::vector<std::vector<float>> part(2);
    for (int c = 0; c < 2; ++c)
      part[c].assign(in[c].begin() + offset, in[c].begin() + offset + n);
    // The reverb carries its state from one part to the next, so the parts must run in order on
    // the same instance. The samples are compared exactly, which holds only if the long block is
    // cut at the same places.
    auto y = sliced->Run(part);
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < n; ++i)
        ASSERT_EQ(out[c][offset + i], y[c][i]) << c << " " << offset + i;
  }
}

TEST_F(ModuleTest, ProcessBeforeSetupWritesSilence)
{
  auto instance = MakeInitialized();
  // Run fills the output with 1e30 beforehand, so zeros prove the plug-in wrote them. It also
  // expects kResultOk, so a block before any set-up is silenced but not refused.
  auto out64 = instance->Run(Sine<double>(32));
  auto out32 = instance->Run(Sine<float>(32));
  for (int c = 0; c < 2; ++c)
  {
    EXPECT_EQ(out64[c], std::vector<double>(32, 0.0));
    EXPECT_EQ(out32[c], std::vector<float>(32, 0.0f));
  }
}

TEST_F(ModuleTest, BlockOfAnotherSampleSizeIsSilencedAndRefused)
{
  // Read as the set-up's size, a 64-bit set-up would run past 32-bit buffers.
  auto check = [this](int32 setupSize, auto sample) {
    using T = decltype(sample);
    auto instance = MakeInitialized();
    ASSERT_EQ(instance->Setup(setupSize), kResultOk);
    // Passing a result pointer to Run stops it from expecting kResultOk, since a refusal is what
    // is wanted here. The buffers must be zeroed all the same, as a host may play them whatever
    // the answer.
    tresult r = kResultOk;
    auto out = instance->Run(Sine<T>(kMaxBlock), nullptr, 2, T(1e30), &r);
    EXPECT_EQ(r, kInvalidArgument) << setupSize;
    EXPECT_EQ(out, std::vector<std::vector<T>>(2, std::vector<T>(kMaxBlock, T(0)))) << setupSize;
  };
  // The second argument lends only its type: float blocks against a 64-bit set-up, then double
  // blocks against a 32-bit one.
  check(kSample64, 0.0f);
  check(kSample32, 0.0);
}

TEST_F(ModuleTest, MissingInputReadsSilence)
{
  auto instance = MakeInitialized();
  ASSERT_EQ(instance->Setup(kSample32), kResultOk);
  ParameterChanges dry;
  AddQueue(dry, 10, {0.0});
  // This block brings the mix to 0 for the ones that follow. From then on the output is the input
  // alone, so reverb left from the sine cannot be mistaken for input that was read.
  instance->Run(Sine<float>(kMaxBlock), &dry);
  // Null channel pointers, then no input bus at all: silence in, silence out.
  std::vector<float> outL(kMaxBlock, 1e30f), outR(kMaxBlock, 1e30f);
  float* outPtrs[] = {outL.data(), outR.data()};
  float* nullPtrs[] = {nullptr, nullptr};
  AudioBusBuffers inBus{}, outBus{};
  inBus.numChannels = 2;
  inBus.channelBuffers32 = nullPtrs;
  outBus.numChannels = 2;
  outBus.channelBuffers32 = outPtrs;
  // Built by hand because Run always supplies an input bus with real channel pointers. The same
  // struct serves both blocks, and only its inputs change in between.
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = kMaxBlock;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  ASSERT_EQ(instance->mProcessor->process(data), kResultOk);
  EXPECT_EQ(outL, std::vector<float>(kMaxBlock, 0.0f));
  EXPECT_EQ(outR, std::vector<float>(kMaxBlock, 0.0f));
  data.numInputs = 0;
  data.inputs = nullptr;
  // Filled again so that the zeros of the previous block cannot pass for those of this one.
  std::fill(outL.begin(), outL.end(), 1e30f);
  ASSERT_EQ(instance->mProcessor->process(data), kResultOk);
  EXPECT_EQ(outL, std::vector<float>(kMaxBlock, 0.0f));
}

TEST_F(ModuleTest, NewSampleRateRetunesTheRoom)
{
  auto moved = MakeInitialized();
  auto fresh = MakeInitialized();
  // One instance reaches 96 kHz by way of 44.1 kHz, the other goes there directly. Anything still
  // tuned to the first rate would set them apart.
  ASSERT_EQ(moved->Setup(kSample64, 44100.0), kResultOk);
  uint32 tail44 = moved->mProcessor->getTailSamples();
  ASSERT_EQ(moved->Setup(kSample64, 96000.0), kResultOk);
  ASSERT_EQ(fresh->Setup(kSample64, 96000.0), kResultOk);
  uint32 tail96 = moved->mProcessor->getTailSamples();
  EXPECT_EQ(tail96, fresh->mProcessor->getTailSamples());
  // The tail is counted in samples, so for the same length in seconds it grows with the rate, here
  // by about 2.177. The tolerance leaves room for rounding in the line lengths.
  EXPECT_NEAR(static_cast<double>(tail96) / tail44, 96000.0 / 44100.0, 0.01);
  // Both rooms now sound alike.
  auto a = moved->Run(Impulse<double>(8 * kMaxBlock));
  auto b = fresh->Run(Impulse<double>(8 * kMaxBlock));
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < 8 * kMaxBlock; ++i)
      ASSERT_NEAR(a[c][i], b[c][i], 1e-12) << c << " " << i;
}

TEST_F(ModuleTest, SetupRefusesUnusableArguments)
{
  auto instance = MakeInitialized();
  ASSERT_EQ(instance->Setup(kSample32, 48000.0), kResultOk);
  // An active component refuses any set-up, so without this step the cases below would be refused
  // for the wrong reason.
  ASSERT_EQ(instance->mComponent->setActive(0), kResultOk);
  uint32 tail = instance->mProcessor->getTailSamples();
  struct Case
  {
    int32 sampleSize;
    double rate;
    int32 maxBlock;
  };
  // Above 768 kHz or 2^20 frames the lines and scratch would not fit in memory.
  const Case cases[] = {{2, 44100.0, 64},          {kSample32, 0.0, 64},         {kSample32, -44100.0, 64},
                        {kSample32, NAN, 64},      {kSample32, INFINITY, 64},    {kSample64, 44100.0, 0},
                        {kSample64, 44100.0, -5},  {kSample64, 768001.0, 64},    {kSample32, 40e6, 64},
                        {kSample64, 2147483648.0, 64}, {kSample64, 44100.0, (1 << 20) + 1},
                        {kSample32, 44100.0, 0x7FFFFFFF}};
  for (const Case& c : cases)
  {
    ProcessSetup setup{kRealtime, c.sampleSize, c.maxBlock, c.rate};
    EXPECT_EQ(instance->mProcessor->setupProcessing(setup), kResultFalse) << c.sampleSize << " " << c.rate;
  }
  // The tail of the accepted 48 kHz set-up is unchanged, so the refused ones did not retune the
  // room before giving up.
  EXPECT_EQ(instance->mProcessor->getTailSamples(), tail);
  EXPECT_EQ(instance->mProcessor->canProcessSampleSize(1), kResultOk);
  EXPECT_EQ(instance->mProcessor->canProcessSampleSize(-1), kResultFalse);
}

// An active component may be inside a block that writes the scratch
// buffers and reads the set-up: a new set-up waits until it is inactive.
TEST_F(ModuleTest, SetupWhileActiveIsRefusedAndChangesNothing)
{
  auto instance = MakeInitialized();
  // The reference gets the same set-up but not the refused request, so its output is what the
  // other instance must still produce.
  auto reference = MakeInitialized();
  ASSERT_EQ(instance->Setup(kSample64, 44100.0), kResultOk);
  ASSERT_EQ(reference->Setup(kSample64, 44100.0), kResultOk);
  const uint32 tail = instance->mProcessor->getTailSamples();
  // Differs from the current set-up in mode, sample size, block length and rate, so a partial
  // change of any kind has something to alter.
  ProcessSetup other{kOffline, kSample32, 4 * kMaxBlock, 96000.0};
  EXPECT_EQ(instance->mProcessor->setupProcessing(other), kResultFalse);
  EXPECT_EQ(instance->mProcessor->getTailSamples(), tail);
  // Still 64-bit blocks at the old rate, in the old slices.
  EXPECT_EQ(instance->Run(Impulse<double>(4 * kMaxBlock)), reference->Run(Impulse<double>(4 * kMaxBlock)));

  ASSERT_EQ(instance->mComponent->setActive(0), kResultOk);
  EXPECT_EQ(instance->mProcessor->setupProcessing(other), kResultOk);
  // The very request that was refused is now taken, and the changed tail shows that the new rate
  // reached the room.
  EXPECT_NE(instance->mProcessor->getTailSamples(), tail);
}

// A 32-bit block names an input channel on the console when it attaches it
// anew, not in every block: a host's standard output may be a pipe that
// nobody drains.
TEST_F(ModuleTest, FloatBlocksPrintOnlyWhenAChannelIsAttachedAnew)
{
  auto instance = MakeInitialized();
  ASSERT_EQ(instance->Setup(kSample32), kResultOk);
  // The text expected from all 20 blocks of a case together, so a line printed in each block would
  // appear 20 times over.
  struct Case
  {
    int inputs;
    const char* printed;
  };
  // The cases run in order on one instance and build on each other. Dropping to one input prints
  // nothing, and going back to two names only channel 1, because channel 0 stayed attached
  // throughout.
  const Case cases[] = {
      {2, "attaching channel 0 ...done\nattaching channel 1 ...done\n"},
      {2, ""},
      {1, ""},
      {1, ""},
      {2, "attaching channel 1 ...done\n"},
  };
  for (const Case& c : cases)
  {
    // Empties the buffer first, so that text printed earlier does not end up in the capture. The
    // flush after the blocks brings their own text into it before it is read.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    for (int b = 0; b < 20; ++b)
      instance->Run(Sine<float>(kMaxBlock, c.inputs));
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.inputs;
  }
}

} // namespace
