/*
 * Fills the control's rectangle with its one colour through PaintRect, blended by mBlending.
 */
#include "graphics/IPanelControl.h"

#include "graphics/IGraphics.h"

IPanelControl::IPanelControl(IFxBase* plug, const IRECT& rect, const IColor& colour)
  : IControl(plug, rect, -1, kBlendOver), mColor(colour)
{
}

bool IPanelControl::Render(IGraphics* g)
{
  return g->PaintRect(&mColor, &mBounds, &mBlending);
}
