#pragma once

#include "graphics/IGraphics.h"

// A plug-in's handle to one of its editor's controls, kept by list index.
// It never dangles: once the editor deletes its controls or shifts their
// indices (a resize, a background put in front), it answers none.
//
// Threads: the audio thread may read it under the plug-in mutex, which the
// editor holds while it deletes its controls.
template <class T>
class IControlHandle
{
public:
  IControlHandle() = default;
  IControlHandle(IGraphics* g, int index) : mGraphics(g), mIndex(index), mGeneration(g ? g->ControlListGeneration() : 0)
  {
  }

  // The control's list index, -1 when the handle is stale or empty.
  int Index() const { return Valid() ? mIndex : -1; }
  T* Get() const { return Valid() ? static_cast<T*>(mGraphics->GetControl(mIndex)) : nullptr; }

private:
  bool Valid() const { return mGraphics && mIndex >= 0 && mGraphics->ControlListGeneration() == mGeneration; }

  IGraphics* mGraphics = nullptr;
  int mIndex = -1;
  unsigned mGeneration = 0;
};
