/*
 * Turns the channel configuration text into input/output pairs and checks a requested pair of
 * counts against them. The largest count seen on each side goes back to the caller, which sizes
 * its ports by it.
 */
#include "plug/IChannelIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

bool ParseChannelIO(const char* text, std::vector<IChannelPair>* pairs, int* maxIn, int* maxOut)
{
  *maxIn = 0;
  *maxOut = 0;
  if (!text)
    return true;
  bool valid = true;
  std::string all = text;
  std::size_t start = 0;
  while (start < all.size())
  {
    std::size_t end = all.find(' ', start);
    if (end == std::string::npos)
      end = all.size();
    std::string token = all.substr(start, end - start);
    // Steps past the blank; after the last token start is size + 1 and the loop ends.
    start = end + 1;
    IChannelPair pair;
    // Two blanks in a row give an empty token, which counts as bad and still adds a 0-0 pair.
    if (std::sscanf(token.c_str(), "%d-%d", &pair.mInputs, &pair.mOutputs) != 2)
      valid = false;
    pairs->push_back(pair);
    *maxIn = std::max(*maxIn, pair.mInputs);
    *maxOut = std::max(*maxOut, pair.mOutputs);
  }
  return valid;
}

bool ChannelPairsAccept(const std::vector<IChannelPair>& pairs, int nIn, int nOut)
{
  if (pairs.empty())
    return false;
  if (nIn < 0 && nOut < 0)
    return true;
  for (const IChannelPair& pair : pairs)
  {
    if ((nIn < 0 || pair.mInputs == nIn) && (nOut < 0 || pair.mOutputs == nOut))
      return true;
  }
  return false;
}
