#pragma once
// A host's top-level window for the Windows editor suites: it records the
// keys the editor passes on, and the helpers pump its messages and answer
// the modal windows (menus, dialogs) that the editor opens.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest
{
struct HostKey
{
  UINT mMessage;
  WPARAM mKey;
};

// The keys the last created host window received.
std::vector<HostKey>& HostKeys();

HWND CreateHostWindow(int width = 700, int height = 520);

// Dispatches the thread's messages for about ms milliseconds.
void Pump(int ms);

// Calls action every 50 ms, from inside whatever modal loop runs then (a
// thread timer fires inside menu and dialog loops), until it answers true
// or ten seconds have passed.
void WhenReady(std::function<bool()> action);

// The first visible top-level window of this process with the class, or null.
HWND FindModalWindow(const char* className);

// A Linux path as Wine's Z: drive sees it; Windows paths pass unchanged.
std::string WinePath(const std::string& path);
} // namespace wintest
