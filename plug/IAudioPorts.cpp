/*
 * Clears the ports' links to host buffers and sizes the delay line.
 */
#include "plug/IAudioPorts.h"

void IInputPort::DropHostSource()
{
  mHostBuffer = nullptr;
  mHostFloat = nullptr;
  mHostFloatFrames = 0;
}

void IOutputPort::DropHostSource()
{
  mHostBuffer = nullptr;
  mFloatBuffer = nullptr;
}

ILatencyRing::ILatencyRing(int nIn, int nOut, int delay)
  : mNIn(nIn), mNOut(nOut)
{
  SetDelay(delay);
}

// Clears the stored samples and restarts writing at 0, since an old position could lie outside a
// shorter ring.
void ILatencyRing::SetDelay(int delay)
{
  mDelay = delay > 0 ? static_cast<unsigned>(delay) : 0u;
  mRing.assign(static_cast<std::size_t>(mDelay) * static_cast<std::size_t>(mNIn > 0 ? mNIn : 0), 0.0);
  mWritePos = 0;
}
