#pragma once
// The command line of halvane-render.
#include <string>
#include <utility>
#include <vector>

struct RenderOptions
{
  std::string mPlugin;  // empty: the bundle beside the tool's build
  std::string mInput;
  std::string mOutput;
  int mBlock = 512;
  bool mDouble = false;
  std::string mPreset;  // empty: the state the effect initialises with
  std::vector<std::pair<std::string, std::string>> mSets;  // parameter title, value text
  double mTail = 3.0;  // seconds of silence after the input
  bool mList = false;
  bool mQuiet = false;
  bool mHelp = false;
};

// False with a message on a malformed command line.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

extern const char* const kRenderUsage;
