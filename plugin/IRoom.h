#pragma once

#include <atomic>

#include "graphics/IControl.h"

// The room-mode display: the seven lowest resonances of the current room,
// three axial, three tangential and the oblique one.
//
// Threads: SetDimensions runs inside the room rebuild, under the plug-in
// mutex, on the main thread or (for a host's change of the room type) on the
// audio thread, which may take no other lock; Render runs on the main
// thread. The dimensions change hands through a sequence count (odd while a
// room is being written, a reader retries then), so a draw never mixes two
// rooms and the writer never waits.
class IRoom : public IControl
{
public:
  static constexpr int kNumModes = 7;
  // Half the speed of sound, in metres per second.
  static constexpr double kHalfSpeedOfSound = 171.0;

  IRoom(IFxBase* plug, const IRECT& rect);

  void SetDimensions(double length, double width, double height);
  // Recomputes mModes from the stored room.
  void UpdateModes();
  // The frequency of one mode in Hz, recomputed first when the room changed.
  double Mode(int index);
  // The text a cell shows for one mode.
  static void FormatMode(double hz, char* out, int outSize);

  bool Render(IGraphics* g) override;

  // The dimensions changed since the frequencies were computed.
  bool IsDirty() const { return mRoomSeq.load(std::memory_order_acquire) != mModesSeq; }

protected:
  void UpdateModesIfDirty();
  // One consistent room; answers the sequence count it belongs to.
  unsigned ReadDimensions(double* length, double* width, double* height) const;

  std::atomic<unsigned> mRoomSeq{0};
  std::atomic<double> mLength{1.0};
  std::atomic<double> mWidth{1.0};
  std::atomic<double> mHeight{1.0};
  // Main thread: the room the frequencies were computed for; a new control
  // starts dirty.
  unsigned mModesSeq = ~0u;
  double mModes[kNumModes] = {};
};

// The skin's display: only the numbers, in a 3 x 3 grid of cells whose row
// and column labels are printed on the editor background.
class IRoomVardole : public IRoom
{
public:
  IRoomVardole(IFxBase* plug, const IRECT& rect) : IRoom(plug, rect) {}

  // The cell of one mode in the grid.
  static IRECT CellOfMode(const IRECT& bounds, int mode);

  bool Render(IGraphics* g) override;
};
