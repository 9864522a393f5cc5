#include "aax/IFxAAX.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// A transport not known yet (before the first render call) answers as stopped
// at 120 beats per minute in 4/4 at position 0.
constexpr double kIdleTempo = 120.0;
constexpr int kIdleNumerator = 4;
constexpr int kIdleDenominator = 4;
} // namespace

void IFxAAX::ProcessRenderContext(AAX_SIFxContextFields* context, int componentOutputs)
{
  // audio thread: the whole call under the plug-in mutex
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  const int nFrames = context->mBufferLength ? *context->mBufferLength : 0;
  int32_t inStem = AAX_eStemFormat_None;
  int32_t outStem = AAX_eStemFormat_None;
  if (mController)
  {
    mController->GetInputStemFormat(&inStem);
    mController->GetOutputStemFormat(&outStem);
  }
  const int inChannels = AAX_STEM_FORMAT_CHANNEL_COUNT(inStem);
  const int outChannels = AAX_STEM_FORMAT_CHANNEL_COUNT(outStem);

  AAX_CParameter<bool>* bypassParam = mMasterBypassParam.load();
  if (!bypassParam)
  {
    // Not initialised by the host yet: there is no bypass to read and no
    // engine set up, so the host hears silence on every output it gave.
    for (int c = 0; context->mOutputChannels && c < componentOutputs; ++c)
      if (context->mOutputChannels[c] && nFrames > 0)
        std::memset(context->mOutputChannels[c], 0, sizeof(float) * static_cast<std::size_t>(nFrames));
    return;
  }
  bool bypass = false;
  bypassParam->GetValueAsBool(&bypass);

  if (DoesMidi() && context->mInputMidiNode)
  {
    if (AAX_CMidiStream* stream = context->mInputMidiNode->GetNodeBuffer())
      for (uint32_t k = 0; k < stream->mBufferSize; ++k)
      {
        const AAX_CMidiPacket& packet = stream->mBuffer[k];
        IMidiEvent event;
        event.mOffset = static_cast<int32_t>(packet.mTimestamp);
        event.mStatus = packet.mData[0];
        event.mData1 = packet.mData[1];
        event.mData2 = packet.mData[2];
        HandleMidiEvent(&event);
      }
  }

  mHostTransport.store(context->mTransportNode ? context->mTransportNode->GetTransport() : nullptr);

  ClearScratchBuffers();
  ConnectInputs(0, NInChannels(), false);
  ConnectInputs(0, inChannels, true);
  // Console output blocks when the host's is a pipe nobody drains: only a
  // changed connection is told.
  const int connected = std::min(std::max(inChannels, 0), NInChannels());
  if (connected != mConnectedInputs)
  {
    mConnectedInputs = connected;
    std::printf("attach input buffers: 0 - %d\n", NInChannels());
  }
  BindInputsFromFloat(0, NInChannels(), context->mInputChannels, inChannels, nFrames);
  ConnectOutputs(0, outChannels, true);
  ConnectOutputs(outChannels, NOutChannels() - outChannels, false);
  BindOutputsToFloat(0, NOutChannels(), context->mOutputChannels, outChannels);
  if (bypass)
    BypassBlockToFloat(nFrames);
  else
    RunBlockToFloat(nFrames);
}

AAX_Result IFxAAX::GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const
{
  if (!chunkID)
    return AAX_ERROR_NULL_OBJECT;
  if (index != 0)
  {
    *chunkID = 0;
    return AAX_ERROR_INVALID_CHUNK_INDEX;
  }
  *chunkID = static_cast<AAX_CTypeID>(UniqueId());
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::GetChunkSize(AAX_CTypeID chunkID, uint32_t* size)
{
  // host thread; the core's writer takes the plug-in mutex
  if (!size)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(UniqueId()))
  {
    *size = 0;
    return AAX_ERROR_INVALID_CHUNK_ID;
  }
  IStateBlob blob;
  if (SerializeCurrentState(&blob))
    *size = static_cast<uint32_t>(blob.Size());
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
  // host thread; the host made the chunk for fSize bytes of data
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(UniqueId()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  IStateBlob blob;
  if (!SerializeCurrentState(&blob))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (blob.Size() > chunk->fSize)
    return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  chunk->fSize = static_cast<int32_t>(blob.Size());
  std::memcpy(chunk->fData, blob.Bytes(), static_cast<std::size_t>(blob.Size()));
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
  // host thread, outside the render
  if (!chunk)
    return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(UniqueId()))
    return AAX_ERROR_INVALID_CHUNK_ID;
  if (chunk->fSize < 0 || chunk->fSize > kMaxChunkSize)
    return AAX_ERROR_INVALID_ARGUMENT;
  IStateBlob blob;
  blob.AppendBytes(chunk->fData, chunk->fSize);
  // The reader sets what it could read of a short chunk, so one it would
  // refuse is refused here, before anything changes.
  if (CurrentStateLength(&blob, 0) < 0)
    return AAX_ERROR_INVALID_ARGUMENT;
  std::vector<double> restored(static_cast<std::size_t>(NParams()));
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    UnserializeCurrentState(&blob, 0);
    RefreshParamControls();
    for (int i = 0; i < NParams(); ++i)
      restored[static_cast<std::size_t>(i)] = GetParam(i)->NormalizedValue();
  }
  // Outside the plug-in mutex: the host may answer each value at once, on
  // another thread.
  for (int i = 0; i < NParams(); ++i)
    RequestHostValue(i, restored[static_cast<std::size_t>(i)]);
  ++mNumPlugInChanges;
  return AAX_SUCCESS;
}

AAX_Result IFxAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual)
{
  if (!chunk || !isEqual)
    return AAX_ERROR_NULL_OBJECT;
  if (chunk->fChunkID != static_cast<AAX_CTypeID>(UniqueId()))
  {
    *isEqual = true;
    return AAX_SUCCESS;
  }
  int size = chunk->fSize < 0 ? 0 : chunk->fSize;
  *isEqual = StateEquals(reinterpret_cast<const unsigned char*>(chunk->fData), size, 0);
  return AAX_SUCCESS;
}

double IFxAAX::HostTempo()
{
  AAX_ITransport* transport = mHostTransport.load();
  // The idle tempo is the starting value, so it also remains if the transport call writes nothing.
  double tempo = kIdleTempo;
  if (transport)
    transport->GetCurrentTempo(&tempo);
  return tempo;
}

int IFxAAX::HostSamplePosition()
{
  AAX_ITransport* transport = mHostTransport.load();
  int64_t location = 0;
  if (transport)
    transport->GetCurrentNativeSampleLocation(&location);
  // Keeps the low 32 bits of the 64-bit position: 4294967301, which is 2^32 + 5, comes back as 5.
  return static_cast<int>(static_cast<uint32_t>(location));
}

void IFxAAX::HostTimeSignature(int* numerator, int* denominator)
{
  AAX_ITransport* transport = mHostTransport.load();
  int32_t num = kIdleNumerator;
  int32_t den = kIdleDenominator;
  if (transport)
    transport->GetCurrentMeter(&num, &den);
  *numerator = num;
  *denominator = den;
}

void IFxAAX::ReadTransport(ITransportInfo* out)
{
  // Loaded once, so the whole answer comes from one transport even if a render call stores another
  // meanwhile.
  AAX_ITransport* transport = mHostTransport.load();
  if (!transport)
  {
    out->tempo = kIdleTempo;
    out->running = false;
    out->numerator = kIdleNumerator;
    out->denominator = kIdleDenominator;
    out->ppqPos = 0.0;
    out->samplePos = 0.0;
    out->loopEnabled = false;
    out->cycleStartPpq = 0.0;
    out->cycleEndPpq = 0.0;
    return;
  }
  transport->GetCurrentTempo(&out->tempo);
  transport->IsTransportPlaying(&out->running);
  int32_t num = 0;
  int32_t den = 0;
  transport->GetCurrentMeter(&num, &den);
  out->numerator = num;
  out->denominator = den;
  int64_t ticks = 0;
  transport->GetCurrentTickPosition(&ticks);
  // Ticks become quarter notes: a position of 8 * AAX_kTicksPerQuarter gives 8.0. The loop bounds
  // below are converted the same way.
  out->ppqPos = static_cast<double>(ticks) / static_cast<double>(AAX_kTicksPerQuarter);
  int64_t location = 0;
  transport->GetCurrentNativeSampleLocation(&location);
  out->samplePos = static_cast<double>(location);
  bool looping = false;
  int64_t start = 0;
  int64_t end = 0;
  transport->GetCurrentLoopPosition(&looping, &start, &end);
  out->loopEnabled = looping;
  out->cycleStartPpq = static_cast<double>(start) / static_cast<double>(AAX_kTicksPerQuarter);
  out->cycleEndPpq = static_cast<double>(end) / static_cast<double>(AAX_kTicksPerQuarter);
}

void IFxAAX::ChangeLatency(int samples)
{
  // The host hears of the new latency before the core changes; without a controller just the core
  // is updated.
  if (mController)
    mController->SetSignalLatency(samples);
  IFxBase::ChangeLatency(samples);
}
