/*
 * Carries calls from the plug-in's controller to the host. A user gesture on a parameter goes out
 * as beginEdit, a run of performEdit calls, then endEdit with the same id. Menus follow their own
 * path: createContextMenu returns a menu, addItem pairs an item with a target, popup shows it, and
 * the chosen tag comes back through executeMenuItem.
 */
#pragma once
// What the controller tells the host: edits, restarts, dirty state, context menus.
#include "sdk/vst3/Types.h"

namespace vst3 {

class IPlugView;

// Each value is a separate bit, so several changes fit in one restartComponent call:
// kLatencyChanged | kIoChanged is 8 | 2 = 10.
enum RestartFlags
{
  kReloadComponent = 1 << 0,
  kIoChanged = 1 << 1,
  kParamValuesChanged = 1 << 2,
  kLatencyChanged = 1 << 3,
  kParamTitlesChanged = 1 << 4,
  kMidiCCAssignmentChanged = 1 << 5,
  kNoteExpressionChanged = 1 << 6,
  kIoTitlesChanged = 1 << 7,
  kPrefetchableSupportChanged = 1 << 8,
  kRoutingInfoChanged = 1 << 9
};

class IComponentHandler : public FUnknown
{
public:
  virtual tresult VST3_CALL beginEdit(ParamID id) = 0;
  virtual tresult VST3_CALL performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult VST3_CALL endEdit(ParamID id) = 0;
  virtual tresult VST3_CALL restartComponent(int32 flags) = 0;
  VST3_DECLARE_IID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
};

class IComponentHandler2 : public FUnknown
{
public:
  virtual tresult VST3_CALL setDirty(TBool state) = 0;
  virtual tresult VST3_CALL requestOpenEditor(FIDString name) = 0;
  virtual tresult VST3_CALL startGroupEdit() = 0;
  virtual tresult VST3_CALL finishGroupEdit() = 0;
  VST3_DECLARE_IID(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
};

#include "sdk/vst3/PackPush.h"

struct IContextMenuItem
{
  enum Flags
  {
    kIsSeparator = 1 << 0,
    kIsDisabled = 1 << 1,
    kIsChecked = 1 << 2,
    // Includes the disabled bit, giving 8 | 2 = 10. A nonzero test of flags & kIsGroupStart also
    // matches a plain disabled item, so compare the masked result with the whole constant;
    // kIsGroupEnd, 16 | 1 = 17, overlaps kIsSeparator in the same way.
    kIsGroupStart = 1 << 3 | kIsDisabled,
    kIsGroupEnd = 1 << 4 | kIsSeparator
  };
  String128 name;
  int32 tag;
  int32 flags;
};

#include "sdk/vst3/PackPop.h"

static_assert(sizeof(IContextMenuItem) == 264);

class IContextMenuTarget : public FUnknown
{
public:
  virtual tresult VST3_CALL executeMenuItem(int32 tag) = 0;
  VST3_DECLARE_IID(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);
};

class IContextMenu : public FUnknown
{
public:
  using Item = IContextMenuItem;

  virtual int32 VST3_CALL getItemCount() = 0;
  virtual tresult VST3_CALL getItem(int32 index, Item& item, IContextMenuTarget** target) = 0;
  virtual tresult VST3_CALL addItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult VST3_CALL removeItem(const Item& item, IContextMenuTarget* target) = 0;
  virtual tresult VST3_CALL popup(UCoord x, UCoord y) = 0;
  VST3_DECLARE_IID(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);
};

class IComponentHandler3 : public FUnknown
{
public:
  virtual IContextMenu* VST3_CALL createContextMenu(IPlugView* plugView, const ParamID* paramID) = 0;
  VST3_DECLARE_IID(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);
};

} // namespace vst3
