/*
 * Turns a dotted version text into a number whose hexadecimal digits are the version's own, and on
 * macOS takes that text from the system's property list.
 */
#include "plug/OSVersion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if HALVANE_OS_MAC
#include <fstream>
#include <mutex>
#include <sstream>
#endif

int OSVersionCodeFromText(const char* productVersion)
{
  if (!productVersion || !productVersion[0])
    return 0;
  std::string text = productVersion;
  int dots = 0;
  for (char c : text)
    dots += c == '.';
  // Supplies the third part, so "13.4" becomes "13.4.0" and then 0x1340, in line with 0x1341 for
  // "13.4.1".
  if (dots < 2)
    text += ".0";
  std::string digits;
  for (char c : text)
    if (c != '.')
      digits += c;
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 16));
}

#if HALVANE_OS_MAC
int OSVersionCode()
{
  static std::once_flag once;
  static int code = 0;
  // Runs once even when threads race here; an early return leaves 0 for the rest of the process.
  std::call_once(once, [] {
    std::ifstream file("/System/Library/CoreServices/SystemVersion.plist");
    std::stringstream content;
    content << file.rdbuf();
    std::string plist = content.str();
    std::size_t key = plist.find("<key>ProductVersion</key>");
    if (key == std::string::npos)
      return;
    std::size_t open = plist.find("<string>", key);
    std::size_t close = plist.find("</string>", open);
    if (open == std::string::npos || close == std::string::npos)
      return;
    open += 8;
    code = OSVersionCodeFromText(plist.substr(open, close - open).c_str());
  });
  return code;
}
#endif
