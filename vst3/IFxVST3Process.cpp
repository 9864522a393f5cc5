/*
 * Handles one audio block from the host and answers the core's questions about tempo and
 * transport. process copies the host's context, takes in parameter changes and notes, and then
 * connects and binds the block's buffers before it renders or bypasses. Changes go in before
 * rendering, so they count for the block they came with. mProcessContext carries the transport
 * from process to the getters at the end, and mValuesHostKnows lets the plug-in's own parameter
 * changes be told from the host's.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "vst3/IFxVST3.h"

using namespace vst3;

namespace
{
// A host value as the parameters take it: limited to 0..1, or false when it
// is no number at all.
bool UsableNormalized(double* value)
{
  // Tested before the clamp because NaN fails both of its comparisons and would come through
  // unchanged. Infinities are refused too, while 1.2 becomes 1.0.
  if (!std::isfinite(*value))
    return false;
  *value = std::clamp(*value, 0.0, 1.0);
  return true;
}

int ChannelCount(const AudioBusBuffers& bus, int limit)
{
  // A negative count becomes 0, and a bus wider than the limit is cut: 6 channels with a limit of
  // 2 give 2.
  return std::clamp(static_cast<int>(bus.numChannels), 0, limit);
}
} // namespace

tresult VST3_CALL IFxVST3::process(ProcessData& data)
{
  // audio thread: the whole block under the plug-in mutex.
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  // A block without a context keeps the last one, so the getters below go on answering from it.
  if (data.processContext)
    mProcessContext = *data.processContext;
  if (data.inputParameterChanges)
  {
    // The snapshot must precede ApplyParameterChanges, which updates the entries the host sets.
    // Whatever differs afterwards is a change the host has not heard of.
    for (int i = 0; i < NParams(); ++i)
      mValuesHostKnows[static_cast<std::size_t>(i)] = GetParam(i)->Value();
    ApplyParameterChanges(data.inputParameterChanges);
    ReportOwnChanges(data.outputParameterChanges);
  }
  if (DoesMidi() && data.inputEvents)
    ForwardNoteEvents(data.inputEvents);

  // Parameters and notes were taken in above, so those sent before the set-up still arrive. Only
  // rendering is held back.
  if (!mProcessingSetUp)
  {
    SilenceOutputs(data);
    return kResultOk;
  }
  int32 size = mProcessSetup.symbolicSampleSize;
  // Buffers of another sample size than the set-up's would be read past their end.
  if (data.symbolicSampleSize != size)
  {
    SilenceOutputs(data);
    return kInvalidArgument;
  }
  if (size != kSample32 && size != kSample64)
    return kResultOk;
  bool float32 = size == kSample32;
  AttachInputs(data, float32);
  AttachOutputs(data, float32);
  // The core's driver runs blocks longer than the set-up's maximum in slices.
  if (float32)
    IsBypassed() ? BypassBlockToFloat(data.numSamples) : RunBlockToFloat(data.numSamples);
  else
    IsBypassed() ? BypassBlock(data.numSamples) : RunBlock(data.numSamples);
  return kResultOk;
}

void IFxVST3::ApplyParameterChanges(IParameterChanges* changes)
{
  // Queues take effect in the host's order: a parameter queue that follows a program change has
  // the last word on its parameter.
  int32 count = changes->getParameterCount();
  for (int32 i = 0; i < count; ++i)
  {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue)
      continue;
    int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    // Only the last point counts, for the whole block.
    if (points < 1 || queue->getPoint(points - 1, offset, value) != kResultOk || !UsableNormalized(&value))
      continue;
    ParamID id = queue->getParameterId();
    if (id == kBypassParamTag)
    {
      mBypassed = value > 0.5;
    }
    else if (id == kPresetParamTag)
    {
      // Every program change loads its program, the one chosen before too:
      // choosing it again reverts the edits since.
      LoadPresetSlot(static_cast<int>(NPresets() * value));
    }
    else if (id < static_cast<ParamID>(NParams()))
    {
      int index = static_cast<int>(id);
      SetParameterFromHost(index, value);
      // Read back from the parameter instead of using the value sent, so a value altered on
      // storing is not reported as the plug-in's own change.
      mValuesHostKnows[static_cast<std::size_t>(index)] = GetParam(index)->Value();
    }
    else if (DoesMidi() && id < static_cast<ParamID>(NParams() + 128))
    {
      // The 128 ids after the parameters stand for MIDI controllers: with 10 parameters, id 17 is
      // controller 7.
      IMidiEvent event;
      event.SetController(static_cast<int>(id) - NParams(), value, 0);
      HandleMidiEvent(&event);
    }
  }
}

void IFxVST3::ReportOwnChanges(IParameterChanges* out)
{
  // audio thread: a room rebuild or a program change wrote values the host
  // did not send; it hears of them in this block.
  if (!out)
    return;
  for (int i = 0; i < NParams(); ++i)
  {
    IParam* param = GetParam(i);
    // Exact comparison works because both sides come from Value(): an untouched parameter compares
    // equal.
    if (param->Value() == mValuesHostKnows[static_cast<std::size_t>(i)])
      continue;
    int32 index = 0;
    ParamID id = static_cast<ParamID>(i);
    if (IParamValueQueue* queue = out->addParameterData(id, index))
      queue->addPoint(0, param->NormalizedValue(), index);
  }
}

void IFxVST3::ForwardNoteEvents(IEventList* events)
{
  IMidiEvent midi;
  int32 count = events->getEventCount();
  for (int32 i = 0; i < count; ++i)
  {
    Event e{};
    if (events->getEvent(i, e) != kResultOk)
      continue;
    // One message object serves the whole list, so it is blanked before each event is written into
    // it.
    midi.Blank();
    // Velocity 0..1 is scaled to 0..127 and truncated: 0.5 gives 63.
    if (e.type == Event::kNoteOnEvent)
      midi.SetNoteOn(e.noteOn.pitch, static_cast<int>(e.noteOn.velocity * 127), e.sampleOffset, e.noteOn.channel);
    else if (e.type == Event::kNoteOffEvent)
      midi.SetNoteOff(e.noteOff.pitch, e.sampleOffset, e.noteOff.channel);
    else
      continue;
    HandleMidiEvent(&midi);
  }
}

void IFxVST3::AttachInputs(ProcessData& data, bool float32)
{
  int nIn = NInChannels();
  // count is the ports to serve, channels what the bus brings. They can differ: with 4 inputs, 2
  // of them side chain, a mono main bus gives count 2 and channels 1.
  auto bind = [&](int first, int count, const AudioBusBuffers& bus) {
    int channels = ChannelCount(bus, nIn);
    if (float32)
      BindInputsFromFloat(first, count, bus.channelBuffers32, channels, data.numSamples);
    else
      BindInputs(first, count, bus.channelBuffers64, channels);
  };

  if (data.numInputs < 1 || !data.inputs)
  {
    // Without an input bus the ports read silence, never an earlier block's buffers.
    ConnectInputs(0, nIn, false);
  }
  else if (mSidechainChannels == 0)
  {
    // Ports beyond the bus's channels are disconnected: a mono bus on two inputs connects port 0
    // and leaves port 1 on its scratch.
    int m = ChannelCount(data.inputs[0], nIn);
    ConnectInputs(0, m, true);
    ConnectInputs(m, nIn - m, false);
    bind(0, m, data.inputs[0]);
  }
  else
  {
    // The side chain takes the last sc ports: with 4 inputs and sc 2, the main bus has ports 0 and
    // 1, the side chain 2 and 3.
    int sc = mSidechainChannels;
    int m = ChannelCount(data.inputs[0], nIn);
    AudioBus* side = GetInputAudioBus(1);
    if (side && side->isActive())
    {
      mSidechainActive = true;
      ConnectInputs(0, nIn, true);
    }
    else
    {
      // Runs once, on the first block after the side chain goes inactive, so its last samples do
      // not linger in the scratch.
      if (mSidechainActive)
      {
        ClearScratchBuffers();
        std::fill(mScratchHoldsHostInput.begin(), mScratchHoldsHostInput.end(), false);
        mSidechainActive = false;
      }
      ConnectInputs(0, nIn, true);
      ConnectInputs(m, nIn - sc, false);
    }
    bind(0, nIn - sc, data.inputs[0]);
    if (data.numInputs > 1)
      bind(nIn - sc, sc, data.inputs[1]);
  }

  // A port that lost its host channel reads its scratch, which may still hold
  // samples an earlier 32-bit block copied there.
  bool stale = false;
  for (int i = 0; i < nIn; ++i)
    stale = stale || (!InputConnected(i) && mScratchHoldsHostInput[static_cast<std::size_t>(i)]);
  if (stale)
  {
    ClearScratchBuffers();
    std::fill(mScratchHoldsHostInput.begin(), mScratchHoldsHostInput.end(), false);
  }
  // Set after the stale check, for later blocks to find. A 64-bit block leaves the marks alone, so
  // they last until the next clear.
  if (float32)
    for (int i = 0; i < nIn; ++i)
      if (InputConnected(i))
        mScratchHoldsHostInput[static_cast<std::size_t>(i)] = true;
}

void IFxVST3::AttachOutputs(ProcessData& data, bool float32)
{
  int nOut = NOutChannels();
  if (data.numOutputs < 1 || !data.outputs)
  {
    // Never render into the buffers of an earlier block.
    ConnectOutputs(0, nOut, false);
    return;
  }
  // p is the first port of the current bus. Each bus disconnects all ports after its own and the
  // next connects its share again: with two active stereo buses on 4 outputs, ports 2 and 3 go
  // off, then on.
  int p = 0;
  for (int32 i = 0; i < data.numOutputs; ++i)
  {
    const AudioBusBuffers& bus = data.outputs[i];
    int n = ChannelCount(bus, nOut);
    AudioBus* own = GetOutputAudioBus(i);
    ConnectOutputs(p, n, own && own->isActive());
    ConnectOutputs(p + n, nOut - (p + n), false);
    if (float32)
      BindOutputsToFloat(p, n, bus.channelBuffers32, n);
    else
      BindOutputs(p, n, bus.channelBuffers64, n);
    p = std::min(p + n, nOut);
  }
}

void IFxVST3::SilenceOutputs(ProcessData& data)
{
  if (!data.outputs || data.numSamples < 1)
    return;
  std::size_t frames = static_cast<std::size_t>(data.numSamples);
  for (int32 i = 0; i < data.numOutputs; ++i)
  {
    AudioBusBuffers& bus = data.outputs[i];
    // The 32-bit and 64-bit pointers share a union in AudioBusBuffers, so this one test covers
    // both sizes.
    if (!bus.channelBuffers32)
      continue;
    for (int32 c = 0; c < bus.numChannels; ++c)
    {
      // Goes by the block's own sample size, not the set-up's, since process also comes here when
      // the two disagree.
      if (data.symbolicSampleSize == kSample64 && bus.channelBuffers64[c])
        std::memset(bus.channelBuffers64[c], 0, frames * sizeof(Sample64));
      else if (data.symbolicSampleSize == kSample32 && bus.channelBuffers32[c])
        std::memset(bus.channelBuffers32[c], 0, frames * sizeof(Sample32));
    }
  }
}

bool IFxVST3::RendersOffline() { return mProcessSetup.processMode == kOffline; }

double IFxVST3::HostTempo() { return mProcessContext.tempo; }

void IFxVST3::HostTimeSignature(int* numerator, int* denominator)
{
  if (numerator)
    *numerator = mProcessContext.timeSigNumerator;
  if (denominator)
    *denominator = mProcessContext.timeSigDenominator;
}

int IFxVST3::HostSamplePosition()
{
  // Keeps the low 32 bits, so long positions wrap: 4294967301 reads as 5, and 2147483648 comes out
  // negative. ReadTransport gives the position as a double, without this wrap.
  return static_cast<int>(static_cast<uint32>(static_cast<uint64>(mProcessContext.projectTimeSamples)));
}

void IFxVST3::ReadTransport(ITransportInfo* out)
{
  if (!out)
    return;
  out->tempo = mProcessContext.tempo;
  out->samplePos = static_cast<double>(mProcessContext.projectTimeSamples);
  out->ppqPos = mProcessContext.projectTimeMusic;
  out->barStartPpq = mProcessContext.barPositionMusic;
  out->cycleStartPpq = mProcessContext.cycleStartMusic;
  out->cycleEndPpq = mProcessContext.cycleEndMusic;
  out->numerator = mProcessContext.timeSigNumerator;
  out->denominator = mProcessContext.timeSigDenominator;
  out->running = (mProcessContext.state & ProcessContext::kPlaying) != 0;
  out->loopEnabled = (mProcessContext.state & ProcessContext::kCycleActive) != 0;
}
