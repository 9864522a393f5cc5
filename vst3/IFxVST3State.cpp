#include <cmath>
#include <cstring>

#include "plug/Trace.h"
#include "sdk/vst3/ComponentHandler.h"
#include "sdk/vst3/helpers/StringConvert.h"
#include "vst3/IFxVST3.h"
#include "vst3/IFxVST3View.h"

using namespace vst3;

namespace
{
// Reads until count bytes arrived or the stream delivers no more.
int32 ReadFully(IBStream* stream, void* buffer, int32 count, tresult* lastResult)
{
  int32 total = 0;
  *lastResult = kResultOk;
  while (total < count)
  {
    int32 got = 0;
    *lastResult = stream->read(static_cast<char*>(buffer) + total, count - total, &got);
    // Besides the end of the stream this catches a count larger than was asked for, which would
    // push total past the buffer. With count 10, a first read of 6 leaves the next one asking for
    // 4 at offset 6.
    if (got <= 0 || got > count - total)
      break;
    total += got;
  }
  return total;
}

// Unlike ReadFully this makes a single call, and a partial write counts as failure.
bool WriteFully(IBStream* stream, const void* buffer, int32 count)
{
  if (count == 0)
    return true;
  int32 written = 0;
  return stream->write(const_cast<void*>(buffer), count, &written) == kResultOk && written == count;
}
} // namespace

tresult VST3_CALL IFxVST3::getState(IBStream* stream)
{
  // main thread
  if (!stream)
    return kResultFalse;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  try
  {
    IStateBlob state;
    if (!SerializeCurrentState(&state))
      return kResultFalse;
    int32_t bypass = mBypassed ? 1 : 0;
    // The bypass flag is written only once the whole blob is out, since setState finds it by
    // position alone.
    if (!WriteFully(stream, state.Bytes(), state.Size()) || !WriteFully(stream, &bypass, sizeof bypass))
      return kResultFalse;
    return kResultOk;
  }
  catch (...)
  {
    return kOutOfMemory;
  }
}

tresult VST3_CALL IFxVST3::setState(IBStream* stream)
{
  // main thread
  if (!stream)
    return kResultFalse;
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  try
  {
    IStateBlob state;
    SerializeCurrentState(&state);
    int32 size = state.Size();
    if (size <= 0)
      return kResultFalse;
    // The whole record is read before anything changes: a short stream, or
    // one that fails in the bypass word, leaves the plug-in as it was (the
    // core would fill missing values with the parameters' minimums).
    tresult readResult = kResultOk;
    if (ReadFully(stream, state.Bytes(), size, &readResult) < size)
      return kResultFalse;
    // A stream may answer kResultOk to a read at its end: what counts is how
    // many bytes came. A record without its bypass word is whole; one cut
    // inside it is not.
    int32_t bypass = 0;
    const int32 bypassBytes = ReadFully(stream, &bypass, sizeof bypass, &readResult);
    const bool haveBypass = bypassBytes == static_cast<int32>(sizeof bypass);
    if (!haveBypass && (bypassBytes > 0 || readResult != kResultOk))
      return kResultFalse;

    UnserializeCurrentState(&state, 0);
    RefreshParamControls();
    // Without its four bytes the bypass stays.
    if (haveBypass)
      mBypassed = bypass != 0;
    return kResultOk;
  }
  catch (...)
  {
    return kOutOfMemory;
  }
}

tresult VST3_CALL IFxVST3::setParamNormalized(ParamID id, ParamValue value)
{
  // main thread; the audio thread reads the value through the parameter's atomic.
  IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!param)
    return kResultFalse;
  // A host that sends back what it read must not snap the value it read.
  if (std::isfinite(value) && !param->HoldsNormalized(value))
    param->StoreFromNormalized(value);
  return kResultOk;
}

ParamValue VST3_CALL IFxVST3::getParamNormalized(ParamID id)
{
  if (id == kBypassParamTag)
    return mBypassed ? 1.0 : 0.0;
  // A parameter's ID is its index. The comparison is unsigned, so a huge ID is turned away before
  // the cast to int could make it negative.
  IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  return param ? param->NormalizedValue() : 0.0;
}

ParamValue VST3_CALL IFxVST3::plainParamToNormalized(ParamID id, ParamValue plain)
{
  IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  return param ? param->NormalizeValue(plain) : plain;
}

tresult VST3_CALL IFxVST3::getParamStringByValue(ParamID id, ParamValue normalized, String128 text)
{
  IParam* param = id < static_cast<ParamID>(NParams()) ? GetParam(static_cast<int>(id)) : nullptr;
  if (!param || !text || !std::isfinite(normalized))
    return kResultFalse;
  char display[128];
  param->FormatValue(normalized < 0.0 ? 0.0 : normalized > 1.0 ? 1.0 : normalized, true, display, sizeof display,
                     true);
  ConvertToUTF16(display, text, 128);
  return kResultOk;
}

// One gesture is a begin, its value changes and an end, all with the same index; the host groups
// what lies between as a single edit.
void IFxVST3::BeginInformHostOfParamChange(int paramIdx)
{
  TraceCall(HALVANE_TRACE_NAME("IFxVST3", "BeginInformHostOfParamChange"), __LINE__, "%d", paramIdx);
  beginEdit(static_cast<ParamID>(paramIdx));
}

void IFxVST3::InformHostOfParamChange(int paramIdx, double normalized)
{
  TraceCall(HALVANE_TRACE_NAME("IFxVST3", "InformHostOfParamChange"), __LINE__, "%d:%f", paramIdx, normalized);
  performEdit(static_cast<ParamID>(paramIdx), normalized);
}

void IFxVST3::EndInformHostOfParamChange(int paramIdx)
{
  TraceCall(HALVANE_TRACE_NAME("IFxVST3", "EndInformHostOfParamChange"), __LINE__, "%d", paramIdx);
  endEdit(static_cast<ParamID>(paramIdx));
}

namespace
{
void RestartComponent(FUnknown* componentHandler, int32 flags)
{
  IComponentHandler* handler = nullptr;
  if (componentHandler &&
      componentHandler->queryInterface(IComponentHandler::iid, reinterpret_cast<void**>(&handler)) == kResultOk &&
      handler)
  {
    handler->restartComponent(flags);
    handler->release();
  }
}
} // namespace

void IFxVST3::ChangeLatency(int samples)
{
  // The base class goes first, so a host that queries the plug-in from inside restartComponent
  // finds that work already done.
  IFxBase::ChangeLatency(samples);
  RestartComponent(mComponentHandler, kLatencyChanged);
}

void IFxVST3::InformHostOfParamValuesChanged()
{
  // main thread: its display, automation lanes and "modified" state follow.
  RestartComponent(mComponentHandler, kParamValuesChanged);
}

// RequestResize raises its expecting flag before it looks for a frame. Without the frame test here
// the flag could stay up and make a later, unrelated onSize count as the answer.
void IFxVST3::RequestEditorSize(int width, int height)
{
  // main thread; the host answers later through the view's onSize.
  if (!GetEditor() || mViews.empty() || !mViews.front()->getFrame())
    return;
  mViews.front()->RequestResize(width, height);
}

void IFxVST3::OpenHostParamMenu(int paramIdx, int x, int y)
{
  if (!mComponentHandler || mViews.empty())
    return;
  IComponentHandler3* handler = nullptr;
  if (mComponentHandler->queryInterface(IComponentHandler3::iid, reinterpret_cast<void**>(&handler)) != kResultOk ||
      !handler)
    return;
  ParamID id = static_cast<ParamID>(paramIdx);
  if (IContextMenu* menu = handler->createContextMenu(mViews.front(), &id))
  {
    menu->popup(x, y);
    menu->release();
  }
  handler->release();
}
