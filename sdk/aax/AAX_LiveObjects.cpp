/*
 * Counts live objects in one atomic, shared without a lock.
 */
#include <atomic>

#include "sdk/aax/AAX_Exports.h"

namespace
{
std::atomic<int32_t> gLiveObjects{0};
}

int32_t AAX_LiveObjectCount() { return gLiveObjects.load(); }

void AAX_CountObject(int32_t delta) { gLiveObjects += delta; }
