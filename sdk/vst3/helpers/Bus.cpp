/*
 * Stores what a bus was created with and turns it into the BusInfo record a host reads, with
 * channel count and media type coming from the derived class. BusList checks indices before they
 * reach its vector.
 */
#include "sdk/vst3/helpers/Bus.h"

#include "sdk/vst3/helpers/StringConvert.h"

namespace vst3 {

Bus::Bus(const TChar* name, BusType busType, int32 flags)
    : mName(name ? name : u""), mBusType(busType), mFlags(flags)
{
}

void Bus::getInfo(BusInfo& info, BusDirection dir) const
{
  info = BusInfo{};
  info.mediaType = getMediaType();
  // A bus does not know its own direction; the caller supplies it, normally from the list that
  // holds the bus.
  info.direction = dir;
  info.channelCount = getChannelCount();
  StrCopy16(info.name, mName.c_str(), 128);
  info.busType = mBusType;
  info.flags = static_cast<uint32>(mFlags);
}

AudioBus::AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arr)
    : Bus(name, busType, flags), mArrangement(arr)
{
}

EventBus::EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount)
    : Bus(name, busType, flags), mChannelCount(channelCount)
{
}

Bus* BusList::at(int32 index) const
{
  if (index < 0 || index >= size())
    return nullptr;
  return mBuses[static_cast<size_t>(index)].get();
}

Bus* BusList::add(std::unique_ptr<Bus> bus)
{
  mBuses.push_back(std::move(bus));
  return mBuses.back().get();
}

void BusList::remove(int32 index)
{
  // An index out of range is ignored.
  if (index >= 0 && index < size())
    mBuses.erase(mBuses.begin() + index);
}

} // namespace vst3
