#pragma once
// How the tools match a name a user typed (a preset, a parameter title)
// against the names an effect gives: exactly, or else ignoring letter case.
#include <algorithm>
#include <cstddef>
#include <string>

namespace vst3host {

inline bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Index of the exact name, else of the first name equal ignoring case, else
// -1; an empty name matches nothing. get(i) gives name i of count.
template <typename Get>
int FindByName(std::size_t count, const std::string& name, Get get)
{
  if (name.empty())
    return -1;
  int folded = -1;
  for (std::size_t i = 0; i < count; ++i)
  {
    const std::string candidate = get(i);
    if (candidate == name)
      return static_cast<int>(i);
    if (folded < 0 && EqualIgnoringCase(candidate, name))
      folded = static_cast<int>(i);
  }
  return folded;
}

} // namespace vst3host
