// The host-side objects as a plug-in sees them through their interfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace {

TEST(MemoryStream, ReadsBackWhatWasWrittenAndReportsShortReads)
{
  auto* s = new MemoryStream;
  uint8 data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int32 done = -1;
  ASSERT_EQ(s->write(data, 10, &done), kResultOk);
  EXPECT_EQ(done, 10);
  EXPECT_EQ(s->bytes().size(), 10u);

  int64 pos = -1;
  ASSERT_EQ(s->seek(6, IBStream::kIBSeekSet, &pos), kResultOk);
  EXPECT_EQ(pos, 6);
  uint8 out[8] = {};
  EXPECT_EQ(s->read(out, 8, &done), kResultOk) << "a short read succeeds, as hosts' streams do";
  EXPECT_EQ(done, 4);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(s->read(out, 4, &done), kResultOk);
  EXPECT_EQ(done, 0);

  s->setShortReadResult(kResultFalse);
  s->rewind();
  EXPECT_EQ(s->read(out, 8, &done), kResultOk);
  EXPECT_EQ(s->read(out, 8, &done), kResultFalse);
  EXPECT_EQ(done, 2);

  EXPECT_EQ(s->seek(-3, IBStream::kIBSeekEnd, &pos), kResultOk);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(s->seek(-1, IBStream::kIBSeekSet, &pos), kInvalidArgument);
  EXPECT_EQ(s->tell(&pos), kResultOk);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(s->release(), 0u);
}

TEST(MemoryStream, WritesPastTheLimitFailWhole)
{
  MemoryStream* s = new MemoryStream("abcd", 4);
  s->setSizeLimit(6);
  ASSERT_EQ(s->seek(0, IBStream::kIBSeekEnd, nullptr), kResultOk);
  char more[4] = {'e', 'f', 'g', 'h'};
  int32 done = -1;
  EXPECT_EQ(s->write(more, 4, &done), kResultFalse);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(s->bytes().size(), 4u);
  EXPECT_EQ(s->write(more, 2, &done), kResultOk);
  EXPECT_EQ(std::string(s->bytes().begin(), s->bytes().end()), "abcdef");

  void* obj = nullptr;
  ASSERT_EQ(s->queryInterface(IBStream::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IBStream*>(s));
  s->release();
  EXPECT_EQ(s->release(), 0u);
}

TEST(ParameterChanges, KeepsOneQueuePerParameterWithPointsInOffsetOrder)
{
  auto* changes = new ParameterChanges;
  changes->addChange(7, 0.9, 32);
  changes->addChange(7, 0.2, 0);
  changes->addChange(0x62706173, 1.0);
  changes->addChange(7, 0.5, 32);
  ASSERT_EQ(changes->getParameterCount(), 2);
  EXPECT_EQ(changes->getParameterData(2), nullptr);

  IParamValueQueue* q = changes->getParameterData(0);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->getParameterId(), 7u);
  ASSERT_EQ(q->getPointCount(), 2);
  struct Point
  {
    int32 offset;
    double value;
  };
  const Point expected[] = {{0, 0.2}, {32, 0.5}};
  for (int32 i = 0; i < 2; ++i)
  {
    int32 offset = -1;
    ParamValue v = -1;
    ASSERT_EQ(q->getPoint(i, offset, v), kResultOk);
    EXPECT_EQ(offset, expected[i].offset);
    EXPECT_EQ(v, expected[i].value);
  }
  int32 offset = 0;
  ParamValue v = 0;
  EXPECT_EQ(q->getPoint(2, offset, v), kResultFalse);
  EXPECT_EQ(q->getPoint(-1, offset, v), kResultFalse);

  EXPECT_EQ(q->addRef(), 2u) << "queues count on their list";
  EXPECT_EQ(changes->release(), 1u);
  changes->clear();
  EXPECT_EQ(changes->getParameterCount(), 0);
  EXPECT_EQ(changes->release(), 0u);
}

TEST(HostApplication, NamesItselfWithinTheField)
{
  auto* host = new HostApplication(std::string(200, 'h').c_str());
  String128 name;
  ASSERT_EQ(host->getName(name), kResultOk);
  EXPECT_EQ(StrLen16(name), 127);
  void* obj = host;
  TUID cid{};
  EXPECT_EQ(host->createInstance(cid, cid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(host->queryInterface(IHostApplication::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IHostApplication*>(host));
  host->release();
  EXPECT_EQ(host->release(), 0u);
}

TEST(HostApplication, FillsTheWholeFieldWhenAskedTo)
{
  struct Case
  {
    size_t length;
    bool fills;
    int32 units;  // before the terminator, or 128 for none
  };
  const Case cases[] = {{200, false, 127}, {200, true, 128}, {128, true, 128}, {127, true, 127}, {5, true, 5}};
  for (const Case& c : cases)
  {
    HostApplication host(std::string(c.length, 'A').c_str());
    host.setFillsWholeField(c.fills);
    String128 name;
    std::fill(std::begin(name), std::end(name), u'x');
    ASSERT_EQ(host.getName(name), kResultOk);
    int32 units = 0;
    while (units < 128 && name[units] == u'A')
      ++units;
    EXPECT_EQ(units, c.units) << c.length << " " << c.fills;
    if (units < 128)
    {
      EXPECT_EQ(name[units], 0) << c.length << " " << c.fills;
    }
    EXPECT_EQ(host.refCount(), 1u);
  }
}

} // namespace
