#pragma once
// Host parameters: the interface the effect-parameters base talks to, the
// typed parameter made from a taper and a display delegate, the manager that
// owns them by ID and the packet dispatcher that marks values for the render
// side. We cover registration, lookup, value updates and their gestures.
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "sdk/aax/AAX_Delegates.h"
#include "sdk/aax/AAX_IController.h"

class AAX_IParameter
{
public:
  virtual ~AAX_IParameter() = default;
  virtual AAX_CParamID Identifier() const = 0;
  virtual const AAX_CString& Name() const = 0;
  virtual bool Automatable() const = 0;
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automation) = 0;
  virtual double GetNormalizedValue() const = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  // Plug-in side: asks the host (which answers with an update), or takes the
  // value itself when there is no host.
  virtual void SetNormalizedValue(double normalizedValue) = 0;
  // Host side: the value the host settled on.
  virtual void UpdateNormalizedValue(double normalizedValue) = 0;
  virtual void Touch() = 0;
  virtual void Release() = 0;
  virtual uint32_t GetNumberOfSteps() const = 0;
  virtual void SetNumberOfSteps(uint32_t numSteps) = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual void SetType(AAX_EParameterType type) = 0;
  virtual bool GetValueString(AAX_CString* valueString) const = 0;
  virtual bool GetNormalizedValueString(double normalizedValue, AAX_CString* valueString) const = 0;
  virtual bool GetValueAsBool(bool* value) const = 0;
  virtual bool GetValueAsInt32(int32_t* value) const = 0;
  virtual bool GetValueAsDouble(double* value) const = 0;
};

template <typename T>
class AAX_CParameter final : public AAX_IParameter
{
public:
  AAX_CParameter(AAX_CParamID identifier, const AAX_CString& name, T defaultValue,
                 const AAX_ITaperDelegate<T>& taper, const AAX_IDisplayDelegate<T>& display, bool automatable)
    : mId(identifier ? identifier : ""), mName(name), mTaper(taper.Clone()), mDisplay(display.Clone()),
      mAutomatable(automatable)
  {
    mDefault = mTaper->RealToNormalized(defaultValue);
    mNormalized.store(mDefault);
  }

  AAX_CParamID Identifier() const override { return mId.c_str(); }
  const AAX_CString& Name() const override { return mName; }
  bool Automatable() const override { return mAutomatable; }
  void SetAutomationDelegate(AAX_IAutomationDelegate* automation) override { mAutomation = automation; }
  double GetNormalizedValue() const override { return mNormalized.load(); }
  double GetNormalizedDefaultValue() const override { return mDefault; }
  void SetNormalizedValue(double normalizedValue) override
  {
    if (mAutomation)
      mAutomation->PostSetValueRequest(Identifier(), normalizedValue);
    else
      UpdateNormalizedValue(normalizedValue);
  }
  void UpdateNormalizedValue(double normalizedValue) override { mNormalized.store(normalizedValue); }
  void Touch() override
  {
    if (mAutomation)
      mAutomation->PostTouchRequest(Identifier());
  }
  void Release() override
  {
    if (mAutomation)
      mAutomation->PostReleaseRequest(Identifier());
  }
  uint32_t GetNumberOfSteps() const override { return mSteps; }
  void SetNumberOfSteps(uint32_t numSteps) override { mSteps = numSteps; }
  AAX_EParameterType GetType() const override { return mType; }
  void SetType(AAX_EParameterType type) override { mType = type; }
  bool GetValueString(AAX_CString* valueString) const override
  {
    return GetNormalizedValueString(mNormalized.load(), valueString);
  }
  bool GetNormalizedValueString(double normalizedValue, AAX_CString* valueString) const override
  {
    return mDisplay->ValueToString(mTaper->NormalizedToReal(normalizedValue), valueString);
  }
  bool GetValueAsBool(bool* value) const override
  {
    *value = static_cast<bool>(Real());
    return true;
  }
  bool GetValueAsInt32(int32_t* value) const override
  {
    *value = static_cast<int32_t>(Real());
    return true;
  }
  bool GetValueAsDouble(double* value) const override
  {
    *value = static_cast<double>(Real());
    return true;
  }
  const AAX_ITaperDelegate<T>& TaperDelegate() const { return *mTaper; }

private:
  T Real() const { return mTaper->NormalizedToReal(mNormalized.load()); }

  std::string mId;
  AAX_CString mName;
  std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
  std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
  bool mAutomatable;
  AAX_IAutomationDelegate* mAutomation = nullptr;
  // The host sets it on any of its threads while a render reads it.
  std::atomic<double> mNormalized{0.0};
  double mDefault = 0.0;
  uint32_t mSteps = 128;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
};

// Owns every parameter added, in the order added.
class AAX_CParameterManager
{
public:
  AAX_CParameterManager() = default;
  AAX_CParameterManager(const AAX_CParameterManager&) = delete;
  AAX_CParameterManager& operator=(const AAX_CParameterManager&) = delete;
  ~AAX_CParameterManager() { RemoveAllParameters(); }

  void Initialize(AAX_IAutomationDelegate* automation)
  {
    mAutomation = automation;
    for (AAX_IParameter* p : mParameters)
      p->SetAutomationDelegate(automation);
  }
  // A missing parameter or an ID already registered is ignored (and the
  // duplicate, which the manager was handed, deleted).
  void AddParameter(AAX_IParameter* parameter)
  {
    if (!parameter)
      return;
    if (GetParameterByID(parameter->Identifier()))
    {
      delete parameter;
      return;
    }
    parameter->SetAutomationDelegate(mAutomation);
    mParameters.push_back(parameter);
  }
  void RemoveAllParameters()
  {
    for (auto it = mParameters.rbegin(); it != mParameters.rend(); ++it)
      delete *it;
    mParameters.clear();
  }
  int32_t NumParameters() const { return static_cast<int32_t>(mParameters.size()); }
  AAX_IParameter* GetParameter(int32_t index) const
  {
    return index >= 0 && index < NumParameters() ? mParameters[static_cast<std::size_t>(index)] : nullptr;
  }
  AAX_IParameter* GetParameterByID(AAX_CParamID identifier) const
  {
    if (!identifier)
      return nullptr;
    for (AAX_IParameter* p : mParameters)
      if (std::strcmp(p->Identifier(), identifier) == 0)
        return p;
    return nullptr;
  }

private:
  std::vector<AAX_IParameter*> mParameters;
  AAX_IAutomationDelegate* mAutomation = nullptr;
};

// Marks parameter values that the render side is to pick up; any thread.
class AAX_CPacketDispatcher
{
public:
  AAX_Result SetDirty(AAX_CParamID identifier, bool dirty = true)
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (dirty)
      mDirty.insert(identifier ? identifier : "");
    else
      mDirty.erase(identifier ? identifier : "");
    return AAX_SUCCESS;
  }
  bool IsDirty(AAX_CParamID identifier) const
  {
    std::lock_guard<std::mutex> lock(mLock);
    return mDirty.count(identifier ? identifier : "") != 0;
  }

private:
  mutable std::mutex mLock;
  std::set<std::string> mDirty;
};
