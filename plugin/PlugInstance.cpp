#include "plugin/PlugInstance.h"

#include <mutex>

#include "plugin/TarvikHalvane.h"

namespace
{
std::recursive_mutex& CreationLock()
{
  static std::recursive_mutex lock;
  return lock;
}
} // namespace

TarvikHalvane* NewPlugInstance()
{
  // host thread; a constructor that creates another instance takes the lock again.
  std::lock_guard<std::recursive_mutex> lock(CreationLock());
  return new TarvikHalvane(IFxInstanceInfo{});
}
