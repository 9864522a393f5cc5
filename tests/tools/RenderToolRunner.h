#pragma once
// Runs halvane-render as a child process and reads and writes the WAV files
// it works on, for the tests that observe the tool from outside.
#include <functional>
#include <string>
#include <vector>

struct ToolRun
{
  int mExitCode = -1;
  std::string mOut;
  std::string mErr;
};

// args after the program name; the tool is the one this build made. The
// shell runs shellPrefix first (limits, traps); with throughPipe the tool's
// standard output is a pipe rather than a file.
ToolRun RunRenderTool(const std::vector<std::string>& args, const std::string& shellPrefix = "",
                      bool throughPipe = false);
// Any program with args, its output captured the same way.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& shellPrefix = "",
                bool throughPipe = false);

struct WavData
{
  int mChannels = 0;
  int mRate = 0;
  long long mFrames = 0;
  int mSubtype = 0;  // SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE, ...
  std::vector<double> mSamples;  // interleaved

  double At(long long frame, int channel) const { return mSamples[static_cast<size_t>(frame * mChannels + channel)]; }
};

// sample(frame, channel) -> value; written as 32-bit float.
void WriteTestWav(const std::string& path, int channels, int rate, long long frames,
                  const std::function<double(long long, int)>& sample);
WavData ReadTestWav(const std::string& path);

// A fresh, empty folder for one test's files.
std::string TestFolder();
