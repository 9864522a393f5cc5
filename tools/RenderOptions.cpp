/*
 * Turns the command line into a RenderOptions in one pass from left to right, stopping with a
 * message at the first malformed argument. Options fill their fields as they are met, while plain
 * names are collected and counted only at the end, because --help and --list can do without them.
 * NeedsRf64 stands apart from the parsing and works out the size of the sample data.
 */
#include "tools/RenderOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The defaults and ranges quoted here repeat the initial values in RenderOptions and the checks in
// the parser, so they have to change together.
const char* const kRenderUsage =
  "usage: halvane-render [--plugin PATH] IN.wav OUT.wav [options]\n"
  "       halvane-render [--plugin PATH] --list\n"
  "Renders IN.wav (mono or stereo, 1 Hz to 768 kHz, any format libsndfile reads)\n"
  "through a VST3 effect into OUT.wav (float WAV; RF64 beyond 4 GiB). \"-\" names\n"
  "standard input or output. The summary shows each --set value as the effect holds it.\n"
  "  --plugin PATH      .vst3 bundle or module file (default: TarvikHalvane.vst3 beside\n"
  "                     the tool, in the folder above it, in ~/.vst3, /usr/lib/vst3 or\n"
  "                     /usr/local/lib/vst3)\n"
  "  --block N          frames per block, 1..65536 (default 512)\n"
  "  --double           process in 64-bit samples and write a 64-bit WAV\n"
  "  --preset NAME      start from the factory preset NAME\n"
  "  --set \"TITLE=V\"    set parameter TITLE to the plain value V (or a list entry's text);\n"
  "                     repeatable (the last one for a title wins), applied as a\n"
  "                     restored state after any preset\n"
  "  --tail SECONDS     silence appended so the effect rings out (default 3; 0 keeps the length)\n"
  "  --list             print the parameters and presets, render nothing\n"
  "  --quiet            no summary line and no progress\n"
  "  --help             this text\n";

namespace {

std::string Trim(const std::string& s)
{
  // For " a b " b is 1 and e is 3, which keeps the three characters "a b". A string of blanks
  // alone has no b and gives an empty one.
  const size_t b = s.find_first_not_of(" \t");
  const size_t e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool ParseNumber(const char* text, double& value)
{
  // strtod sets errno on a range error but does not clear it on success.
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text, &end);
  // The whole text has to be a number: "" fails the first test, "12x" the second and "1e999" the
  // third. strtod also reads "inf" and "nan" without an error, which leaves them to isfinite.
  return end != text && *end == '\0' && errno == 0 && std::isfinite(value);
}

} // namespace

bool ParseRenderOptions(int argc, const char* const* argv, RenderOptions& o, std::string& error)
{
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    // Takes the next argument whatever it looks like and moves i past it, so "--tail --list" reads
    // "--list" as the tail's value and then refuses it as a number.
    auto value = [&](const char*& out) {
      if (i + 1 >= argc)
      {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (arg == "--plugin")
    {
      if (!value(v))
        return false;
      o.mPlugin = v;
    }
    else if (arg == "--block")
    {
      double n = 0;
      if (!value(v))
        return false;
      // "1e3" passes as 1000, while 2.5 differs from its floor and is refused.
      if (!ParseNumber(v, n) || n != std::floor(n) || n < 1 || n > 65536)
      {
        error = std::string("--block ") + v + ": give a whole number of frames from 1 to 65536";
        return false;
      }
      o.mBlock = static_cast<int>(n);
    }
    else if (arg == "--tail")
    {
      if (!value(v))
        return false;
      // The number goes straight into the options before its range is checked, so their contents
      // count only when the parser returns true.
      if (!ParseNumber(v, o.mTail) || o.mTail < 0 || o.mTail > 3600)
      {
        error = std::string("--tail ") + v + ": give seconds from 0 to 3600";
        return false;
      }
    }
    else if (arg == "--preset")
    {
      if (!value(v))
        return false;
      o.mPreset = v;
      if (o.mPreset.empty())
      {
        error = "--preset needs a name";
        return false;
      }
    }
    else if (arg == "--set")
    {
      if (!value(v))
        return false;
      const std::string s = v;
      // The last '=' divides the two, so a title may contain one but a value may not: "A=B=3" sets
      // "A=B" to "3".
      const size_t eq = s.rfind('=');
      const std::string title = eq == std::string::npos ? "" : Trim(s.substr(0, eq));
      const std::string text = eq == std::string::npos ? "" : Trim(s.substr(eq + 1));
      if (title.empty() || text.empty())
      {
        error = "--set \"" + s + "\": write it as \"TITLE=VALUE\", for example \"Room Height=10\"";
        return false;
      }
      // A repeated title keeps its first place in the list: A=1, B=2, A=3 ends as A=3, B=2.
      auto same = std::find_if(o.mSets.begin(), o.mSets.end(), [&](const auto& set) { return set.first == title; });
      if (same != o.mSets.end())
        same->second = text;
      else
        o.mSets.emplace_back(title, text);
    }
    else if (arg == "--double")
      o.mDouble = true;
    else if (arg == "--list")
      o.mList = true;
    else if (arg == "--quiet")
      o.mQuiet = true;
    else if (arg == "--help" || arg == "-h")
      o.mHelp = true;
    else if (arg.size() > 1 && arg[0] == '-')
    {
      // A lone "-" is too short to get here and counts as a file name.
      error = "unknown option " + arg;
      return false;
    }
    else
      files.push_back(arg);
  }
  if (o.mHelp)
    return true;
  // With file names beside it, --list still has to satisfy the count of two below.
  if (o.mList && files.empty())
    return true;
  if (files.size() != 2)
  {
    error = files.size() < 2 ? "give an input and an output file" : "too many file names";
    return false;
  }
  o.mInput = files[0];
  o.mOutput = files[1];
  return true;
}

bool NeedsRf64(long long frames, int channels, bool sample64)
{
  // The RIFF size field counts the whole file after its first 8 bytes; leave
  // room for the header chunks in front of the data.
  constexpr double kRiffLimit = 4294967295.0 - 4096.0;
  // The product is taken in double, where a large frame count cannot overflow an integer. Stereo
  // 32-bit samples take 8 bytes a frame, so 536870399 frames still fit and 536870400 do not.
  return static_cast<double>(frames) * channels * (sample64 ? 8 : 4) > kRiffLimit;
}
