/*
 * Builds an ordered list of paths where a bundle may lie and picks the first that exists, so the
 * list's order is the order of preference.
 */
#include "tools/BundleSearch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "tools/BesideTool.h"

std::vector<std::string> BundlePlaces(const std::string& bundleName, const std::string& buildRelative)
{
  std::vector<std::string> places = {PathBesideTool(bundleName), PathBesideTool(buildRelative)};
  // An unset or empty HOME adds no entry.
  if (const char* home = std::getenv("HOME"); home && *home)
    places.push_back(std::string(home) + "/.vst3/" + bundleName);
  places.push_back("/usr/lib/vst3/" + bundleName);
  places.push_back("/usr/local/lib/vst3/" + bundleName);
  // A tool that sits in one of these folders would name it twice.
  std::vector<std::string> unique;
  for (const std::string& p : places)
    if (std::find(unique.begin(), unique.end(), p) == unique.end())
      unique.push_back(p);
  return unique;
}

std::string FirstExisting(const std::vector<std::string>& places)
{
  for (const std::string& p : places)
  {
    struct stat st{};
    // Existence is the only test, whatever the file type; no match gives an empty string.
    if (stat(p.c_str(), &st) == 0)
      return p;
  }
  return {};
}
