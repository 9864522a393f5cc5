/*
 * Builds an ordered list of candidate paths for a bundle and picks the first that exists.
 * FindBundle walks the list from BundlePlaces and, when nothing is found, walks it again to name
 * each place in the error.
 */
#include "tools/host/BundleSearch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/host/BesideTool.h"

std::vector<std::string> BundlePlaces(const std::string& buildRelative)
{
  const std::string bundleName = std::filesystem::path(buildRelative).filename().string();
  std::vector<std::string> places = {PathBesideTool(bundleName), PathBesideTool(buildRelative)};
  // An unset or empty HOME adds no place, since the path would otherwise start at the root.
  if (const char* home = std::getenv("HOME"); home && *home)
    places.push_back(std::string(home) + "/.vst3/" + bundleName);
  places.push_back("/usr/lib/vst3/" + bundleName);
  places.push_back("/usr/local/lib/vst3/" + bundleName);
  // A tool that sits in one of these folders would name it twice.
  std::vector<std::string> unique;
  // Keeps the first of equal paths and so the order of preference, which sorting would lose.
  for (const std::string& p : places)
    if (std::find(unique.begin(), unique.end(), p) == unique.end())
      unique.push_back(p);
  return unique;
}

std::string FindBundle(const std::string& buildRelative, std::string& error)
{
  const std::vector<std::string> places = BundlePlaces(buildRelative);
  for (const std::string& p : places)
  {
    struct stat st{};
    if (stat(p.c_str(), &st) == 0)
      return p;
  }
  error = "found no " + std::filesystem::path(buildRelative).filename().string() + "; looked for";
  // p refers to the element itself, so comparing addresses picks out the first one.
  for (const std::string& p : places)
    error += (&p == &places.front() ? " " : ", ") + p;
  return {};
}
