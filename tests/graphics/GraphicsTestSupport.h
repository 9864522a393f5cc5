#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/IGraphicsHeadless.h"
#include "sdk/draw/LICE_Font.h"
#include "tests/plug/TestPlug.h"

// The core's test plug-in, also recording the host's parameter menu.
class GraphicsPlug : public TestPlug
{
public:
  void OpenHostParamMenu(int paramIdx, int x, int y) override
  {
    mCalls.push_back("host menu " + std::to_string(paramIdx) + " " + std::to_string(x) + "," + std::to_string(y));
  }

  // The calls a host sees about edit gestures and values.
  std::vector<std::string> HostCalls() const
  {
    std::vector<std::string> out;
    for (const std::string& c : mCalls)
      if (c.rfind("begin", 0) == 0 || c.rfind("end", 0) == 0 || c.rfind("inform", 0) == 0 || c.rfind("host", 0) == 0)
        out.push_back(c);
    return out;
  }
};

// Every end follows its begin, gestures of one parameter do not nest, every
// value a host is told arrives inside a gesture of its parameter, and
// nothing stays open.
inline ::testing::AssertionResult GesturesBalanced(const std::vector<std::string>& calls)
{
  std::map<int, int> open;
  for (const std::string& c : calls)
  {
    int p = -1;
    double v = 0;
    if (std::sscanf(c.c_str(), "begin %d", &p) == 1)
    {
      if (open[p]++)
        return ::testing::AssertionFailure() << "nested begin " << p;
    }
    else if (std::sscanf(c.c_str(), "end %d", &p) == 1)
    {
      if (open[p]-- != 1)
        return ::testing::AssertionFailure() << "end " << p << " without its begin";
    }
    else if (std::sscanf(c.c_str(), "inform %d %lf", &p, &v) == 2 && open[p] != 1)
      return ::testing::AssertionFailure() << "value of " << p << " outside a gesture";
  }
  for (const auto& [p, n] : open)
    if (n)
      return ::testing::AssertionFailure() << "gesture of " << p << " left open";
  return ::testing::AssertionSuccess();
}

// A control that fills its rectangle and records the events it gets.
class RecControl : public IControl
{
public:
  RecControl(IFxBase* plug, const IRECT& rect, int paramIdx, const IColor& colour, std::vector<std::string>* log = nullptr)
    : IControl(plug, rect, paramIdx), mColour(colour), mLog(log)
  {
  }

  bool Render(IGraphics* g) override
  {
    ++mRenders;
    Log("render");
    if (mOnRender)
      mOnRender(this);
    return g->PaintRect(&mColour, &mBounds, nullptr);
  }
  void OnPress(int x, int y, const IMouseKeys* mods) override
  {
    Log("press " + std::to_string(x) + "," + std::to_string(y));
    if (mPromptOnPress)
      AskUserForValue();
    else
      IControl::OnPress(x, y, mods);
  }
  void OnRelease(int x, int y, const IMouseKeys*) override
  {
    Log("release " + std::to_string(x) + "," + std::to_string(y));
    if (mResetOnRelease)
    {
      SetValue(0.0);
      MarkChanged(true);
    }
  }
  void OnDrag(int x, int y, int dX, int dY, const IMouseKeys*) override
  {
    Log("drag " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(dX) + "," + std::to_string(dY));
    SetValue(GetValue() + dX * 0.01);
    MarkChanged(true);
  }
  void OnWheel(int, int, const IMouseKeys*, int delta) override
  {
    Log("wheel " + std::to_string(delta));
    SetValue(GetValue() + delta * 0.1);
    MarkChanged(true);
  }
  bool OnKeyPress(int, int, IKeyCode key) override
  {
    Log("key " + std::to_string(key));
    return true;
  }
  void AcceptEnteredText(const char* text) override { Log(std::string("text ") + text); }

  IColor mColour;
  std::vector<std::string>* mLog;
  int mRenders = 0;
  bool mPromptOnPress = false;
  bool mResetOnRelease = false;
  void (*mOnRender)(RecControl*) = nullptr;

private:
  void Log(const std::string& s)
  {
    if (mLog)
      mLog->push_back(s);
  }
};

// A font of fixed metrics (10 pixels a character, 14 a line) that draws
// each character as a filled cell, so text tests hold on every build.
class FixedFont : public LICE_IFont
{
public:
  static constexpr int kCharWidth = 10;
  static constexpr int kLineHeight = 14;

  void SetTextColor(LICE_pixel colour) override { mColour = colour; }
  LICE_pixel GetTextColor() const override { return mColour; }
  int GetLineHeight() const override { return kLineHeight; }
  int DrawText(LICE_IBitmap* bm, const char* str, int strcnt, LICE_Rect* rect, unsigned flags) override;

  LICE_pixel mColour = 0;
  unsigned mLastFlags = 0;
};

// The headless editor with fonts of fixed metrics; records each font made.
class FixedFontEditor : public IGraphicsHeadless
{
public:
  using IGraphicsHeadless::IGraphicsHeadless;
  LICE_IFont* CreatePlatformFont(const LICE_FontDesc& desc) override
  {
    mFontDescs.push_back(desc);
    return new FixedFont();
  }
  std::vector<LICE_FontDesc> mFontDescs;
};

// A plug-in with a bound headless editor of the given size.
struct EditorFixture
{
  explicit EditorFixture(int width = 100, int height = 60)
  {
    g = new FixedFontEditor(&plug, width, height, 0);
    plug.BindEditor(g);
    plug.mCalls.clear();
  }
  RecControl* Add(const IRECT& r, int param, const IColor& colour = IColor(255, 200, 0, 0))
  {
    auto* c = new RecControl(&plug, r, param, colour, &log);
    g->AddControl(c);
    return c;
  }
  // Runs timer ticks until nothing is dirty; the number of painting ticks.
  int Settle()
  {
    int n = 0;
    while (g->Tick() && n < 10)
      ++n;
    return n;
  }

  GraphicsPlug plug;
  FixedFontEditor* g; // owned by plug
  std::vector<std::string> log;
};

// A strip of frameCount frames, each a solid colour unique to its frame.
std::unique_ptr<LICE_MemBitmap> MakeStrip(int frameWidth, int frameHeight, int frameCount, bool sideBySide);
LICE_pixel FrameColour(int frame);
