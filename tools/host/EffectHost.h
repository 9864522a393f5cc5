#pragma once
// One audio-effect instance driven as a host drives it: created from a
// module's factory, initialised with our host application, given an
// arrangement and a processing set-up, then fed blocks. Single-component
// effects and split component/controller pairs both work.
#include <string>
#include <vector>

#include "sdk/vst3/AudioProcessor.h"
#include "sdk/vst3/EditController.h"
#include "sdk/vst3/Factory.h"
#include "sdk/vst3/UnitInfo.h"

namespace vst3 {
class HostApplication;
}

namespace vst3host {

// A host parameter as its info and the controller's conversions describe it.
struct ParamDesc
{
  vst3::ParamID mId = 0;
  std::string mTitle;
  std::string mUnits;
  vst3::int32 mStepCount = 0;
  vst3::int32 mFlags = 0;
  double mMin = 0;  // plain values of normalized 0 and 1
  double mMax = 1;
  double mDefault = 0;  // plain
  double mDefaultNormalized = 0;
  std::string mDefaultText;  // the controller's display of the default
};

class EffectHost
{
public:
  EffectHost() = default;
  ~EffectHost() { Close(); }
  EffectHost(const EffectHost&) = delete;
  EffectHost& operator=(const EffectHost&) = delete;

  // Main thread. Creates the factory's first audio-effect class and
  // initialises it; the factory must outlive this object.
  bool Open(vst3::IPluginFactory* factory, const std::u16string& hostName, std::string& error);
  void Close();

  const std::string& ClassName() const { return mClassName; }
  const std::vector<ParamDesc>& Parameters() const { return mParams; }
  // Exact title first, then ignoring ASCII case; null when nothing matches.
  const ParamDesc* FindParameter(const std::string& title) const;
  // The factory presets from the program list, or the program-change
  // parameter's texts when the effect has no list.
  const std::vector<std::string>& Presets() const { return mPresets; }
  int FindPreset(const std::string& name) const;
  // The program-change parameter and the normalized value that selects preset k.
  const ParamDesc* ProgramChangeParameter() const;
  double PresetValue(int k) const;

  // Plain <-> normalized through the controller.
  double ToPlain(vst3::ParamID id, double normalized) const;
  double ToNormalized(vst3::ParamID id, double plain) const;
  double Normalized(vst3::ParamID id) const;
  std::string DisplayText(vst3::ParamID id, double normalized) const;
  // Normalized value a display text stands for (for list parameters).
  bool ValueOfText(vst3::ParamID id, const std::string& text, double& normalized) const;

  // The component's state; SetState also hands it to a separate controller.
  bool GetState(std::vector<unsigned char>& bytes, std::string& error);
  bool SetState(const std::vector<unsigned char>& bytes, std::string& error);

  // Main thread, before Start: main input and output of 1 or 2 channels.
  bool SetChannels(int channels, std::string& error);
  bool Start(double sampleRate, int maxBlock, bool sample64, std::string& error);
  // Audio thread between Start and Stop: one block of at most maxBlock frames
  // in the set-up's sample size (channel pointers as float** or double**).
  bool Process(void** inputs, void** outputs, int frames, vst3::IParameterChanges* changes);
  void Stop();

  vst3::uint32 TailSamples() const;
  // The edit controller, for hosts that open its editor or watch its edits.
  vst3::IEditController* Controller() const { return mController; }
  int Channels() const { return mChannels; }

private:
  bool ReadParameters();
  void ReadPresets();

  vst3::HostApplication* mHost = nullptr;
  vst3::IComponent* mComponent = nullptr;
  vst3::IAudioProcessor* mProcessor = nullptr;
  vst3::IEditController* mController = nullptr;
  vst3::IUnitInfo* mUnitInfo = nullptr;
  bool mSeparateController = false;
  bool mActive = false;
  bool mProcessing = false;
  bool mSample64 = false;
  int mChannels = 2;
  std::string mClassName;
  std::vector<ParamDesc> mParams;
  std::vector<std::string> mPresets;
};

} // namespace vst3host
