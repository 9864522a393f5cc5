#pragma once

#include <string>

// A named output written under a temporary name in the folder it ends up
// in and renamed over its name once complete: a file already of that name
// stays as it was until then, and a write that fails or is interrupted
// leaves neither a partial file nor the temporary one. SIGINT, SIGTERM and
// SIGHUP (unless ignored when the tool started) remove the temporary file
// and then end the process as the signal would have. One at a time in a
// process. Linux.
class PendingOutput
{
public:
  PendingOutput() = default;
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  // Whether path can be replaced that way: it names nothing yet or a plain
  // file (through a link too). A device or a pipe is written in place.
  static bool Replaceable(const std::string& path);

  // Makes the temporary file for path; its descriptor, still ours, or -1
  // with an error.
  int Create(const std::string& path, std::string& error);

  // Closes the temporary file and renames it over the path.
  bool Commit(std::string& error);

private:
  void Discard();

  std::string mTarget;
  std::string mTemp;
  int mFd = -1;
};
