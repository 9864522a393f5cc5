#include "tests/tools/RenderToolRunner.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Quote(const std::string& s)
{
  std::string q = "'";
  for (char c : s)
    q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

} // namespace

std::string FileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string TestFolder()
{
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/')
      c = '_';
  const std::filesystem::path dir = std::filesystem::path(HALVANE_TEST_OUTPUT_DIR) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

ToolRun RunRenderTool(const std::vector<std::string>& args, const std::string& shellPrefix, bool throughPipe,
                      const std::string& pipedInput)
{
  return RunTool(HALVANE_RENDER_TOOL, args, shellPrefix, throughPipe, pipedInput);
}

ToolRun RunTool(const std::string& program, const std::vector<std::string>& args, const std::string& shellPrefix,
                bool throughPipe, const std::string& pipedInput)
{
  const std::string out = std::filesystem::temp_directory_path() / ("halvane-render-out-" + std::to_string(getpid()));
  const std::string err = out + ".err";
  const std::string code = out + ".code";
  std::string tool = Quote(program);
  for (const std::string& a : args)
    tool += " " + Quote(a);
  if (!pipedInput.empty())
    tool = "cat " + Quote(pipedInput) + " | " + tool;
  std::string cmd = shellPrefix.empty() ? "" : shellPrefix + "; ";
  // Through a pipe the shell reports the last command's status, so the tool's own is kept in a file.
  if (throughPipe)
    cmd += "{ " + tool + " 2>" + Quote(err) + "; echo $? >" + Quote(code) + "; } | cat >" + Quote(out);
  else
    cmd += tool + " >" + Quote(out) + " 2>" + Quote(err);
  const int status = std::system(cmd.c_str());
  ToolRun r;
  r.mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (throughPipe)
    r.mExitCode = std::atoi(FileBytes(code).c_str());
  r.mOut = FileBytes(out);
  r.mErr = FileBytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  std::filesystem::remove(code);
  return r;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteTestWav(const std::string& path, int channels, int rate, long long frames,
                  const std::function<double(long long, int)>& sample)
{
  WriteTestSound(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, channels, rate, frames, sample);
}

void WriteTestSound(const std::string& path, int format, int channels, int rate, long long frames,
                    const std::function<double(long long, int)>& sample)
{
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
  std::vector<double> s(static_cast<size_t>(frames * channels));
  for (long long i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i * channels + c)] = sample(i, c);
  EXPECT_EQ(sf_writef_double(f, s.data(), frames), frames);
  sf_close(f);
}

WavData ReadTestWav(const std::string& path)
{
  WavData w;
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f)
  {
    ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
    return w;
  }
  w.mChannels = info.channels;
  w.mRate = info.samplerate;
  w.mFrames = info.frames;
  w.mSubtype = info.format & SF_FORMAT_SUBMASK;
  w.mSamples.resize(static_cast<size_t>(info.frames * info.channels));
  sf_readf_double(f, w.mSamples.data(), info.frames);
  sf_close(f);
  return w;
}
