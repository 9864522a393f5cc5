/*
 * Ties the host's channel buffers to the ports and runs each host block through the plug-in in
 * slices. ChangeBlockSize must first size the scratch buffers; the Connect calls then mark which
 * ports take part, and the Bind calls hand over the host's pointers. The Run and Bypass calls all
 * end in DriveBlock, which for each slice lets AttachSlice aim the two pointer tables, renders or
 * bypasses, and narrows the result to 32 bits when the host wants floats. The port's mDestination
 * is the link between the two sides: it points at the table entry that the processing code reads.
 */
#include "plug/IFxBase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Cuts [first, first + count) to [0, size).
void CutRange(int first, int count, int size, int* begin, int* end)
{
  // Summed in 64 bits so that a large count cannot overflow. With first 2, count 3 and size 4 the
  // range is [2, 4); with size 1 the end is raised to the start, which gives the empty range [2,
  // 2).
  int64_t b = std::max<int64_t>(first, 0);
  int64_t e = std::min<int64_t>(static_cast<int64_t>(first) + std::max(count, 0), size);
  *begin = static_cast<int>(b);
  *end = static_cast<int>(std::max(b, e));
}

void Zero(double* p, int n)
{
  if (p && n > 0)
    std::memset(p, 0, sizeof(double) * static_cast<std::size_t>(n));
}
} // namespace

void IFxBase::ChangeBlockSize(int maxFrames)
{
  // Set-up thread: the only place besides ChangeLatency that allocates.
  if (maxFrames == mBlockSize)
    return;
  // A negative size counts as 0, which DriveBlock treats as not set up. assign() may move the
  // storage, so a table entry aimed at the old scratch is stale until a bind or AttachSlice sets
  // it again.
  std::size_t n = static_cast<std::size_t>(std::max(maxFrames, 0));
  for (auto& port : mInputPorts)
    port->mScratch.assign(n, 0.0);
  for (auto& port : mOutputPorts)
    port->mScratch.assign(n, 0.0);
  mBlockSize = std::max(maxFrames, 0);
}

void IFxBase::ChangeLatency(int samples)
{
  // Stored even without a ring, because CreateLatencyRing reads it when the ring is made later.
  mLatency = samples;
  if (mLatencyRing)
    mLatencyRing->SetDelay(samples);
}

void IFxBase::CreateLatencyRing()
{
  // Without inputs there is nothing to delay, and BypassSlice copes with a missing ring.
  if (NInChannels() > 0)
    mLatencyRing = std::make_unique<ILatencyRing>(NInChannels(), NOutChannels(), mLatency);
}

void IFxBase::ConnectInputs(int first, int count, bool connected)
{
  int b, e;
  CutRange(first, count, NInChannels(), &b, &e);
  for (int i = b; i < e; ++i)
  {
    IInputPort& port = *mInputPorts[static_cast<std::size_t>(i)];
    port.mConnected = connected;
    // A host pointer of an earlier block must never be read again.
    port.DropHostSource();
    // A connected port gets its table entry from the next bind or slice. A disconnected one is
    // aimed at its scratch now, and forgetting the attachment makes a later 32-bit bind announce
    // it again.
    if (!connected)
    {
      *port.mDestination = port.ScratchOrNull();
      port.mFloatAttached = false;
    }
  }
}

void IFxBase::ConnectOutputs(int first, int count, bool connected)
{
  int b, e;
  CutRange(first, count, NOutChannels(), &b, &e);
  for (int i = b; i < e; ++i)
  {
    IOutputPort& port = *mOutputPorts[static_cast<std::size_t>(i)];
    port.mConnected = connected;
    port.DropHostSource();
    if (!connected)
      *port.mDestination = port.ScratchOrNull();
  }
}

bool IFxBase::InputConnected(int channel) const
{
  return channel >= 0 && channel < NInChannels() && mInputPorts[static_cast<std::size_t>(channel)]->mConnected;
}

bool IFxBase::OutputConnected(int channel) const
{
  return channel >= 0 && channel < NOutChannels() && mOutputPorts[static_cast<std::size_t>(channel)]->mConnected;
}

void IFxBase::ResetExtraChannels()
{
  // With two inputs or fewer the count is zero or negative, and CutRange makes the range empty.
  ConnectInputs(2, NInChannels() - 2, false);
  for (int i = 2; i < NOutChannels(); ++i)
    mOutputPorts[static_cast<std::size_t>(i)]->mConnected = true;
}

// Each connected port of [first, first + count) takes the next of the
// host's nBuffers channels; a port the host has no channel for, or a null
// one, becomes unconnected. take(index, port, host) runs for every port of
// the range, with host null for the ports that got nothing.
namespace
{
template <typename PortList, typename Buffer, typename Take>
void BindRange(PortList& ports, int first, int count, Buffer** buffers, int nBuffers, Take take)
{
  int b, e;
  CutRange(first, count, static_cast<int>(ports.size()), &b, &e);
  int next = 0;
  for (int i = b; i < e; ++i)
  {
    auto& port = *ports[static_cast<std::size_t>(i)];
    Buffer* host = nullptr;
    // A port that is not connected uses up no host channel: if ports 0 and 2 of three are
    // connected, they take buffers 0 and 1. A null buffer does use up its place, so later ports
    // keep their channels. A port that gets nothing loses its connected flag and is passed over by
    // later binds until it is connected again.
    if (port.mConnected)
    {
      host = (buffers && next < nBuffers) ? buffers[next] : nullptr;
      ++next;
      port.mConnected = host != nullptr;
    }
    // Must come before take, which sets only the source of its own sample type. A leftover 64-bit
    // pointer would win over a new 32-bit one in AttachSlice.
    port.DropHostSource();
    take(i, port, host);
  }
}
} // namespace

void IFxBase::BindInputs(int first, int count, double** buffers, int nBuffers)
{
  BindRange(mInputPorts, first, count, buffers, nBuffers, [](int, IInputPort& port, double* host) {
    port.mHostBuffer = host;
    *port.mDestination = host ? host : port.ScratchOrNull();
  });
}

void IFxBase::BindInputsFromFloat(int first, int count, float** buffers, int nBuffers, int nFrames)
{
  BindRange(mInputPorts, first, count, buffers, nBuffers, [nFrames](int index, IInputPort& port, float* host) {
    const bool announce = host && !port.mFloatAttached;
    if (announce)
      std::printf("attaching channel %d ...", index);
    // The samples are widened slice by slice when the block runs.
    port.mHostFloat = host;
    // Remembered so that AttachSlice does not read beyond the frames the host supplied.
    port.mHostFloatFrames = host ? std::max(nFrames, 0) : 0;
    port.mFloatAttached = host != nullptr;
    *port.mDestination = port.ScratchOrNull();
    if (announce)
      std::printf("done\n");
  });
}

void IFxBase::BindOutputs(int first, int count, double** buffers, int nBuffers)
{
  BindRange(mOutputPorts, first, count, buffers, nBuffers, [](int, IOutputPort& port, double* host) {
    port.mHostBuffer = host;
    *port.mDestination = host ? host : port.ScratchOrNull();
  });
}

void IFxBase::BindOutputsToFloat(int first, int count, float** buffers, int nBuffers)
{
  // The plug-in renders into the scratch; DriveBlock converts each slice into the host's buffer
  // afterwards.
  BindRange(mOutputPorts, first, count, buffers, nBuffers, [](int, IOutputPort& port, float* host) {
    port.mFloatBuffer = host;
    *port.mDestination = port.ScratchOrNull();
  });
}

void IFxBase::RunBlock(int nFrames)
{
  DriveBlock(nFrames, false, EOutputMode::kDouble);
}

void IFxBase::RunBlockToFloat(int nFrames)
{
  DriveBlock(nFrames, false, EOutputMode::kFloatReplace);
}

void IFxBase::RunBlockAddingToFloat(int nFrames)
{
  DriveBlock(nFrames, false, EOutputMode::kFloatAdd);
}

void IFxBase::BypassBlock(int nFrames)
{
  DriveBlock(nFrames, true, EOutputMode::kDouble);
}

void IFxBase::BypassBlockToFloat(int nFrames)
{
  DriveBlock(nFrames, true, EOutputMode::kFloatReplace);
}

void IFxBase::ClearScratchBuffers()
{
  for (auto& port : mInputPorts)
    Zero(port->ScratchOrNull(), static_cast<int>(port->mScratch.size()));
  for (auto& port : mOutputPorts)
    Zero(port->ScratchOrNull(), static_cast<int>(port->mScratch.size()));
}

void IFxBase::SilenceHostOutputs(int nFrames, EOutputMode mode)
{
  for (auto& port : mOutputPorts)
  {
    if (!port->mConnected)
      continue;
    if (port->mHostBuffer)
      Zero(port->mHostBuffer, nFrames);
    // In adding mode the buffer stays as it is, since adding silence changes nothing.
    if (port->mFloatBuffer && mode == EOutputMode::kFloatReplace)
      std::memset(port->mFloatBuffer, 0, sizeof(float) * static_cast<std::size_t>(nFrames));
  }
}

void IFxBase::AttachSlice(int offset, int nFrames)
{
  for (auto& port : mInputPorts)
  {
    // A 64-bit host buffer is used in place, moved on to the current slice, so nothing is copied.
    if (port->mConnected && port->mHostBuffer)
    {
      *port->mDestination = const_cast<double*>(port->mHostBuffer + offset);
      continue;
    }
    double* scratch = port->ScratchOrNull();
    if (port->mConnected && port->mHostFloat)
    {
      // If the host bound 100 frames and the slice is 64 long at offset 64, 36 samples are widened
      // and 28 zeroed. At offset 128 the difference is negative, the clamp gives 0 and the whole
      // slice is silent.
      int available = std::clamp(port->mHostFloatFrames - offset, 0, nFrames);
      for (int i = 0; i < available; ++i)
        scratch[i] = port->mHostFloat[offset + i];
      Zero(scratch + available, nFrames - available);
    }
    *port->mDestination = scratch;
  }
  for (auto& port : mOutputPorts)
  {
    if (port->mConnected && port->mHostBuffer)
      *port->mDestination = port->mHostBuffer + offset;
    else
      *port->mDestination = port->ScratchOrNull();
  }
}

void IFxBase::DriveBlock(int nFrames, bool bypass, EOutputMode mode)
{
  // Audio thread, under the plug-in mutex: no allocation from here on.
  if (nFrames <= 0)
    return;
  // Without a block size the scratch buffers are empty and the loop below would never advance.
  if (mBlockSize <= 0)
  {
    SilenceHostOutputs(nFrames, mode);
    return;
  }
  double** inputs = mInputPointers.empty() ? nullptr : mInputPointers.data();
  double** outputs = mOutputPointers.empty() ? nullptr : mOutputPointers.data();
  // 1000 frames with a block size of 512 run as 512 at offset 0 and 488 at offset 512. No slice is
  // longer than the scratch buffers.
  for (int offset = 0; offset < nFrames; offset += mBlockSize)
  {
    int n = std::min(mBlockSize, nFrames - offset);
    AttachSlice(offset, n);
    if (bypass)
      BypassSlice(n);
    else
      RenderBlock(inputs, outputs, n);
    // In 64-bit mode the plug-in has already written into the host's buffers.
    if (mode == EOutputMode::kDouble)
      continue;
    for (auto& port : mOutputPorts)
    {
      if (!port->mConnected || !port->mFloatBuffer)
        continue;
      // The table entry already points at the start of this slice, so only the host's float buffer
      // needs the offset.
      const double* source = *port->mDestination;
      float* dest = port->mFloatBuffer + offset;
      if (mode == EOutputMode::kFloatReplace)
        for (int i = 0; i < n; ++i)
          dest[i] = static_cast<float>(source[i]);
      else
        for (int i = 0; i < n; ++i)
          dest[i] = static_cast<float>(source[i]) + dest[i];
    }
  }
}

// Default processing copies input i to output i and silences the outputs that have no input: with
// one input and two outputs, the second is silent. It uses memmove because a host may pass the
// same buffer for both directions, and memcpy must not be given overlapping memory.
void IFxBase::RenderBlock(double** inputs, double** outputs, int nFrames)
{
  int nIn = NInChannels();
  for (int i = 0; i < NOutChannels(); ++i)
  {
    if (i < nIn)
      std::memmove(outputs[i], inputs[i], sizeof(double) * static_cast<std::size_t>(nFrames));
    else
      Zero(outputs[i], nFrames);
  }
}

void IFxBase::BypassSlice(int nFrames)
{
  ILatencyRing* ring = mLatencyRing.get();
  // The test of mDelay also keeps the modulo below from dividing by zero.
  if (mLatency != 0 && ring && ring->mDelay > 0)
  {
    int channels = std::min(ring->mNIn, ring->mNOut);
    for (int i = 0; i < nFrames; ++i)
    {
      for (int j = 0; j < channels; ++j)
      {
        // Each channel has its own stretch of the ring: with a delay of 64 and write position 10,
        // channel 1 uses cell 74. The cell holds the sample stored 64 frames earlier, which goes
        // out before the new one replaces it.
        double& cell = ring->mRing[static_cast<std::size_t>(j) * ring->mDelay + ring->mWritePos];
        // Read before the output is written, since both may be the same host buffer.
        double in = mInputPointers[static_cast<std::size_t>(j)][i];
        mOutputPointers[static_cast<std::size_t>(j)][i] = cell;
        cell = in;
      }
      // Moves once per frame, after all channels, because they share one position. It carries over
      // to the next slice and block, so the delay runs on without a break.
      ring->mWritePos = (ring->mWritePos + 1) % ring->mDelay;
    }
    return;
  }
  // The qualified name calls the base version even when the plug-in class overrides RenderBlock,
  // so the signal passes unprocessed.
  IFxBase::RenderBlock(mInputPointers.empty() ? nullptr : mInputPointers.data(),
                       mOutputPointers.empty() ? nullptr : mOutputPointers.data(), nFrames);
}

namespace
{
// An existing label at bus is replaced; past the end the label is appended.
void SetBusLabel(std::vector<std::string>& labels, int bus, const char* name)
{
  // Both callers rule out a negative bus, which would become a huge index here.
  std::size_t index = static_cast<std::size_t>(bus);
  if (index < labels.size())
    labels.erase(labels.begin() + bus);
  std::string label = name ? name : "";
  // With one label present, bus 1 and bus 3 both land at index 1, so a label's index matches its
  // bus only when buses are named in order without gaps.
  if (index <= labels.size())
    labels.insert(labels.begin() + bus, label);
  else
    labels.push_back(label);
}
} // namespace

void IFxBase::NameInputBus(int bus, const char* name)
{
  // Main and auxiliary input only.
  if (bus == 0 || bus == 1)
    SetBusLabel(mInputBusLabels, bus, name);
}

void IFxBase::NameOutputBus(int bus, const char* name)
{
  if (bus >= 0)
    SetBusLabel(mOutputBusLabels, bus, name);
}

void IFxBase::NameInputChannel(int channel, const char* name)
{
  if (channel >= 0 && channel < NInChannels())
    mInputPorts[static_cast<std::size_t>(channel)]->mLabel = name ? name : "";
}

void IFxBase::NameOutputChannel(int channel, const char* name)
{
  if (channel >= 0 && channel < NOutChannels())
    mOutputPorts[static_cast<std::size_t>(channel)]->mLabel = name ? name : "";
}
