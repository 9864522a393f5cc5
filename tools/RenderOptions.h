#pragma once
// The command line of halvane-render.
#include <string>
#include <utility>
#include <vector>

struct RenderOptions
{
  std::string mPlugin;  // empty: the installed bundle, searched for
  std::string mInput;   // "-": standard input
  std::string mOutput;  // "-": standard output
  int mBlock = 512;
  bool mDouble = false;
  std::string mPreset;  // empty: the state the effect initialises with
  std::vector<std::pair<std::string, std::string>> mSets;  // parameter title, value text
  double mTail = 3.0;  // seconds of silence after the input
  bool mList = false;
  bool mQuiet = false;
  bool mHelp = false;
};

// The sample rates rendered, in Hz: those a processing set-up accepts.
constexpr int kMinRenderRate = 1;
constexpr int kMaxRenderRate = 768000;

// Whether a render of frames frames no longer fits the 32-bit size fields of
// a RIFF header and must be written as RF64.
bool NeedsRf64(long long frames, int channels, bool sample64);

// False with a message on a malformed command line. A later --set for the
// same title replaces an earlier one.
bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error);

extern const char* const kRenderUsage;
