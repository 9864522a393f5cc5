/*
 * Finds the running executable through /proc/self/exe and resolves a path against its folder.
 */
#include "tools/host/BesideTool.h"

#include <limits.h>
#include <unistd.h>

#include <filesystem>

std::string PathBesideTool(const std::string& relative)
{
  char exe[PATH_MAX];
  // readlink adds no terminator, so one byte is kept back for it.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (n <= 0)
    return relative;
  exe[n] = '\0';
  std::string dir(exe);
  dir.resize(dir.find_last_of('/') + 1);
  return std::filesystem::path(dir + relative).lexically_normal().string();
}
