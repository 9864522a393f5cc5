/*
 * Checks how the class factory registers classes, describes them in three record forms and creates
 * instances, with the result codes and reference counts a host relies on. The fixture registers
 * one class before each test and drops the factory's last reference afterwards. The small create
 * functions stand for success, a null result and an exception, and Counted::alive shows whether a
 * created object was left behind.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/helpers/PluginFactory.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace {

// A created object that counts how many of its kind are alive.
struct Counted final : FUnknown
{
  // Shared by all tests in the process, so each test has to bring it back to 0 for the next.
  static inline int alive = 0;
  RefCount refs;
  Counted() { ++alive; }
  ~Counted() { --alive; }
  tresult VST3_CALL queryInterface(const TUID iid, void** obj) override
  {
    // Only FUnknown is offered, so a request for IAudioProcessor fails on an object that was in
    // fact created.
    const std::pair<const int8*, void*> table[] = {{FUnknown::iid, static_cast<FUnknown*>(this)}};
    return QueryFromTable(this, iid, obj, table);
  }
  uint32 VST3_CALL addRef() override { return refs.Add(); }
  uint32 VST3_CALL release() override
  {
    // The count is kept in a local because refs is gone once the object deletes itself.
    uint32 n = refs.Release();
    if (!n)
      delete this;
    return n;
  }
};

FUnknown* MakeCounted(void*) { return new Counted; }
FUnknown* MakeNothing(void*) { return nullptr; }
// An exception must not cross the binary interface to the host; the factory is expected to turn it
// into a result code.
FUnknown* MakeThrow(void*) { throw std::runtime_error("no"); }

const FUID kIdA(0xF2AEE70D, 0x00DE4F4E, 0x546B7672, 0x546B6876);
const FUID kIdB(1, 2, 3, 4);
const FUID kIdC(5, 6, 7, 8);

struct FactoryTest : ::testing::Test
{
  CPluginFactory* factory = nullptr;
  void SetUp() override
  {
    // Zeroing first leaves every text terminated, including those not filled in.
    PFactoryInfo info{};
    std::strcpy(info.vendor, "Tarvik");
    std::strcpy(info.url, "https://tarvik.example");
    std::strcpy(info.email, "info@tarvik.example");
    info.flags = PFactoryInfo::kUnicode;
    factory = new CPluginFactory(info);

    // This record is a local, so the factory must keep its own copy for the tests to read later.
    // The vendor stays empty, which lets a test show that the factory's own vendor is not put in
    // its place.
    PClassInfo2 c{};
    kIdA.ToTUID(c.cid);
    c.cardinality = PClassInfo::kManyInstances;
    std::strcpy(c.category, kVstAudioEffectClass);
    std::strcpy(c.name, "TarvikHalvane");
    c.classFlags = kSimpleModeSupported;
    std::strcpy(c.subCategories, "Fx|Reverb");
    std::strcpy(c.version, "1.1.4");
    std::strcpy(c.sdkVersion, "VST 3.5.2");
    ASSERT_TRUE(factory->registerClass(&c, MakeCounted));
  }
  // Reaching 0 proves that the test returned every reference it took; one kept or dropped too
  // often would show here.
  void TearDown() override { EXPECT_EQ(factory->release(), 0u); }
};

TEST_F(FactoryTest, DescribesTheClassInAllThreeRecordForms)
{
  PFactoryInfo fi;
  ASSERT_EQ(factory->getFactoryInfo(&fi), kResultOk);
  EXPECT_STREQ(fi.vendor, "Tarvik");
  EXPECT_EQ(fi.flags, PFactoryInfo::kUnicode);
  ASSERT_EQ(factory->countClasses(), 1);

  PClassInfo c1;
  PClassInfo2 c2;
  PClassInfoW cw;
  ASSERT_EQ(factory->getClassInfo(0, &c1), kResultOk);
  ASSERT_EQ(factory->getClassInfo2(0, &c2), kResultOk);
  ASSERT_EQ(factory->getClassInfoUnicode(0, &cw), kResultOk);
  for (const int8* cid : {c1.cid, c2.cid, cw.cid})
    EXPECT_EQ(FUID::FromTUID(cid), kIdA);
  // Written as literals here and for classFlags below, so that a changed constant fails instead of
  // agreeing with itself.
  EXPECT_EQ(c1.cardinality, 0x7FFFFFFF);
  EXPECT_STREQ(c1.category, "Audio Module Class");
  EXPECT_STREQ(c2.name, "TarvikHalvane");
  EXPECT_STREQ(c2.subCategories, "Fx|Reverb");
  EXPECT_STREQ(c2.vendor, "");
  EXPECT_EQ(c2.classFlags, 2u);
  // The class was registered with 8-bit texts; the Unicode record gets them converted, while
  // subCategories stays 8-bit.
  EXPECT_EQ(StrCmp16(cw.name, u"TarvikHalvane"), 0);
  EXPECT_EQ(StrCmp16(cw.version, u"1.1.4"), 0);
  EXPECT_EQ(StrCmp16(cw.sdkVersion, u"VST 3.5.2"), 0);
  EXPECT_STREQ(cw.subCategories, "Fx|Reverb");

  // With one class only index 0 is valid; one past the end and a negative index are both refused.
  EXPECT_EQ(factory->getClassInfo(1, &c1), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo2(-1, &c2), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfoUnicode(1, &cw), kInvalidArgument);
}

TEST_F(FactoryTest, AnswersEveryFactoryInterfaceWithOneObject)
{
  for (const int8* iid : {FUnknown::iid.data, IPluginFactory::iid.data, IPluginFactory2::iid.data,
                          IPluginFactory3::iid.data})
  {
    void* obj = nullptr;
    ASSERT_EQ(factory->queryInterface(iid, &obj), kResultOk);
    // All four interfaces lie on one inheritance line and share an address, so the void pointer
    // may be read as IPluginFactory3 whichever id was asked for.
    EXPECT_EQ(static_cast<FUnknown*>(static_cast<IPluginFactory3*>(obj)), static_cast<FUnknown*>(factory));
    // Gives back the reference queryInterface added; the fixture's own is the 1 that remains.
    EXPECT_EQ(factory->release(), 1u);
  }
  // Starts as a non-null pointer, so the null found afterwards was written by the failed call. The
  // tests below use the same trick.
  void* obj = factory;
  EXPECT_EQ(factory->queryInterface(IComponent::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(FactoryTest, CreatesInstancesAndDropsTheCreationReference)
{
  void* obj = nullptr;
  ASSERT_EQ(factory->createInstance(kIdA.Data(), FUnknown::iid, &obj), kResultOk);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(Counted::alive, 1);
  // The new object has one reference from its creation and gains one for the requested interface.
  // The factory drops the first, so the caller's single release reaches 0.
  EXPECT_EQ(static_cast<FUnknown*>(obj)->release(), 0u);
  EXPECT_EQ(Counted::alive, 0);

  obj = factory;
  EXPECT_EQ(factory->createInstance(kIdA.Data(), IAudioProcessor::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(Counted::alive, 0) << "an instance without the interface is not leaked";
  // Nothing is registered under kIdB here, and an unknown class gives the same code as a missing
  // interface.
  EXPECT_EQ(factory->createInstance(kIdB.Data(), FUnknown::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(FactoryTest, CreateFunctionsThatFailOrThrowGiveNoObject)
{
  PClassInfo c{};
  kIdB.ToTUID(c.cid);
  std::strcpy(c.category, kVstAudioEffectClass);
  ASSERT_TRUE(factory->registerClass(&c, MakeThrow));
  // The same record is reused with only the id changed, which works because registering copies it.
  kIdC.ToTUID(c.cid);
  ASSERT_TRUE(factory->registerClass(&c, MakeNothing));
  void* obj = factory;
  // A throwing create function is reported as kInternalError, one that returns null as
  // kNoInterface.
  EXPECT_EQ(factory->createInstance(kIdB.Data(), FUnknown::iid, &obj), kInternalError);
  EXPECT_EQ(obj, nullptr);
  obj = factory;
  EXPECT_EQ(factory->createInstance(kIdC.Data(), FUnknown::iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(FactoryTest, RefusesATakenIdOrAMissingCreateFunction)
{
  PClassInfo c{};
  kIdA.ToTUID(c.cid);
  EXPECT_FALSE(factory->registerClass(&c, MakeCounted));
  kIdB.ToTUID(c.cid);
  // kIdB is free, so it is the missing function alone that causes the refusal.
  EXPECT_FALSE(factory->registerClass(&c, nullptr));
  // The cast picks one registerClass overload; a bare nullptr would fit several record types.
  EXPECT_FALSE(factory->registerClass(static_cast<const PClassInfo*>(nullptr), MakeCounted));
  EXPECT_EQ(factory->countClasses(), 1);
  EXPECT_TRUE(factory->isClassRegistered(kIdA));
  EXPECT_FALSE(factory->isClassRegistered(kIdB));
}

TEST(PluginFactory, UnterminatedAndUnicodeRecordsAreCutToTheirFields)
{
  PFactoryInfo info;
  // Leaves no terminator in any text, so the factory has to cut at the field size: 64 bytes keep
  // 63 characters, 128 keep 127.
  std::memset(&info, 'v', sizeof(info));
  info.flags = PFactoryInfo::kUnicode;
  auto* factory = new CPluginFactory(info);
  PFactoryInfo out;
  factory->getFactoryInfo(&out);
  EXPECT_EQ(std::string(out.vendor), std::string(63, 'v'));
  EXPECT_EQ(std::string(out.email), std::string(127, 'v'));

  PClassInfoW w{};
  kIdA.ToTUID(w.cid);
  std::strcpy(w.category, kVstAudioEffectClass);
  // 63 units of "é": 126 bytes in UTF-8, more than the 8-bit name field holds.
  for (int i = 0; i < 63; ++i)
    w.name[i] = u'\u00E9';
  StrCopy16(w.version, u"2.0", 64);
  ASSERT_TRUE(factory->registerClass(&w, MakeCounted));
  PClassInfo2 c2;
  ASSERT_EQ(factory->getClassInfo2(0, &c2), kResultOk);
  // Of the 64 bytes 63 are usable. 31 characters of two bytes make 62, and a 32nd would not fit,
  // so one byte stays unused rather than splitting a character.
  EXPECT_EQ(std::strlen(c2.name), 62u) << "cut between characters, terminator kept";
  EXPECT_STREQ(c2.version, "2.0");
  PClassInfoW back;
  ASSERT_EQ(factory->getClassInfoUnicode(0, &back), kResultOk);
  // All 63 units come back, so the Unicode name is kept as given and not rebuilt from the
  // shortened 8-bit one.
  EXPECT_EQ(StrLen16(back.name), 63);
  // No fixture here, so the test releases the factory itself.
  EXPECT_EQ(factory->release(), 0u);
}

} // namespace
