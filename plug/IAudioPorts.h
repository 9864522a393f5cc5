#pragma once

#include <string>
#include <vector>

// Between the host's channel buffers and the block process. A port either
// has a host buffer for the current block or reads/writes its own scratch.
struct IInputPort
{
  bool mConnected = false;
  double** mDestination = nullptr;
  std::vector<double> mScratch;
  std::string mLabel;
  // Host source of the current block, set by the bind operations.
  const double* mHostBuffer = nullptr;
  const float* mHostFloat = nullptr;
  int mHostFloatFrames = 0;
  // Whether a 32-bit bind gave this port a host channel since it was last
  // without one: the console hears of each new attachment, not of every block.
  bool mFloatAttached = false;

  double* ScratchOrNull() { return mScratch.empty() ? nullptr : mScratch.data(); }
  void DropHostSource();
};

struct IOutputPort
{
  bool mConnected = false;
  double** mDestination = nullptr;
  float* mFloatBuffer = nullptr;
  std::vector<double> mScratch;
  std::string mLabel;
  double* mHostBuffer = nullptr;

  double* ScratchOrNull() { return mScratch.empty() ? nullptr : mScratch.data(); }
  void DropHostSource();
};

// Delay line that keeps a bypassed plug-in aligned with the latency it
// reports. Channel j owns samples [j * delay, (j + 1) * delay).
struct ILatencyRing
{
  ILatencyRing(int nIn, int nOut, int delay);

  void SetDelay(int delay);

  std::vector<double> mRing;
  unsigned mWritePos = 0;
  int mNIn = 0;
  int mNOut = 0;
  unsigned mDelay = 0;
};
