#pragma once
// What the tools that write pictures and sounds check and make for their
// output: a PNG's name, the folder a tool writes into.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// Whether a file's name ends in ".png" (in any letter case) after a name of
// its own.
inline bool NamesAPng(const std::string& path)
{
  const size_t slash = path.find_last_of('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (name.size() <= 4)
    return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

// Makes folder and those above it when they do not exist; false, with a
// message from tool on standard error, when it cannot.
inline bool MakeOutputFolder(const char* tool, const std::string& folder)
{
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made)
    std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", tool, folder.c_str(), made.message().c_str());
  return !made;
}
