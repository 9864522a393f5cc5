#include <atomic>
#include <thread>

#include "graphics/IBitmapControl.h"
#include "tests/graphics/GraphicsTestSupport.h"

// The audio thread marks every control once a block, moves controls for
// host automation and pushes meter values while the editor's timer collects
// and redraws. Built with ThreadSanitizer (make tsan) this finds any field
// the two threads share without an atomic.
TEST(StressTest, AudioMarksWhileTheEditorDraws)
{
  EditorFixture f(200, 60);
  f.g->AddImage(9101, *MakeStrip(20, 6, 49, false));
  IFrameImage meterStrip = f.g->LoadFrameImage(9101, "meter.png", 49);
  f.g->SetBackgroundPanel(&kColourGrey);
  std::vector<RecControl*> knobs;
  for (int i = 0; i < 8; ++i)
    knobs.push_back(f.Add(IRECT(i * 20, 0, i * 20 + 20, 20), i));
  const int meter = f.g->AddControl(new IBitmapControl(&f.plug, 0, 40, -1, meterStrip));
  f.plug.RefreshParamControls();

  constexpr int kBlocks = 20000;
  std::atomic<bool> done{false};
  std::atomic<bool> editorRunning{false};
  std::thread audio([&] {
    // A busy machine may start this thread late or the editor loop late:
    // the blocks only count while the editor is drawing beside them.
    while (!editorRunning)
      std::this_thread::yield();
    for (int block = 0; block < kBlocks; ++block)
    {
      const double v = (block % 100) / 99.0;
      {
        std::lock_guard<std::recursive_mutex> lock(f.plug.Mutex());
        f.g->UpdateControlsForParam(block % 8, v, true);
        f.g->ApplyPlugValueToControl(meter, v);
        f.g->MarkAllControlsChanged();
      }
      if (block % 64 == 0)
        std::this_thread::yield();
    }
    done = true;
  });

  int ticks = 0;
  editorRunning = true;
  do
  {
    f.g->Tick();
    ++ticks;
  } while (!done);
  audio.join();

  // Once the audio thread is quiet, the last values are drawn and the
  // editor settles: no mark was lost to a drawing that ran beside it.
  f.g->Tick();
  f.g->Tick();
  EXPECT_FALSE(f.g->Tick());
  EXPECT_EQ(f.g->GetControl(meter)->GetValue(), ((kBlocks - 1) % 100) / 99.0);
  EXPECT_EQ(knobs[(kBlocks - 1) % 8]->GetValue(), ((kBlocks - 1) % 100) / 99.0);
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(f.plug.HostCalls().empty());
}

TEST(StressTest, MarksFromAnotherThreadDuringDrawingAreNeverLost)
{
  EditorFixture f(40, 20);
  RecControl* c = f.Add(IRECT(0, 0, 20, 20), -1);
  f.Settle();
  std::atomic<int> marks{0};
  std::atomic<bool> stop{false};
  std::thread audio([&] {
    while (!stop)
    {
      c->MarkChanged(false);
      marks.fetch_add(1);
      std::this_thread::yield();
    }
  });
  for (int i = 0; i < 2000; ++i)
    f.g->Tick();
  stop = true;
  audio.join();
  const int drawnBefore = c->mRenders;
  c->MarkChanged(false);
  EXPECT_TRUE(c->NeedsRedraw());
  EXPECT_EQ(f.Settle(), 1);
  EXPECT_EQ(c->mRenders, drawnBefore + 1);
  EXPECT_FALSE(c->NeedsRedraw());
}
