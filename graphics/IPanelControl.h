#pragma once

#include "graphics/IControl.h"

// A rectangle filled with one colour (the editor's background panel).
class IPanelControl : public IControl
{
public:
  IPanelControl(IFxBase* plug, const IRECT& rect, const IColor& colour);

  bool Render(IGraphics* g) override;

  IColor mColor;
};
