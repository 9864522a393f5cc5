/*
 * Supplies test doubles for the plug-in core, and helpers that turn byte lists into state blobs
 * and back. TestPlug builds a real IFxBase with its parameters set up and channels connected, then
 * answers many of the core's host calls by adding short strings to mCalls, so a test can check
 * which calls came and in what order. RecordingEditor does the same for editor calls in a log it
 * is given. A test sets mDoubling, mEmitResult and mTempo beforehand to steer the answers.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plug/IFxBase.h"

constexpr int kTestUniqueId = 0x546B6876; // 'Tkhv'
constexpr int kTestMakerId = 0x546B7672;  // 'Tkvr'
constexpr int kTestVersion = 0x00010104;
constexpr int kTestChoiceParam = 7;

// Editor fake: records every call the core makes on it.
class RecordingEditor : public IPlugEditor
{
public:
  // The log is borrowed and must outlive the editor, whose destructor still writes to it.
  explicit RecordingEditor(std::vector<std::string>* log) : mLog(log) {}
  ~RecordingEditor() override { mLog->push_back("editor deleted"); }

  void UpdateControlsForParam(int paramIdx, double value, bool normalized) override
  {
    char text[96];
    std::snprintf(text, sizeof text, "controls %d %g %s", paramIdx, value, normalized ? "norm" : "plain");
    mLog->push_back(text);
  }
  void AllocateSurfaces() override { mLog->push_back("surfaces"); }

private:
  std::vector<std::string>* mLog;
};

// A plug-in on the real core whose wrapper side records what the core tells
// the host. Parameters 0-10 are continuous 0..100 in steps of 1, except 7,
// a choice of four rooms, so normalized values of round plain values are
// exact floats.
class TestPlug : public IFxBase
{
public:
  explicit TestPlug(int nParams = 11, const char* io = "1-1 2-2", int nPresets = 14, bool doesChunks = false,
                    int latency = 0)
    : IFxBase(nParams, io, nPresets, "TarvikHalvane", "", "Tarvik", kTestVersion, kTestUniqueId, kTestMakerId,
              latency, false, doesChunks, false, kWrapperVST3)
  {
    for (int i = 0; i < nParams; ++i)
    {
      char name[16];
      std::snprintf(name, sizeof name, "P%d", i);
      if (i == kTestChoiceParam)
      {
        GetParam(i)->SetupChoice("Room Type", 0, 4);
        // Each text takes the current count as its value, so the order of the list fixes the
        // numbers: "Small" is 0 and "Custom" is 3.
        for (const char* text : {"Small", "Mid", "Large", "Custom"})
          GetParam(i)->AddValueText(GetParam(i)->ValueTextCount(), text);
      }
      else
      {
        GetParam(i)->SetupContinuous(name, 50, 0, 100, 1, "%");
      }
    }
    CreateLatencyRing();
    // No format wrapper does this here, so the constructor itself connects all channels.
    ConnectInputs(0, NInChannels(), true);
    ConnectOutputs(0, NOutChannels(), true);
  }

  void HandleParamChange(int paramIdx, EParamSource source) override
  {
    // mMutex is recursive, so a thread that already holds it can enter here without blocking
    // itself.
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mCalls.push_back("handle " + std::to_string(paramIdx) + " " + std::to_string(source));
  }

  void RenderBlock(double** inputs, double** outputs, int nFrames) override
  {
    // Noted before any processing, so mSlices shows how the core cut a host block into smaller
    // calls.
    mSlices.push_back(nFrames);
    if (!mDoubling)
    {
      IFxBase::RenderBlock(inputs, outputs, nFrames);
      return;
    }
    // Needs an input pointer for each output channel; the factor 2 tells this output from a copied
    // input.
    for (int c = 0; c < NOutChannels(); ++c)
      for (int i = 0; i < nFrames; ++i)
        outputs[c][i] = 2.0 * inputs[c][i];
  }

  void BeginInformHostOfParamChange(int paramIdx) override { mCalls.push_back("begin " + std::to_string(paramIdx)); }
  void InformHostOfParamChange(int paramIdx, double normalized) override
  {
    char text[64];
    std::snprintf(text, sizeof text, "inform %d %g", paramIdx, normalized);
    mCalls.push_back(text);
  }
  void EndInformHostOfParamChange(int paramIdx) override { mCalls.push_back("end " + std::to_string(paramIdx)); }
  void NotifyHostPresetLoaded() override { mCalls.push_back("preset loaded"); }
  int HostSamplePosition() override { return 0; }
  double HostTempo() override { return mTempo; }
  void HostTimeSignature(int* numerator, int* denominator) override
  {
    *numerator = 4;
    *denominator = 4;
  }
  void ReadTransport(ITransportInfo* out) override { *out = ITransportInfo(); }
  void RequestEditorSize(int width, int height) override
  {
    mCalls.push_back("resize " + std::to_string(width) + "x" + std::to_string(height));
  }
  bool EmitMidiEvent(const IMidiEvent* event) override
  {
    mCalls.push_back("midi " + std::to_string(event->mStatus));
    return mEmitResult;
  }

  // The position in the list is the parameter index, so the list must not be longer than
  // NParams().
  void SetValues(const std::vector<double>& values)
  {
    for (std::size_t i = 0; i < values.size(); ++i)
      GetParam(static_cast<int>(i))->Set(values[i]);
  }
  std::vector<double> Values()
  {
    std::vector<double> values;
    for (int i = 0; i < NParams(); ++i)
      values.push_back(GetParam(i)->Value());
    return values;
  }
  // rfind with position 0 can match only at the start of a string. The prefix is plain text, so
  // "handle 1" also counts "handle 10"; to mean one parameter, include the space that follows its
  // number.
  int CountCalls(const std::string& prefix) const
  {
    int n = 0;
    for (const std::string& call : mCalls)
      n += call.rfind(prefix, 0) == 0;
    return n;
  }

  // Wrapper-side access for tests, as a format wrapper would have.
  std::vector<double*>& InputPointers() { return mInputPointers; }
  std::vector<double*>& OutputPointers() { return mOutputPointers; }
  void SetBypassed(bool bypassed) { mBypassed = bypassed; }
  void SetCurrentPresetIndex(int index) { mCurrentPreset = index; }

  std::vector<std::string> mCalls;
  std::vector<int> mSlices;
  bool mDoubling = false;
  bool mEmitResult = true;
  double mTempo = 120.0;
};

// Bytes from a list of values, for golden layouts written out in tests.
inline IStateBlob BlobOf(const std::vector<unsigned char>& bytes)
{
  IStateBlob blob;
  blob.AppendBytes(bytes.data(), static_cast<int>(bytes.size()));
  return blob;
}

// A blob that never held data has a null pointer and size 0, which gives an empty vector.
inline std::vector<unsigned char> BytesOf(const IStateBlob& blob)
{
  return std::vector<unsigned char>(blob.Bytes(), blob.Bytes() + blob.Size());
}
