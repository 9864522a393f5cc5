#pragma once

#include <mutex>
#include <utility>
#include <vector>

// A process-wide list of objects it owns, each under a key, behind its own
// lock. The image and font caches are two of these; what they store is made
// and destroyed outside the lock.
template <typename Key, typename Object>
class IOwningCache
{
public:
  ~IOwningCache()
  {
    for (Entry& e : mEntries)
      delete e.mObject;
  }

  // The first object entered under a key that matches, or null.
  template <typename Matches>
  Object* Lookup(Matches matches)
  {
    std::lock_guard<std::mutex> lock(mLock);
    for (const Entry& e : mEntries)
      if (matches(e.mKey))
        return e.mObject;
    return nullptr;
  }

  void Add(Key key, Object* object)
  {
    if (!object)
      return;
    std::lock_guard<std::mutex> lock(mLock);
    mEntries.push_back({std::move(key), object});
  }

  // Removes and deletes the first entry holding object; false when none does.
  bool Remove(Object* object)
  {
    Object* found = nullptr;
    {
      std::lock_guard<std::mutex> lock(mLock);
      for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        if (it->mObject == object)
        {
          found = it->mObject;
          mEntries.erase(it);
          break;
        }
    }
    delete found;
    return found != nullptr;
  }

  int Count()
  {
    std::lock_guard<std::mutex> lock(mLock);
    return static_cast<int>(mEntries.size());
  }

  void Release()
  {
    std::vector<Entry> entries;
    {
      std::lock_guard<std::mutex> lock(mLock);
      entries.swap(mEntries);
    }
    for (Entry& e : entries)
      delete e.mObject;
  }

private:
  struct Entry
  {
    Key mKey;
    Object* mObject;
  };
  std::mutex mLock;
  std::vector<Entry> mEntries;
};
