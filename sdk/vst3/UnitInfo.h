/*
 * Groups parameters in a tree and ties program lists to its nodes. A host reads units and lists by
 * index, but later calls take the ids inside the structs: UnitInfo.programListId leads to
 * ProgramListInfo.id, which getProgramName needs along with a program index below programCount.
 * getUnitByBus finds the unit behind a bus channel, and IMidiMapping turns a controller on a
 * channel into a parameter id.
 */
#pragma once
// Units (parameter groups), program lists and MIDI controller mapping.
#include "sdk/vst3/Stream.h"
#include "sdk/vst3/Types.h"

namespace vst3 {

#include "sdk/vst3/PackPush.h"

struct UnitInfo
{
  UnitID id;
  // Links upward to another unit's id; the root has no parent and uses kNoParentUnitId.
  UnitID parentUnitId;
  String128 name;
  // kNoProgramListId marks a unit without programs.
  ProgramListID programListId;
};

struct ProgramListInfo
{
  ProgramListID id;
  String128 name;
  int32 programCount;
};

#include "sdk/vst3/PackPop.h"

static_assert(sizeof(UnitInfo) == 268);
static_assert(offsetof(UnitInfo, programListId) == 264);
static_assert(sizeof(ProgramListInfo) == 264);
static_assert(offsetof(ProgramListInfo, programCount) == 260);

class IUnitInfo : public FUnknown
{
public:
  virtual int32 VST3_CALL getUnitCount() = 0;
  virtual tresult VST3_CALL getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
  virtual int32 VST3_CALL getProgramListCount() = 0;
  virtual tresult VST3_CALL getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
  virtual tresult VST3_CALL getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
  virtual tresult VST3_CALL getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                           String128 attributeValue) = 0;
  virtual tresult VST3_CALL hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
  virtual tresult VST3_CALL getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                String128 name) = 0;
  virtual UnitID VST3_CALL getSelectedUnit() = 0;
  virtual tresult VST3_CALL selectUnit(UnitID unitId) = 0;
  virtual tresult VST3_CALL getUnitByBus(MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                         UnitID& unitId) = 0;
  virtual tresult VST3_CALL setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;
  VST3_DECLARE_IID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
};

class IMidiMapping : public FUnknown
{
public:
  // id is an output and has meaning only on success; the returned code tells whether the
  // controller is mapped.
  virtual tresult VST3_CALL getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                        ParamID& id) = 0;
  VST3_DECLARE_IID(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
};

} // namespace vst3
