#pragma once
// The SDK's plain text object, passed for names and display texts; we cover
// construction, assignment, appending and reading it back.
#include <cstdint>
#include <cstring>
#include <string>

class AAX_CString
{
public:
  AAX_CString() = default;
  AAX_CString(const char* text) : mText(text ? text : "") {}
  AAX_CString(const std::string& text) : mText(text) {}

  const char* Get() const { return mText.c_str(); }
  const std::string& StdString() const { return mText; }
  uint32_t Length() const { return static_cast<uint32_t>(mText.size()); }
  void Clear() { mText.clear(); }
  void Set(const char* text) { mText = text ? text : ""; }
  AAX_CString& Append(const AAX_CString& other)
  {
    mText += other.mText;
    return *this;
  }
  AAX_CString& Append(const char* text)
  {
    mText += text ? text : "";
    return *this;
  }
  bool operator==(const AAX_CString& other) const { return mText == other.mText; }
  bool operator==(const char* other) const { return mText == (other ? other : ""); }

private:
  std::string mText;
};
