// The host-side objects as a plug-in sees them through their interfaces.
#include <gtest/gtest.h>

#include "sdk/vst3/helpers/StringConvert.h"
#include "tools/host/HostApplication.h"
#include "tools/host/MemoryStream.h"
#include "tools/host/ParameterChanges.h"

using namespace vst3;
using vst3host::HostApplication;
using vst3host::MemoryStream;
using vst3host::ParameterChanges;

namespace {

TEST(MemoryStream, ShortReadReportsWhatArrived)
{
  MemoryStream s;
  unsigned char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Starting at -1 shows whether the call really stored a count.
  int32 n = -1;
  ASSERT_EQ(s.write(bytes, 10, &n), kResultOk);
  EXPECT_EQ(n, 10);
  int64 pos = -1;
  // Four back from the end of ten bytes is position 6, so the read of 8 below gets only the bytes
  // 7 to 10 and reports kResultFalse with a count of 4.
  ASSERT_EQ(s.seek(-4, IBStream::kIBSeekEnd, &pos), kResultOk);
  EXPECT_EQ(pos, 6);
  unsigned char got[8] = {};
  EXPECT_EQ(s.read(got, 8, &n), kResultFalse);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(got[0], 7);
  EXPECT_EQ(got[3], 10);
  // At the end nothing is left: the count is 0, again with kResultFalse.
  EXPECT_EQ(s.read(got, 1, &n), kResultFalse);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(s.read(got, -1, &n), kInvalidArgument);
}

TEST(MemoryStream, SeeksWithinBoundsAndFillsGapsWithZeros)
{
  MemoryStream s(std::vector<unsigned char>{9, 9});
  int64 pos = 0;
  struct Case
  {
    int64 offset;
    int32 mode;
    tresult result;
    int64 pos;
  };
  // The cases share one stream and depend on their order, each starting where the last one left
  // the position. From 2, a step of -3 would land at -1, so it is refused and the position stays
  // 2. Going past the end is allowed: 3 beyond two bytes is 5.
  const Case cases[] = {
    {1, IBStream::kIBSeekSet, kResultOk, 1},  {1, IBStream::kIBSeekCur, kResultOk, 2},
    {-3, IBStream::kIBSeekCur, kInvalidArgument, 2}, {-1, IBStream::kIBSeekSet, kInvalidArgument, 2},
    {3, IBStream::kIBSeekEnd, kResultOk, 5},  {0, 7, kInvalidArgument, 5},
  };
  for (const Case& c : cases)
  {
    EXPECT_EQ(s.seek(c.offset, c.mode, nullptr), c.result) << c.offset << " mode " << c.mode;
    ASSERT_EQ(s.tell(&pos), kResultOk);
    EXPECT_EQ(pos, c.pos) << c.offset << " mode " << c.mode;
  }
  unsigned char one = 1;
  // Writing at position 5 of a two-byte stream extends it to six bytes, with zeros at 2 to 4.
  ASSERT_EQ(s.write(&one, 1, nullptr), kResultOk);
  EXPECT_EQ(s.Bytes(), (std::vector<unsigned char>{9, 9, 0, 0, 0, 1}));
}

TEST(ParameterChanges, OneQueuePerParameterWithOrderedPoints)
{
  // Room for two parameters and three points in each queue; the tests below fill both limits.
  ParameterChanges changes(2, 3);
  int32 index = -1;
  IParamValueQueue* a = changes.addParameterData(5, index);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(changes.addParameterData(5, index), a);
  EXPECT_EQ(index, 0);
  ASSERT_NE(changes.addParameterData(6, index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(changes.addParameterData(7, index), nullptr);  // full
  EXPECT_EQ(changes.getParameterCount(), 2);

  EXPECT_EQ(a->addPoint(20, 0.2, index), kResultOk);
  // Added after offset 20 but sorted before it, hence index 0.
  EXPECT_EQ(a->addPoint(0, 0.9, index), kResultOk);
  EXPECT_EQ(index, 0);
  // The point at 0 now comes first, so the replaced one is reported at index 1 and the count does
  // not grow.
  EXPECT_EQ(a->addPoint(20, 0.5, index), kResultOk);  // same offset: replaced
  EXPECT_EQ(index, 1);
  EXPECT_EQ(a->addPoint(30, 0.1, index), kResultOk);
  EXPECT_EQ(a->addPoint(40, 0.3, index), kResultFalse);  // full
  ASSERT_EQ(a->getPointCount(), 3);
  int32 offset = -1;
  ParamValue value = -1;
  ASSERT_EQ(a->getPoint(1, offset, value), kResultOk);
  EXPECT_EQ(offset, 20);
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(a->getPoint(3, offset, value), kResultFalse);
  EXPECT_EQ(a->getParameterId(), 5u);

  changes.Clear();
  EXPECT_EQ(changes.getParameterCount(), 0);
  EXPECT_EQ(changes.getParameterData(0), nullptr);
  ASSERT_TRUE(changes.Add(8, 4, 0.75));
  EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 8u);
  // A queue handed out after Clear must not bring back points from before it.
  EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 1);
}

TEST(HostApplication, NamesTheHostAndMakesNoObjects)
{
  auto* host = new HostApplication(u"halvane-render");
  void* obj = nullptr;
  ASSERT_EQ(host->queryInterface(IHostApplication::iid, &obj), kResultOk);
  auto* app = static_cast<IHostApplication*>(obj);
  String128 name{};
  ASSERT_EQ(app->getName(name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"halvane-render");
  TUID cid{}, iid{};
  // A non-null value beforehand proves that the refused createInstance clears the pointer.
  obj = &name;
  EXPECT_EQ(app->createInstance(cid, iid, &obj), kResultFalse);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(host->queryInterface(IBStream::iid, &obj), kNoInterface);
  // The constructor's reference and that of the successful queryInterface made two; the refused
  // query added none, so one is left here.
  EXPECT_EQ(app->release(), 1u);
  EXPECT_EQ(host->release(), 0u);  // the last reference deletes it
}

} // namespace
