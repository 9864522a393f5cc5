// Renders the test signal through the engine with the default settings and
// writes the dry and the processed signal as 32-bit float WAV files.
// See kUsage; --dry-only writes the test signal alone, for renders through
// the plug-in module.
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "reverb/DWNReverb.h"
#include "tools/DefaultReverb.h"
#include "tools/TestSignal.h"
#include "tools/ToolOutput.h"

namespace {

// Takes interleaved stereo: frames counts left-right pairs, so samples must hold at least 2 *
// frames values.
bool WriteWav(const std::string& path, const std::vector<double>& samples, int frames, int rate) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    // A failed open leaves no handle to ask, so the null handle fetches the library's last open
    // error.
    std::fprintf(stderr, "halvane-demo: cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  // Takes and returns frames, not single values; libsndfile converts the doubles to the file's
  // 32-bit floats.
  const sf_count_t written = sf_writef_double(file, samples.data(), frames);
  sf_close(file);
  if (written != frames) {
    std::fprintf(stderr, "halvane-demo: short write to %s\n", path.c_str());
    return false;
  }
  return true;
}

constexpr const char* kUsage =
    "usage: halvane-demo [--dry-only] [DIR]\n"
    "Writes the test signal as DIR/demo-dry.wav and, through the reverb with its\n"
    "default settings, as DIR/demo-wet.wav (32-bit float WAV; DIR defaults to out\n"
    "and is made when it does not exist).\n"
    "  --dry-only  write the test signal alone\n"
    "  --help      this text\n";

}  // namespace

int main(int argc, char** argv) {
  bool dryOnly = false;
  std::string dir = "out";
  // dir starts out filled with the default, so it cannot itself show whether a folder was named.
  bool dirGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--dry-only") {
      dryOnly = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "halvane-demo: unknown option %s\n%s", arg.c_str(), kUsage);
      return 2;
    } else if (dirGiven) {
      std::fprintf(stderr, "halvane-demo: give one folder\n%s", kUsage);
      return 2;
    } else {
      // A lone "-" also lands here, because the option test needs more than one character.
      dir = arg;
      dirGiven = true;
    }
  }
  constexpr int kBlock = 512;

  if (!MakeOutputFolder("halvane-demo", dir)) return 1;
  const TestSignal dry = MakeTestSignal();
  const std::string dryPath = dir + "/demo-dry.wav";
  if (!WriteWav(dryPath, dry.mSamples, dry.mFrames, dry.mSampleRate)) return 1;
  // The cast keeps the fraction: 72000 frames at 48000 Hz give 1.5, where integer division would
  // give 1.
  const double seconds = static_cast<double>(dry.mFrames) / dry.mSampleRate;
  std::printf("wrote %s (test signal, %.2f s stereo, %d Hz, 32-bit float)\n", dryPath.c_str(), seconds,
              dry.mSampleRate);
  if (dryOnly) return 0;

  // Constructed only when control gets here, so --dry-only never builds the engine.
  static DWNReverb reverb;  // 140 lines of two seconds each: not on the stack
  // kBlock is the largest block announced to the engine, and the loop below must not exceed it.
  SetUpReverb(reverb, dry.mSampleRate, kBlock);

  // ProcessBlock overwrites its buffer, so it works on a copy.
  std::vector<double> wet = dry.mSamples;
  for (int at = 0; at < dry.mFrames; at += kBlock) {
    // The last block may be short: 1000 frames run as 512, then 488.
    const int n = std::min(kBlock, dry.mFrames - at);
    // Two values per frame: frame 512 starts at index 1024.
    reverb.ProcessBlock(wet.data() + 2 * static_cast<size_t>(at), n);
  }

  const std::string wetPath = dir + "/demo-wet.wav";
  // Same frame count as the dry file, so reverb still ringing after the last frame is cut off.
  if (!WriteWav(wetPath, wet, dry.mFrames, dry.mSampleRate)) return 1;
  std::printf("wrote %s (through the reverb: room 4 x 4.56 x 5.56 m, mix 50 %%)\n", wetPath.c_str());
  return 0;
}
