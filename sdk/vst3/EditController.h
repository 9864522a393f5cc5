/*
 * Lets a host list parameters by index, then read, set, convert and print them by the id found in
 * each ParameterInfo. Values are stored and set normalized, from 0 to 1, and two conversion calls
 * map them to and from plain units. State takes two routes: setComponentState brings in what the
 * component saved, while setState and getState carry the controller's own data.
 * setComponentHandler supplies the way back for edits.
 */
#pragma once
// The edit controller: host parameters, their texts and conversions, the view.
#include "sdk/vst3/ComponentHandler.h"
#include "sdk/vst3/Component.h"
#include "sdk/vst3/PlugView.h"

namespace vst3 {

#include "sdk/vst3/PackPush.h"

struct ParameterInfo
{
  enum ParameterFlags
  {
    kNoFlags = 0,
    kCanAutomate = 1 << 0,
    kIsReadOnly = 1 << 1,
    kIsWrapAround = 1 << 2,
    kIsList = 1 << 3,
    kIsHidden = 1 << 4,
    kIsProgramChange = 1 << 15,
    kIsBypass = 1 << 16
  };

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // Counts steps, not values: 1 means two positions, and 0 means a continuous range.
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

#include "sdk/vst3/PackPop.h"

static_assert(sizeof(ParameterInfo) == 792);
static_assert(offsetof(ParameterInfo, title) == 4);
static_assert(offsetof(ParameterInfo, units) == 516);
static_assert(offsetof(ParameterInfo, stepCount) == 772);
// After the 4-byte id and three 256-byte strings, stepCount sits at 772 and ends at 776, a
// multiple of 8, so the double needs no padding.
static_assert(offsetof(ParameterInfo, defaultNormalizedValue) == 776);
static_assert(offsetof(ParameterInfo, unitId) == 784);
static_assert(offsetof(ParameterInfo, flags) == 788);

enum KnobModes
{
  kCircularMode = 0,
  kRelativCircularMode,
  kLinearMode
};

inline constexpr FIDString kEditorViewType = "editor";

class IEditController : public IPluginBase
{
public:
  virtual tresult VST3_CALL setComponentState(IBStream* state) = 0;
  virtual tresult VST3_CALL setState(IBStream* state) = 0;
  virtual tresult VST3_CALL getState(IBStream* state) = 0;
  virtual int32 VST3_CALL getParameterCount() = 0;
  virtual tresult VST3_CALL getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult VST3_CALL getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult VST3_CALL getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue VST3_CALL normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue VST3_CALL plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue VST3_CALL getParamNormalized(ParamID id) = 0;
  virtual tresult VST3_CALL setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult VST3_CALL setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* VST3_CALL createView(FIDString name) = 0;
  VST3_DECLARE_IID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
};

// Derives from FUnknown and not from IEditController, so a caller must reach it through
// queryInterface instead of casting a controller pointer.
class IEditController2 : public FUnknown
{
public:
  virtual tresult VST3_CALL setKnobMode(KnobMode mode) = 0;
  virtual tresult VST3_CALL openHelp(TBool onlyCheck) = 0;
  virtual tresult VST3_CALL openAboutBox(TBool onlyCheck) = 0;
  VST3_DECLARE_IID(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
};

} // namespace vst3
