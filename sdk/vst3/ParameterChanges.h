/*
 * Nests two lists: a block's changes hold the queues, and each queue holds its points. Readers
 * walk both by index; writers call addParameterData to get a queue, then addPoint on it.
 */
#pragma once
// Per-block parameter automation: one queue of (offset, value) points per parameter.
#include "sdk/vst3/Types.h"

namespace vst3 {

class IParamValueQueue : public FUnknown
{
public:
  virtual ParamID VST3_CALL getParameterId() = 0;
  virtual int32 VST3_CALL getPointCount() = 0;
  virtual tresult VST3_CALL getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  // index is an output: it receives the position of the new point.
  virtual tresult VST3_CALL addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;
  VST3_DECLARE_IID(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);
};

class IParameterChanges : public FUnknown
{
public:
  virtual int32 VST3_CALL getParameterCount() = 0;
  virtual IParamValueQueue* VST3_CALL getParameterData(int32 index) = 0;
  virtual IParamValueQueue* VST3_CALL addParameterData(const ParamID& id, int32& index) = 0;
  VST3_DECLARE_IID(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);
};

} // namespace vst3
