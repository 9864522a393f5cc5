#pragma once

#include <vector>

// One channel configuration the plug-in accepts.
struct IChannelPair
{
  int mInputs = 0;
  int mOutputs = 0;
};

// Parses "1-1 2-2": blank-separated tokens of inputs-outputs. A token that
// does not yield two numbers keeps the counts it could read and makes the
// result false, so the Windows builds can stop on it.
bool ParseChannelIO(const char* text, std::vector<IChannelPair>* pairs, int* maxIn, int* maxOut);

// A negative count accepts any count on that side.
bool ChannelPairsAccept(const std::vector<IChannelPair>& pairs, int nIn, int nOut);
