#pragma once

#include <atomic>
#include <limits>
#include <vector>

enum EParamKind
{
  kParamKindNone = 0,
  kParamKindSwitch = 1,
  kParamKindInteger = 2,
  kParamKindChoice = 3,
  kParamKindContinuous = 4
};

// One plug-in parameter: a plain value with its range, step and shape, and
// the texts that editors and hosts show for it. Writers hold the plug-in
// mutex; the editor reads the value from its own thread, so it is atomic.
class IParam
{
public:
  static constexpr int kTextSize = 32;

  struct DisplayText
  {
    int mValue;
    char mText[kTextSize];
  };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void SetupSwitch(const char* name, bool defaultValue, const char* label = "", const char* group = "");
  void SetupInteger(const char* name, int defaultValue, int min, int max, const char* label = "", const char* group = "");
  void SetupChoice(const char* name, int defaultValue, int count, const char* label = "", const char* group = "");
  void SetupContinuous(const char* name, double defaultValue, double min, double max, double step,
                       const char* label = "", const char* group = "", double shape = 1.0);

  void AddValueText(int value, const char* text);
  void SetCurve(double shape);

  // Both ignore a value that is not finite, so that a broken host or file
  // cannot poison the engine with NaN. They write the value the engine
  // takes up (its handler runs next, under the plug-in mutex);
  // SetFromNormalized also keeps the normalized value it came as.
  void Set(double plain);
  void SetFromNormalized(double normalized);
  // An edit controller's copy, stored before the engine has heard of it
  // (the value reaches the engine when a block delivers it).
  void StoreFromNormalized(double normalized);

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  EParamKind Kind() const { return mKind; }
  double Default() const { return mDefault; }
  double Min() const { return mMin; }
  double Max() const { return mMax; }
  double Step() const { return mStep; }
  double Shape() const { return mShape; }
  int DisplayPrecision() const { return mDisplayPrecision; }
  bool NegateDisplay() const { return mNegateDisplay; }
  bool CanAutomate() const { return mCanAutomate; }

  double NormalizedValue() const;
  // Hosts keep a normalized value as a 32-bit float: one that matches this
  // parameter's at that precision is the host handing back what it was told.
  bool HoldsNormalized(double normalized) const;
  // Under the plug-in mutex: whether a host value is the one the engine last
  // took up, at a host's 32-bit precision: the normalized value it came as,
  // or that of the plain value it became. Such a value is an echo.
  bool IsApplied(double normalized) const;
  // Under the plug-in mutex: the value goes back to the one the engine
  // plays, dropping a copy stored since that the host has now overruled.
  void RestoreApplied();
  double NormalizeValue(double plain) const;
  double ValueToGain() const;

  // out holds outSize bytes; the text is cut to fit.
  void FormatValue(double value, bool isNormalized, char* out, int outSize, bool useValueTexts) const;

  const char* ValueText(int value) const;
  const char* Name() const { return mName; }
  const char* GroupName() const { return mGroup; }
  const char* UnitLabel() const;
  int ValueTextCount() const { return static_cast<int>(mValueTexts.size()); }
  const char* ValueTextAt(int index, int* value) const;
  bool ValueForText(const char* text, int* value) const;
  void Limits(double* min, double* max) const;

private:
  void SetupCommon(EParamKind kind, const char* name, double defaultValue, const char* label, const char* group);
  double FromNormalized(double normalized) const;
  // The plain value a host's normalized value stores, or NaN for no number.
  double SnappedFromNormalized(double normalized) const;

  EParamKind mKind = kParamKindNone;
  std::atomic<double> mValue{0.0};
  // What the engine last took up: the plain value, and the normalized value
  // it came as (NaN when it came as a plain value). Under the plug-in mutex.
  double mApplied = 0.0;
  double mAppliedNormalized = std::numeric_limits<double>::quiet_NaN();
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mShape = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  char mName[kTextSize] = "";
  char mLabel[kTextSize] = "";
  char mGroup[kTextSize] = "";
  bool mNegateDisplay = false;
  bool mCanAutomate = true;
  std::vector<DisplayText> mValueTexts;

  static_assert(std::atomic<double>::is_always_lock_free, "parameter values must be lock-free on every target");
};

// Copies src into a field of dstSize bytes, cut to dstSize - 1 characters.
void CopyCut(char* dst, int dstSize, const char* src);
