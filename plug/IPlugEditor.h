#pragma once

// The editor as the plug-in core sees it: the graphics object implements
// these, and the core owns it once it is bound.
class IPlugEditor
{
public:
  virtual ~IPlugEditor() = default;

  // Moves every control bound to paramIdx; a plain value is normalised by
  // the editor with the parameter's own mapping.
  virtual void UpdateControlsForParam(int paramIdx, double value, bool normalized) = 0;
  // Creates the drawing surfaces at the editor's size.
  virtual void AllocateSurfaces() = 0;
};
