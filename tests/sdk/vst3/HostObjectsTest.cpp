// The host-side objects as a plug-in sees them through their interfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "sdk/vst3/helpers/HostApplication.h"
#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "sdk/vst3/helpers/MemoryStream.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace {

// Follows one stream of 10 bytes through writing, seeking and reading. It is created with one
// reference, which the closing release gives up.
TEST(MemoryStream, ReadsBackWhatWasWrittenAndReportsShortReads)
{
  auto* s = new MemoryStream;
  uint8 data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int32 done = -1;
  ASSERT_EQ(s->write(data, 10, &done), kResultOk);
  EXPECT_EQ(done, 10);
  EXPECT_EQ(s->bytes().size(), 10u);

  int64 pos = -1;
  // Leaves the four bytes 7 to 10 ahead of the position, fewer than the 8 requested next.
  ASSERT_EQ(s->seek(6, IBStream::kIBSeekSet, &pos), kResultOk);
  EXPECT_EQ(pos, 6);
  uint8 out[8] = {};
  EXPECT_EQ(s->read(out, 8, &done), kResultOk) << "a short read succeeds, as hosts' streams do";
  EXPECT_EQ(done, 4);
  EXPECT_EQ(out[0], 7);
  // At the very end a read still succeeds by default, so the count of 0 is the sole sign that
  // nothing arrived.
  EXPECT_EQ(s->read(out, 4, &done), kResultOk);
  EXPECT_EQ(done, 0);

  // From here on a read that delivers less than requested returns this code. Of 10 bytes the first
  // read gets 8 and the second 2.
  s->setShortReadResult(kResultFalse);
  s->rewind();
  EXPECT_EQ(s->read(out, 8, &done), kResultOk);
  EXPECT_EQ(s->read(out, 8, &done), kResultFalse);
  EXPECT_EQ(done, 2);

  EXPECT_EQ(s->seek(-3, IBStream::kIBSeekEnd, &pos), kResultOk);
  EXPECT_EQ(pos, 7);
  // A refused seek must not move the position, which tell confirms is still 7.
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
  // 4 + 4 bytes would exceed the limit of 6. Nothing is stored and the position stays at 4, so the
  // 2-byte write that follows lands directly behind "abcd" and fills the limit exactly.
  EXPECT_EQ(s->write(more, 4, &done), kResultFalse);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(s->bytes().size(), 4u);
  EXPECT_EQ(s->write(more, 2, &done), kResultOk);
  EXPECT_EQ(std::string(s->bytes().begin(), s->bytes().end()), "abcdef");

  void* obj = nullptr;
  // Adds a reference, hence the two releases at the end.
  ASSERT_EQ(s->queryInterface(IBStream::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IBStream*>(s));
  s->release();
  EXPECT_EQ(s->release(), 0u);
}

TEST(MemoryStream, ShortReadReportsWhatArrived)
{
  MemoryStream s;
  s.setShortReadResult(kResultFalse);
  unsigned char bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int32 n = -1;
  ASSERT_EQ(s.write(bytes, 10, &n), kResultOk);
  EXPECT_EQ(n, 10);
  int64 pos = -1;
  ASSERT_EQ(s.seek(-4, IBStream::kIBSeekEnd, &pos), kResultOk);
  EXPECT_EQ(pos, 6);
  unsigned char got[8] = {};
  EXPECT_EQ(s.read(got, 8, &n), kResultFalse);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(got[0], 7);
  EXPECT_EQ(got[3], 10);
  // Reading at the end counts as a short read too, while a negative count is an invalid argument.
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
  // The cases share one stream and depend on their order, as each begins where the last one ended.
  // From 2, a step of -3 would reach -1 and is refused; 3 past the end of 2 bytes gives 5, which
  // is allowed. Mode 7 is not a seek mode.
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
  ASSERT_EQ(s.write(&one, 1, nullptr), kResultOk);
  // Writing at 5 in a stream of 2 bytes fills positions 2 to 4 with zeros.
  EXPECT_EQ(s.bytes(), (std::vector<unsigned char>{9, 9, 0, 0, 0, 1}));
}

TEST(ParameterChanges, KeepsOneQueuePerParameterWithPointsInOffsetOrder)
{
  auto* changes = new ParameterChanges;
  // Points arrive out of order and offset 32 comes twice. The queue must sort them and let the
  // later value replace the earlier, leaving (0, 0.2) and (32, 0.5).
  changes->addChange(7, 0.9, 32);
  changes->addChange(7, 0.2, 0);
  changes->addChange(0x62706173, 1.0);
  changes->addChange(7, 0.5, 32);
  ASSERT_EQ(changes->getParameterCount(), 2);
  // Two queues have indices 0 and 1, so 2 is the first index out of range.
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

  // A reference taken on a queue keeps the whole list alive. The count goes from 1 to 2 here, and
  // the releases on the list bring it to 1 and then 0.
  EXPECT_EQ(q->addRef(), 2u) << "queues count on their list";
  EXPECT_EQ(changes->release(), 1u);
  changes->clear();
  EXPECT_EQ(changes->getParameterCount(), 0);
  EXPECT_EQ(changes->release(), 0u);
}

TEST(ParameterChanges, RefusesQueuesAndPointsBeyondItsCapacity)
{
  // Room for 2 queues of 3 points each.
  ParameterChanges changes(2, 3);
  int32 index = -1;
  IParamValueQueue* a = changes.addParameterData(5, index);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(index, 0);
  // Asking again for a known id returns the existing queue and its index and uses up no room.
  EXPECT_EQ(changes.addParameterData(5, index), a);
  EXPECT_EQ(index, 0);
  ASSERT_NE(changes.addParameterData(6, index), nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(changes.addParameterData(7, index), nullptr);  // full
  EXPECT_EQ(changes.getParameterCount(), 2);

  EXPECT_EQ(a->addPoint(20, 0.2, index), kResultOk);
  // Offset 0 sorts before 20, so the new point gets index 0 and the older one moves to 1.
  EXPECT_EQ(a->addPoint(0, 0.9, index), kResultOk);
  EXPECT_EQ(index, 0);
  // Replacing takes no room, which is why offset 30 still fits as the third point.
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

  changes.clear();
  EXPECT_EQ(changes.getParameterCount(), 0);
  EXPECT_EQ(changes.getParameterData(0), nullptr);
  ASSERT_TRUE(changes.addChange(8, 0.75, 4));
  EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 8u);
  // The queue at index 0 held three points before clear; none may reappear under the new id.
  EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 1);
  ASSERT_TRUE(changes.addChange(9, 0.5));
  EXPECT_FALSE(changes.addChange(10, 0.5)) << "a third queue does not fit";
}

TEST(HostApplication, NamesItselfWithinTheField)
{
  auto* host = new HostApplication(std::string(200, 'h').c_str());
  String128 name;
  ASSERT_EQ(host->getName(name), kResultOk);
  // Of 200 characters 127 are kept, which leaves the last of the 128 units for the terminator.
  EXPECT_EQ(StrLen16(name), 127);
  // Starts non-null so that the check below proves createInstance clears it when it refuses.
  void* obj = host;
  TUID cid{};
  EXPECT_EQ(host->createInstance(cid, cid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  ASSERT_EQ(host->queryInterface(IHostApplication::iid, &obj), kResultOk);
  EXPECT_EQ(obj, static_cast<IHostApplication*>(host));
  host->release();
  EXPECT_EQ(host->release(), 0u);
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
  obj = &name;
  EXPECT_EQ(app->createInstance(cid, iid, &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(host->queryInterface(IBStream::iid, &obj), kNoInterface);
  // Both pointers refer to one object and share its count.
  EXPECT_EQ(app->release(), 1u);
  EXPECT_EQ(host->release(), 0u);  // the last reference deletes it
}

TEST(HostApplication, FillsTheWholeFieldWhenAskedTo)
{
  struct Case
  {
    size_t length;
    bool fills;
    int32 units;  // before the terminator, or 128 for none
  };
  // Filling the field matters from 128 characters up: the name then takes all 128 units and has no
  // terminator. With 127 or fewer the terminator fits and is still written.
  const Case cases[] = {{200, false, 127}, {200, true, 128}, {128, true, 128}, {127, true, 127}, {5, true, 5}};
  for (const Case& c : cases)
  {
    HostApplication host(std::string(c.length, 'A').c_str());
    host.setFillsWholeField(c.fills);
    String128 name;
    // The filler differs from both the name and zero, so a unit that getName did not write can be
    // told apart.
    std::fill(std::begin(name), std::end(name), u'x');
    ASSERT_EQ(host.getName(name), kResultOk);
    int32 units = 0;
    // Bounded by the field size because a full field has no terminator to stop at.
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
