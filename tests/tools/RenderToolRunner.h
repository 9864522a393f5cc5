#pragma once
// Runs halvane-render as a child process and reads and writes the WAV files
// it works on, for the tests that observe the tool from outside.
#include <sys/types.h>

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
// shell runs shellPrefix first (limits, traps, a folder, an environment);
// with throughPipe the tool's standard output is a pipe rather than a file;
// a pipedInput file reaches its standard input through a pipe.
ToolRun RunRenderTool(const std::vector<std::string>& args, const std::string& shellPrefix = "",
                      bool throughPipe = false, const std::string& pipedInput = "");
// Any program with args, its output captured the same way.
ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& shellPrefix = "",
                bool throughPipe = false, const std::string& pipedInput = "");

// Starts program with args as a child of the test, with the signals' default
// actions, its standard output going nowhere and its standard error into
// errPath; its process id, or -1.
pid_t StartTool(const std::string& program, const std::vector<std::string>& args, const std::string& errPath);
// The child's wait status once it has ended; -1 when it has not within
// limitSeconds, and it is then killed.
int WaitForTool(pid_t pid, double limitSeconds);
// Whether condition() holds within limitSeconds, asked every few milliseconds.
bool WaitUntil(const std::function<bool()>& condition, double limitSeconds);
// The names in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

struct WavData
{
  int mChannels = 0;
  int mRate = 0;
  long long mFrames = 0;
  int mSubtype = 0;  // SF_FORMAT_FLOAT, SF_FORMAT_DOUBLE, ...
  std::vector<double> mSamples;  // interleaved

  double At(long long frame, int channel) const { return mSamples[static_cast<size_t>(frame * mChannels + channel)]; }
};

// sample(frame, channel) -> value; written in a libsndfile format
// (SF_FORMAT_FLAC | SF_FORMAT_PCM_16, ...), or as a 32-bit float WAV.
void WriteTestSound(const std::string& path, int format, int channels, int rate, long long frames,
                    const std::function<double(long long, int)>& sample);
void WriteTestWav(const std::string& path, int channels, int rate, long long frames,
                  const std::function<double(long long, int)>& sample);
WavData ReadTestWav(const std::string& path);
// A file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// A fresh, empty folder for one test's files.
std::string TestFolder();
