#include "tools/PendingOutput.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// What the signal handler may read: a fixed buffer and a flag, never a
// std::string that the main flow might be reallocating.
char gPendingPath[PATH_MAX];
volatile sig_atomic_t gPending = 0;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void RemovePendingAndDie(int sig)
{
  if (gPending)
    unlink(gPendingPath);
  // SA_RESETHAND has put the default action back, and SA_NODEFER lets it
  // act at once: the process ends with the signal's own status.
  raise(sig);
  _exit(128 + sig);
}

void CatchSignals()
{
  static bool caught = false;
  if (caught)
    return;
  caught = true;
  for (int sig : kSignals)
  {
    struct sigaction old{};
    // A signal ignored when the tool started (nohup, a background job)
    // stays ignored.
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
      continue;
    struct sigaction sa{};
    sa.sa_handler = RemovePendingAndDie;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigaction(sig, &sa, nullptr);
  }
}

// Holds the signals back while the pending name and the file on disk change
// together, so that the handler never sees one without the other.
class SignalsHeld
{
public:
  SignalsHeld()
  {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : kSignals)
      sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &mSaved);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &mSaved, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
  sigset_t mSaved;
};

std::string Reason() { return std::strerror(errno); }

} // namespace

PendingOutput::~PendingOutput()
{
  Discard();
}

bool PendingOutput::Replaceable(const std::string& path)
{
  struct stat st{};
  if (stat(path.c_str(), &st) != 0)
    return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

int PendingOutput::Create(const std::string& path, std::string& error)
{
  // Through a link the file it names is replaced, and the link stays.
  mTarget = path;
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
  {
    char* real = realpath(path.c_str(), nullptr);
    if (!real)
    {
      error = "cannot follow the link " + path + ": " + Reason();
      return -1;
    }
    mTarget = real;
    std::free(real);
  }
  const size_t slash = mTarget.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : mTarget.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? mTarget : mTarget.substr(slash + 1);

  // A replaced file keeps its permissions; a new one gets the umask's, as
  // a file the tool opened itself would.
  struct stat existing{};
  const bool replaces = stat(mTarget.c_str(), &existing) == 0;
  // A file we may not write stays, as it would if it were written in place.
  if (replaces && access(mTarget.c_str(), W_OK) != 0)
  {
    error = Reason();
    return -1;
  }

  CatchSignals();
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    const std::string temp =
        folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
    if (temp.size() >= sizeof gPendingPath)
    {
      error = "the name " + temp + " is too long";
      return -1;
    }
    SignalsHeld held;
    const int fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
      continue;
    if (fd < 0)
    {
      error = "cannot make a temporary file beside it: " + Reason();
      return -1;
    }
    std::memcpy(gPendingPath, temp.c_str(), temp.size() + 1);
    gPending = 1;
    mTemp = temp;
    mFd = fd;
    if (replaces)
      fchmod(fd, existing.st_mode & 07777);
    return fd;
  }
  error = "cannot make a temporary file beside it: every name tried is taken";
  return -1;
}

bool PendingOutput::Commit(std::string& error)
{
  const int fd = mFd;
  mFd = -1;
  if (close(fd) != 0)
  {
    error = "cannot finish " + mTemp + ": " + Reason();
    return false;
  }
  SignalsHeld held;
  if (rename(mTemp.c_str(), mTarget.c_str()) != 0)
  {
    error = "cannot rename " + mTemp + " to " + mTarget + ": " + Reason();
    return false;
  }
  gPending = 0;
  mTemp.clear();
  return true;
}

void PendingOutput::Discard()
{
  if (mFd >= 0)
    close(mFd);
  mFd = -1;
  if (mTemp.empty())
    return;
  SignalsHeld held;
  unlink(mTemp.c_str());
  gPending = 0;
  mTemp.clear();
}
