/*
 * Starts programs as child processes, captures what they print, and writes and reads sound files
 * through libsndfile. RunTool puts a whole shell command together, sends its streams to temporary
 * files, waits for it, then loads those files into a ToolRun; RunRenderTool does the same with the
 * program fixed. StartTool forks and returns at once, so its process id belongs with WaitForTool,
 * which collects the child's status. WaitUntil is the polling loop under WaitForTool and serves
 * tests directly as well.
 */
#include "tests/tools/RenderToolRunner.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string Quote(const std::string& s)
{
  // Inside single quotes the shell takes each character as it is except the quote itself, so a
  // quote closes the string, adds an escaped one and opens it again: it's becomes 'it'\''s'.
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
  // Needs a running test, whose suite and name become the folder's name.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/')
      c = '_';
  const std::filesystem::path dir = std::filesystem::path(HALVANE_TEST_OUTPUT_DIR) / name;
  // Files from an earlier run would otherwise be taken for this run's output.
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
  // The process id keeps test processes that run side by side from sharing files.
  const std::string out = std::filesystem::temp_directory_path() / ("halvane-render-out-" + std::to_string(getpid()));
  const std::string err = out + ".err";
  const std::string code = out + ".code";
  std::string tool = Quote(program);
  for (const std::string& a : args)
    tool += " " + Quote(a);
  if (!pipedInput.empty())
    tool = "cat " + Quote(pipedInput) + " | " + tool;
  // The prefix runs in the same shell, so its directory, limits and exports hold for the tool too.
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

pid_t StartTool(const std::string& program, const std::vector<std::string>& args, const std::string& errPath)
{
  // Built before the fork, because allocating memory in the child of a threaded process can
  // deadlock.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid != 0)
    return pid;
  // The child: only calls that are safe after a fork, then the tool.
  for (int sig : {SIGINT, SIGTERM, SIGHUP})
    signal(sig, SIG_DFL);
  // A signal mask survives exec, so a signal blocked in the test runner would stay blocked in the
  // tool.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  const int null = open("/dev/null", O_RDWR);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (null < 0 || err < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0 ||
      dup2(err, STDERR_FILENO) < 0)
    _exit(126);
  execv(program.c_str(), argv.data());
  // Reached only when execv failed. _exit skips the exit handlers and stdio buffers copied from
  // the parent.
  _exit(127);
}

bool WaitUntil(const std::function<bool()>& condition, double limitSeconds)
{
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  for (;;)
  {
    // Asked before the clock is read, so even a limit of zero gives the condition one chance.
    if (condition())
      return true;
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

int WaitForTool(pid_t pid, double limitSeconds)
{
  int status = -1;
  // With WNOHANG waitpid returns 0 while the child runs and its id once it has ended.
  if (WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limitSeconds))
    return status;
  kill(pid, SIGKILL);
  // Collects the killed child, which would otherwise stay as a zombie.
  waitpid(pid, &status, 0);
  return -1;
}

std::vector<std::string> FolderNames(const std::string& folder)
{
  std::vector<std::string> names;
  std::error_code error;
  // With an error code a missing folder gives no entries instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    names.push_back(entry.path().filename().string());
  // Directory order is unspecified, and tests compare the whole list.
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
  // Ends only this function; the calling test goes on with the failure recorded.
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
  // libsndfile expects the format field to be zero when it opens a file for reading.
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f)
  {
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // an empty WavData returned.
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
