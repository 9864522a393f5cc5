// halvane-render: renders a WAV file through a VST3 effect, hosting the module
// as a host does (module entry, factory, initialise, arrangement, set-up,
// blocks, teardown). See kRenderUsage for the command line.
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <optional>
#include <string>
#include <vector>

#include "sdk/vst3/helpers/HostParameterChanges.h"
#include "tools/PendingOutput.h"
#include "tools/RenderOptions.h"
#include "tools/host/BundleSearch.h"
#include "tools/host/EffectHost.h"
#include "tools/host/Vst3Module.h"

using vst3host::EffectHost;
using vst3host::ParamDesc;

namespace {

constexpr const char* kTool = "halvane-render";

int Fail(const std::string& message, int code = 1)
{
  std::fprintf(stderr, "%s: %s\n", kTool, message.c_str());
  return code;
}

// The bundle this build makes, wherever it was installed; with the places
// looked at when it is nowhere.
std::string DefaultPlugin(std::string& error)
{
  const std::string found = FindBundle(HALVANE_DEFAULT_PLUGIN_REL, error);
  if (found.empty())
    error += " (give --plugin PATH)";
  return found;
}

std::string Number(double v)
{
  char text[64];
  std::snprintf(text, sizeof(text), "%.10g", v);
  return text;
}

std::string IdText(vst3::ParamID id)
{
  char text[32];
  if (id < 0x10000)
    std::snprintf(text, sizeof(text), "%u", id);
  else
    std::snprintf(text, sizeof(text), "0x%08X", id);
  return text;
}

// A parameter as the effect holds it: the stored value and its display.
std::string PlayingValue(const EffectHost& fx, const ParamDesc& d)
{
  const double normalized = fx.Normalized(d.mId);
  return d.mTitle + " = " + Number(fx.ToPlain(d.mId, normalized)) + " (\"" + fx.DisplayText(d.mId, normalized) + "\")";
}

void PrintList(const EffectHost& fx, const std::string& file)
{
  std::printf("%s (%s)\n\nParameters:\n", fx.ClassName().c_str(), file.c_str());
  std::printf("  %-10s  %-22s  %-5s  %-21s  %s\n", "id", "title", "unit", "range", "default");
  for (const ParamDesc& d : fx.Parameters())
  {
    const std::string range = Number(d.mMin) + " .. " + Number(d.mMax);
    std::string def = Number(d.mDefault);
    if (!d.mDefaultText.empty())
      def += " (\"" + d.mDefaultText + "\")";
    std::printf("  %-10s  %-22s  %-5s  %-21s  %s\n", IdText(d.mId).c_str(), d.mTitle.c_str(), d.mUnits.c_str(),
                range.c_str(), def.c_str());
  }
  std::printf("\nPresets:\n");
  if (fx.Presets().empty())
    std::printf("  (none)\n");
  for (size_t k = 0; k < fx.Presets().size(); ++k)
    std::printf("  %2zu  %s\n", k, fx.Presets()[k].c_str());
}

struct PlainSet
{
  const ParamDesc* mParam;
  double mValue;
};

// Title and text of each --set, resolved into a parameter and a plain value.
bool ResolveSets(const EffectHost& fx, const RenderOptions& o, std::vector<PlainSet>& sets, std::string& error)
{
  for (const auto& [title, text] : o.mSets)
  {
    const ParamDesc* d = fx.FindParameter(title);
    if (!d)
    {
      error = "no parameter \"" + title + "\" (halvane-render --list shows them)";
      return false;
    }
    if (d->mFlags & (vst3::ParameterInfo::kIsProgramChange | vst3::ParameterInfo::kIsBypass))
    {
      error = "\"" + d->mTitle + "\" is not in the effect's state; use --preset for presets";
      return false;
    }
    char* end = nullptr;
    double plain = std::strtod(text.c_str(), &end);
    double normalized = 0;
    if (end == text.c_str() || *end != '\0' || !std::isfinite(plain))
    {
      if (!fx.ValueOfText(d->mId, text, normalized))
      {
        error = "\"" + d->mTitle + "=" + text + "\": not a number nor one of the parameter's texts";
        return false;
      }
      plain = fx.ToPlain(d->mId, normalized);
    }
    const double lo = std::min(d->mMin, d->mMax), hi = std::max(d->mMin, d->mMax);
    if (plain < lo || plain > hi)
    {
      error = "\"" + d->mTitle + "=" + text + "\": outside the range " + Number(lo) + " .. " + Number(hi);
      return false;
    }
    // Titles that differ only in letter case name one parameter: the last wins.
    auto same = std::find_if(sets.begin(), sets.end(), [&](const PlainSet& s) { return s.mParam == d; });
    if (same != sets.end())
      same->mValue = plain;
    else
      sets.push_back({d, plain});
  }
  return true;
}

// The state holds one little-endian double of plain value per parameter id,
// then the effect's own fields. The current value at each offset is checked
// first, so that a state of another layout is refused rather than corrupted.
bool ApplySets(EffectHost& fx, const std::vector<PlainSet>& sets, std::string& error)
{
  std::vector<unsigned char> state;
  if (!fx.GetState(state, error))
    return false;
  for (const PlainSet& s : sets)
  {
    const size_t at = static_cast<size_t>(s.mParam->mId) * 8;
    const double current = fx.ToPlain(s.mParam->mId, fx.Normalized(s.mParam->mId));
    const double tolerance = 1e-6 * std::max(1.0, std::fabs(s.mParam->mMax - s.mParam->mMin));
    double stored = 0;
    if (at + 8 <= state.size())
      std::memcpy(&stored, state.data() + at, 8);
    if (at + 8 > state.size() || !(std::fabs(stored - current) <= tolerance))
    {
      error = "the effect's state does not hold \"" + s.mParam->mTitle + "\" as a plain value at its index";
      return false;
    }
    std::memcpy(state.data() + at, &s.mValue, 8);
  }
  if (!fx.SetState(state, error))
    return false;
  for (const PlainSet& s : sets)
  {
    const double now = fx.ToPlain(s.mParam->mId, fx.Normalized(s.mParam->mId));
    if (std::fabs(now - s.mValue) > 1e-6 * std::max(1.0, std::fabs(s.mParam->mMax - s.mParam->mMin)))
      std::fprintf(stderr, "%s: note: \"%s\" reads %s after the restore (the effect changed it)\n", kTool,
                   s.mParam->mTitle.c_str(), Number(now).c_str());
  }
  return true;
}

bool SameFile(const std::string& a, const std::string& b)
{
  struct stat sa{}, sb{};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Effects may print while they process (the framework traces its buffer
// attachment for 32-bit hosts); the tool's own output stays readable.
class QuietStdout
{
public:
  QuietStdout()
  {
    std::fflush(stdout);
    mSaved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (mSaved >= 0 && null >= 0)
      dup2(null, STDOUT_FILENO);
    if (null >= 0)
      close(null);
  }
  ~QuietStdout()
  {
    std::fflush(stdout);
    if (mSaved >= 0)
    {
      dup2(mSaved, STDOUT_FILENO);
      close(mSaved);
    }
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

private:
  int mSaved = -1;
};

// Copies what is left of one descriptor into another.
bool CopyDescriptor(int from, int to)
{
  char buffer[1 << 16];
  for (;;)
  {
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return false;
    if (n == 0)
      return true;
    for (ssize_t done = 0; done < n;)
    {
      const ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0)
        return false;
      done += w;
    }
  }
}

// The file rendered. libsndfile reads some formats (FLAC among them) only
// from a file it can seek in, so standard input that is not a plain file is
// first copied into an unnamed temporary one.
class InputFile
{
public:
  ~InputFile()
  {
    if (mFile)
      sf_close(mFile);
    if (mSpool)
      std::fclose(mSpool);
  }

  bool Open(const std::string& path, SF_INFO& info, std::string& error)
  {
    struct stat st{};
    if (path != "-" || (fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)))
      mFile = sf_open(path.c_str(), SFM_READ, &info);
    else
    {
      mSpool = std::tmpfile();
      if (!mSpool || !CopyDescriptor(STDIN_FILENO, fileno(mSpool)) || lseek(fileno(mSpool), 0, SEEK_SET) != 0)
      {
        error = std::string("cannot read standard input: ") + std::strerror(errno);
        return false;
      }
      mFile = sf_open_fd(fileno(mSpool), SFM_READ, &info, SF_FALSE);
    }
    if (!mFile)
    {
      error = "cannot read " + path + ": " + sf_strerror(nullptr);
      return false;
    }
    return true;
  }

  SNDFILE* Handle() const { return mFile; }

private:
  SNDFILE* mFile = nullptr;
  std::FILE* mSpool = nullptr;
};

// The rendered file. A named file is written beside its name and takes it
// only when complete, so that a failed or interrupted render leaves nothing
// that looks like a result and a file of that name as it was. Standard
// output gets the file through an unnamed temporary one: a WAV header can
// only be completed by seeking back, which a pipe cannot do. A device or a
// pipe given by name is written in place.
class OutputFile
{
public:
  ~OutputFile()
  {
    if (mFile)
      sf_close(mFile);
    if (mTemp)
      std::fclose(mTemp);
  }

  bool Open(const std::string& path, SF_INFO& info, std::string& error)
  {
    mPath = path;
    mToStdout = path == "-";
    int fd = -1;
    if (mToStdout)
    {
      mTemp = std::tmpfile();
      if (!mTemp)
      {
        error = std::string("cannot make a temporary file for standard output: ") + std::strerror(errno);
        return false;
      }
      fd = fileno(mTemp);
    }
    else if (PendingOutput::Replaceable(path))
    {
      mReplacing = true;
      fd = mPending.Create(path, error);
      if (fd < 0)
      {
        error = "cannot write " + path + ": " + error;
        return false;
      }
    }
    mFile = fd >= 0 ? sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE) : sf_open(path.c_str(), SFM_WRITE, &info);
    if (!mFile)
    {
      error = "cannot write " + path + ": " + sf_strerror(nullptr);
      return false;
    }
    // The peak chunk carries the time of writing: the same render would
    // never give the same bytes twice.
    sf_command(mFile, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    return true;
  }

  SNDFILE* Handle() const { return mFile; }
  bool ToStdout() const { return mToStdout; }

  // Completes the file; its name or standard output then receives it whole.
  bool Finish(std::string& error)
  {
    const int closed = sf_close(mFile);
    mFile = nullptr;
    if (closed != 0)
    {
      error = "cannot finish " + mPath;
      return false;
    }
    if (mReplacing && !mPending.Commit(error))
      return false;
    if (mToStdout && !CopyToStdout())
    {
      error = std::string("cannot write to standard output: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

private:
  bool CopyToStdout()
  {
    std::fflush(stdout);
    const int fd = fileno(mTemp);
    return lseek(fd, 0, SEEK_SET) == 0 && CopyDescriptor(fd, STDOUT_FILENO);
  }

  std::string mPath;
  PendingOutput mPending;
  SNDFILE* mFile = nullptr;
  std::FILE* mTemp = nullptr;
  bool mToStdout = false;
  bool mReplacing = false;
};

// Planar block buffers in the set-up's sample size, and the interleaved frames
// the files exchange.
template <typename Sample>
struct Blocks
{
  std::vector<std::vector<Sample>> mIn, mOut;
  std::vector<void*> mInPtrs, mOutPtrs;
  std::vector<Sample> mFrames;

  Blocks(int channels, int block)
    : mIn(channels, std::vector<Sample>(block)), mOut(channels, std::vector<Sample>(block)),
      mFrames(static_cast<size_t>(channels) * block)
  {
    for (int c = 0; c < channels; ++c)
    {
      mInPtrs.push_back(mIn[c].data());
      mOutPtrs.push_back(mOut[c].data());
    }
  }
};

sf_count_t ReadFrames(SNDFILE* f, float* p, sf_count_t n) { return sf_readf_float(f, p, n); }
sf_count_t ReadFrames(SNDFILE* f, double* p, sf_count_t n) { return sf_readf_double(f, p, n); }
sf_count_t WriteFrames(SNDFILE* f, const float* p, sf_count_t n) { return sf_writef_float(f, p, n); }
sf_count_t WriteFrames(SNDFILE* f, const double* p, sf_count_t n) { return sf_writef_double(f, p, n); }

template <typename Sample>
int Render(EffectHost& fx, SNDFILE* in, SNDFILE* out, sf_count_t inFrames, sf_count_t total, int block,
           vst3::ParameterChanges* firstChanges, bool progress)
{
  const int channels = fx.Channels();
  Blocks<Sample> b(channels, block);
  sf_count_t done = 0;
  int lastTenth = 0;
  while (done < total)
  {
    const int n = static_cast<int>(std::min<sf_count_t>(block, total - done));
    std::fill(b.mFrames.begin(), b.mFrames.end(), Sample(0));
    if (done < inFrames)
    {
      const sf_count_t want = std::min<sf_count_t>(n, inFrames - done);
      if (ReadFrames(in, b.mFrames.data(), want) != want)
        return Fail("the input file ended early");
    }
    // Outputs start silent: an effect that leaves a channel unwritten must
    // not repeat the previous block.
    for (int c = 0; c < channels; ++c)
    {
      for (int i = 0; i < n; ++i)
        b.mIn[c][i] = b.mFrames[static_cast<size_t>(i) * channels + c];
      std::fill(b.mOut[c].begin(), b.mOut[c].end(), Sample(0));
    }
    if (!fx.Process(b.mInPtrs.data(), b.mOutPtrs.data(), n, done == 0 ? firstChanges : nullptr))
      return Fail("the effect failed a block at frame " + std::to_string(done));
    for (int c = 0; c < channels; ++c)
      for (int i = 0; i < n; ++i)
        b.mFrames[static_cast<size_t>(i) * channels + c] = b.mOut[c][i];
    if (WriteFrames(out, b.mFrames.data(), n) != n)
      return Fail(std::string("cannot write the output: ") + sf_strerror(out));
    done += n;
    const int tenth = static_cast<int>(10 * done / total);
    if (progress && tenth > lastTenth)
    {
      lastTenth = tenth;
      std::fprintf(stderr, "%s: %d %%\n", kTool, 10 * tenth);
    }
  }
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  RenderOptions o;
  std::string error;
  if (!ParseRenderOptions(argc, argv, o, error))
  {
    std::fprintf(stderr, "%s: %s\n%s", kTool, error.c_str(), kRenderUsage);
    return 2;
  }
  if (o.mHelp)
  {
    std::fputs(kRenderUsage, stdout);
    return 0;
  }

  InputFile in;
  SF_INFO inInfo{};
  if (!o.mList)
  {
    std::error_code ec;
    if (o.mInput != "-" && std::filesystem::is_directory(o.mInput, ec))
      return Fail(o.mInput + " is a directory, not a sound file");
    if (!in.Open(o.mInput, inInfo, error))
      return Fail(error);
    if (inInfo.channels != 1 && inInfo.channels != 2)
      return Fail(o.mInput + " has " + std::to_string(inInfo.channels) +
                  " channels; only mono and stereo files are rendered");
    if (inInfo.samplerate < kMinRenderRate || inInfo.samplerate > kMaxRenderRate)
      return Fail(o.mInput + " runs at " + std::to_string(inInfo.samplerate) +
                  " Hz; rates from 1 Hz to 768000 Hz are rendered");
    if (o.mOutput != "-" && SameFile(o.mInput, o.mOutput))
      return Fail("the output would overwrite the input " + o.mInput);
  }

  // Standard output is the audio's from here on when it receives the file.
  std::optional<QuietStdout> quiet;
  if (!o.mList && o.mOutput == "-")
    quiet.emplace();

  vst3host::Vst3Module module;
  const std::string plugin = o.mPlugin.empty() ? DefaultPlugin(error) : o.mPlugin;
  if (plugin.empty())
    return Fail(error);
  if (!module.Load(plugin, error))
    return Fail("the module does not load: " + error);
  EffectHost fx;
  if (!fx.Open(module.Factory(), u"halvane-render", error))
    return Fail(error);

  if (o.mList)
  {
    PrintList(fx, module.File());
    return 0;
  }

  int preset = -1;
  if (!o.mPreset.empty())
  {
    preset = fx.FindPreset(o.mPreset);
    if (preset < 0 || !fx.ProgramChangeParameter())
    {
      std::string known;
      for (const std::string& name : fx.Presets())
        known += (known.empty() ? "" : ", ") + ("\"" + name + "\"");
      return Fail("no preset \"" + o.mPreset + "\"" +
                  (known.empty() ? std::string(" (the effect has none)") : "; presets: " + known));
    }
  }
  std::vector<PlainSet> sets;
  if (!ResolveSets(fx, o, sets, error))
    return Fail(error);

  if (!fx.SetChannels(inInfo.channels, error))
    return Fail(error);
  // Set-ups before activation, as hosts restore a session: state edits first
  // when no preset has to come before them.
  if (preset < 0 && !sets.empty() && !ApplySets(fx, sets, error))
    return Fail(error);
  if (!fx.Start(inInfo.samplerate, o.mBlock, o.mDouble, error))
    return Fail(error);
  if (!quiet)
    quiet.emplace();

  // The preset travels as a program change in the first block's queue. With
  // --set as well it goes in an empty block of its own, so that the edits
  // apply on top of it.
  vst3::ParameterChanges changes(4, 4);
  vst3::ParameterChanges* firstChanges = nullptr;
  if (preset >= 0)
  {
    changes.addChange(fx.ProgramChangeParameter()->mId, fx.PresetValue(preset), 0);
    firstChanges = &changes;
    if (!sets.empty())
    {
      float silence = 0;
      std::vector<void*> ptrs(static_cast<size_t>(inInfo.channels), &silence);
      std::vector<double> silence64(1, 0.0);
      if (o.mDouble)
        std::fill(ptrs.begin(), ptrs.end(), silence64.data());
      std::vector<void*> outs = ptrs;
      fx.Process(ptrs.data(), outs.data(), 0, &changes);
      firstChanges = nullptr;
      if (!ApplySets(fx, sets, error))
        return Fail(error);
    }
  }

  const sf_count_t tailFrames = static_cast<sf_count_t>(std::llround(o.mTail * inInfo.samplerate));
  const sf_count_t total = inInfo.frames + tailFrames;

  OutputFile out;
  SF_INFO outInfo{};
  outInfo.samplerate = inInfo.samplerate;
  outInfo.channels = inInfo.channels;
  outInfo.format = (NeedsRf64(total, inInfo.channels, o.mDouble) ? SF_FORMAT_RF64 : SF_FORMAT_WAV) |
                   (o.mDouble ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
  if (!out.Open(o.mOutput, outInfo, error))
    return Fail(error);

  const bool progress = !o.mQuiet && total >= 30LL * inInfo.samplerate;
  const int rc = o.mDouble
                   ? Render<double>(fx, in.Handle(), out.Handle(), inInfo.frames, total, o.mBlock, firstChanges, progress)
                   : Render<float>(fx, in.Handle(), out.Handle(), inInfo.frames, total, o.mBlock, firstChanges, progress);
  fx.Stop();
  quiet.reset();
  if (rc != 0)
    return rc;
  if (!out.Finish(error))
    return Fail(error);

  if (!o.mQuiet)
  {
    std::string what = preset >= 0 ? "preset \"" + fx.Presets()[static_cast<size_t>(preset)] + "\"" : "initial state";
    for (const PlainSet& s : sets)
      what += ", " + PlayingValue(fx, *s.mParam);
    // Standard output carries the audio; the summary goes beside it.
    std::fprintf(out.ToStdout() ? stderr : stdout, "wrote %s (%.2f s %s, %d Hz, %s; %s)\n",
                 out.ToStdout() ? "standard output" : o.mOutput.c_str(),
                 static_cast<double>(total) / inInfo.samplerate, inInfo.channels == 1 ? "mono" : "stereo",
                 inInfo.samplerate, o.mDouble ? "64-bit float" : "32-bit float", what.c_str());
  }
  return 0;
}
