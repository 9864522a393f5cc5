#pragma once
// The host's view container that an effect's editor opens in: its native
// view, its size, the host's modifier keys and its handler of presses on
// parameter controls. We cover those calls.
#include "sdk/aax/AAX.h"

enum AAX_EViewContainer_Type : int32_t
{
  AAX_eViewContainer_Type_NULL = 0,
  AAX_eViewContainer_Type_NSView = 1,
  AAX_eViewContainer_Type_HWND = 3
};

// Host side. Modifier words: 1 shift, 4 alt, 8 control, 16 the right button.
class AAX_IViewContainer
{
public:
  virtual ~AAX_IViewContainer() = default;
  virtual int32_t GetType() = 0;
  virtual void* GetPtr() = 0;
  virtual AAX_Result GetModifiers(uint32_t* outModifiers) = 0;
  virtual AAX_Result SetViewSize(AAX_Point& inSize) = 0;
  // 0 when the host takes the click (for its own automation menus and the like).
  virtual AAX_Result HandleParameterMouseDown(AAX_CParamID inParamID, uint32_t inModifiers) = 0;
};
