/*
 * Models a component's buses as a small class family plus an owning list. The base class holds
 * name, type, flags and the active state, while the derived classes answer for media type and
 * channel count, which getInfo combines into one record. A new bus starts inactive and changes
 * only through setActive.
 */
#pragma once
// The buses a component announces: audio with a speaker arrangement, or events.
#include <memory>
#include <string>
#include <vector>

#include "sdk/vst3/Component.h"

namespace vst3 {

// Needed before Bus, whose asAudioBus returns a pointer to this type.
class AudioBus;

class Bus
{
public:
  Bus(const TChar* name, BusType busType, int32 flags);
  virtual ~Bus() = default;

  virtual MediaType getMediaType() const = 0;
  // Gives access to the speaker arrangement without a cast. Event buses inherit the null, so
  // callers must test the result.
  virtual AudioBus* asAudioBus() { return nullptr; }
  // Channel count announced in BusInfo.
  virtual int32 getChannelCount() const = 0;

  bool isActive() const { return mActive; }
  void setActive(bool state) { mActive = state; }
  const std::u16string& getName() const { return mName; }
  void setName(const TChar* name) { mName = name ? name : u""; }
  BusType getBusType() const { return mBusType; }
  int32 getFlags() const { return mFlags; }
  void getInfo(BusInfo& info, BusDirection dir) const;

private:
  std::u16string mName;
  BusType mBusType;
  int32 mFlags;
  // Hosts activate buses themselves (kDefaultActive asks them to).
  bool mActive = false;
};

class AudioBus : public Bus
{
public:
  AudioBus(const TChar* name, BusType busType, int32 flags, SpeakerArrangement arr);

  MediaType getMediaType() const override { return kAudio; }
  AudioBus* asAudioBus() override { return this; }
  // Derived on each call, so setArrangement also changes the count that getInfo announces next.
  int32 getChannelCount() const override { return SpeakerArr::getChannelCount(mArrangement); }
  SpeakerArrangement getArrangement() const { return mArrangement; }
  void setArrangement(SpeakerArrangement arr) { mArrangement = arr; }

private:
  SpeakerArrangement mArrangement;
};

class EventBus : public Bus
{
public:
  EventBus(const TChar* name, BusType busType, int32 flags, int32 channelCount);

  MediaType getMediaType() const override { return kEvent; }
  int32 getChannelCount() const override { return mChannelCount; }

private:
  int32 mChannelCount;
};

// One direction of one media type; owns its buses in index order.
class BusList
{
public:
  BusList(MediaType type, BusDirection direction) : mType(type), mDirection(direction) {}

  MediaType getType() const { return mType; }
  BusDirection getDirection() const { return mDirection; }
  int32 size() const { return static_cast<int32>(mBuses.size()); }
  bool empty() const { return mBuses.empty(); }
  // Null outside 0..size() - 1.
  Bus* at(int32 index) const;
  // The returned pointer survives later additions, because the vector holds pointers and the bus
  // itself does not move.
  Bus* add(std::unique_ptr<Bus> bus);
  // Later buses move down one place: after removing index 0 of three, the former bus 1 answers to
  // index 0.
  void remove(int32 index);
  void clear() { mBuses.clear(); }

private:
  MediaType mType;
  BusDirection mDirection;
  std::vector<std::unique_ptr<Bus>> mBuses;
};

} // namespace vst3
