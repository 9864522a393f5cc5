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
// or ten seconds have passed; actions queued meanwhile follow in turn.
void WhenReady(std::function<bool()> action);

// Answers the next dialog (a file, colour or message box, titled title when
// given): types typed into its file-name field when given, then presses
// the button.
void AnswerDialog(int button, const std::string& typed = "", const char* title = nullptr);

// Answers the next colour dialog (titled title when given) with colour,
// typed into its red, green and blue fields, then OK.
void AnswerColourDialog(COLORREF colour, const char* title = nullptr);

// Feeds keys to the next popup menu, one a timer tick, as a user types them.
void AnswerMenu(std::vector<WPARAM> keys);

// The first visible top-level window of this process with the class, or null.
HWND FindModalWindow(const char* className);

// A Linux path as Wine's Z: drive sees it; Windows paths pass unchanged.
std::string WinePath(const std::string& path);
} // namespace wintest
