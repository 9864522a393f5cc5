#pragma once

#include "plug/IFxBase.h"

// A wrapper that tells the host nothing: enough to stand up a real IFxBase
// with any constructor arguments.
class SilentPlug : public IFxBase
{
public:
  using IFxBase::IFxBase;

  void BeginInformHostOfParamChange(int) override {}
  void InformHostOfParamChange(int, double) override {}
  void EndInformHostOfParamChange(int) override {}
  void NotifyHostPresetLoaded() override {}
  int HostSamplePosition() override { return 0; }
  double HostTempo() override { return 0.0; }
  void HostTimeSignature(int* numerator, int* denominator) override { *numerator = *denominator = 4; }
  void ReadTransport(ITransportInfo* out) override { *out = ITransportInfo(); }
  void RequestEditorSize(int, int) override {}
  bool EmitMidiEvent(const IMidiEvent*) override { return false; }
};
