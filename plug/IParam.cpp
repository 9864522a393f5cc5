/*
 * Maps a parameter between its plain value and the 0 to 1 a host uses, and formats it as text. A
 * Setup call comes first, since it fixes the range, step and shape the mappings use. mValue is
 * what readers see, while mApplied and mAppliedNormalized record what the engine took up: Set and
 * SetFromNormalized change both sides, StoreFromNormalized changes just mValue, and RestoreApplied
 * copies mApplied back over it.
 */
#include "plug/IParam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

void CopyCut(char* dst, int dstSize, const char* src)
{
  if (dstSize <= 0)
    return;
  if (!src)
    src = "";
  std::size_t n = std::min(std::strlen(src), static_cast<std::size_t>(dstSize - 1));
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

void IParam::SetupCommon(EParamKind kind, const char* name, double defaultValue, const char* label, const char* group)
{
  // The first Setup call fixes the kind; a later one replaces the default but not the kind.
  if (mKind == kParamKindNone)
    mKind = kind;
  CopyCut(mName, kTextSize, name);
  CopyCut(mLabel, kTextSize, label);
  CopyCut(mGroup, kTextSize, group);
  mDefault = defaultValue;
  mValue.store(defaultValue, std::memory_order_relaxed);
  mApplied = defaultValue;
  mAppliedNormalized = std::nan("");
}

void IParam::SetupSwitch(const char* name, bool defaultValue, const char* label, const char* group)
{
  SetupCommon(kParamKindSwitch, name, defaultValue ? 1.0 : 0.0, label, group);
  mMin = 0.0;
  mMax = 1.0;
  mStep = 0.1;
  mShape = 1.0;
  mDisplayPrecision = 1;
  AddValueText(0, "off");
  AddValueText(1, "on");
}

void IParam::SetupInteger(const char* name, int defaultValue, int min, int max, const char* label, const char* group)
{
  SetupCommon(kParamKindInteger, name, defaultValue, label, group);
  mMin = min;
  // Keeps the range at least 1 wide, as NormalizeValue divides by it: 5 to 5 becomes 5 to 6.
  mMax = std::max(static_cast<double>(max), static_cast<double>(min) + 1.0);
  mStep = 1.0;
  mShape = 1.0;
  mDisplayPrecision = 0;
}

void IParam::SetupChoice(const char* name, int defaultValue, int count, const char* label, const char* group)
{
  SetupCommon(kParamKindChoice, name, defaultValue, label, group);
  mMin = 0.0;
  mMax = std::max(static_cast<double>(count) - 1.0, 0.1);
  mStep = 0.1;
  mShape = 1.0;
  mDisplayPrecision = 1;
}

void IParam::SetupContinuous(const char* name, double defaultValue, double min, double max, double step,
                             const char* label, const char* group, double shape)
{
  SetupCommon(kParamKindContinuous, name, defaultValue, label, group);
  mMin = min;
  mMax = std::max(max, min + step);
  mStep = step;
  SetCurve(shape);
  // Finds the fewest decimals that show the step: 0.25 goes to 2.5 and then 25, so 2. If no round
  // gives a whole number, 6 stays.
  int precision = 6;
  double scaled = step;
  for (int k = 0; k <= 5; ++k)
  {
    if (scaled == std::floor(scaled))
    {
      precision = k;
      break;
    }
    scaled *= 10.0;
  }
  mDisplayPrecision = precision;
}

void IParam::AddValueText(int value, const char* text)
{
  DisplayText entry;
  entry.mValue = value;
  CopyCut(entry.mText, kTextSize, text);
  mValueTexts.push_back(entry);
}

void IParam::SetCurve(double shape)
{
  // Zero is refused because NormalizeValue divides by the shape.
  if (shape != 0.0)
    mShape = shape;
}

void IParam::Set(double plain)
{
  if (!std::isfinite(plain))
    return;
  mApplied = std::clamp(plain, mMin, mMax);
  mAppliedNormalized = std::nan("");
  mValue.store(mApplied, std::memory_order_relaxed);
}

double IParam::FromNormalized(double normalized) const
{
  // With range 0 to 100 and shape 2, 0.5 gives 25; NormalizeValue takes the root and returns 0.5.
  double v = mMin + (mMax - mMin) * std::pow(normalized, mShape);
  // Other kinds snap to multiples of the step counted from zero: in a 0 to 10 integer, 0.26 gives
  // 2.6 and then 3.
  if (mKind != kParamKindContinuous)
    v = std::floor(v / mStep + 0.5) * mStep;
  else if (mStep == 1.0)
    v = std::round(v);
  // Rounding can pass the top: with step 1 and maximum 10.6, 10.6 rounds to 11 and is cut back.
  return std::min(v, mMax);
}

double IParam::SnappedFromNormalized(double normalized) const
{
  return std::isfinite(normalized) ? FromNormalized(std::clamp(normalized, 0.0, 1.0)) : std::nan("");
}

void IParam::SetFromNormalized(double normalized)
{
  double v = SnappedFromNormalized(normalized);
  if (!std::isfinite(v))
    return;
  Set(v);
  // Must follow Set, which resets this to NaN.
  mAppliedNormalized = std::clamp(normalized, 0.0, 1.0);
}

void IParam::StoreFromNormalized(double normalized)
{
  double v = SnappedFromNormalized(normalized);
  if (std::isfinite(v))
    mValue.store(v, std::memory_order_relaxed);
}

bool IParam::IsApplied(double normalized) const
{
  // Snapping makes two comparisons necessary: in a 0 to 10 integer, 0.26 becomes 3, which reads
  // back as 0.3, and either counts as applied.
  const float host = static_cast<float>(normalized);
  return host == static_cast<float>(NormalizeValue(mApplied)) ||
         (std::isfinite(mAppliedNormalized) && host == static_cast<float>(mAppliedNormalized));
}

void IParam::RestoreApplied()
{
  mValue.store(mApplied, std::memory_order_relaxed);
}

double IParam::NormalizeValue(double plain) const
{
  // Hosts hand over any double; an empty range has no travel to map onto.
  if (std::isnan(plain) || !(mMax > mMin))
    return 0.0;
  double x = std::clamp(plain, mMin, mMax);
  double n = std::pow((x - mMin) / (mMax - mMin), 1.0 / mShape);
  return std::isnan(n) ? 0.0 : std::clamp(n, 0.0, 1.0);
}

double IParam::NormalizedValue() const
{
  return NormalizeValue(Value());
}

bool IParam::HoldsNormalized(double normalized) const
{
  return static_cast<float>(normalized) == static_cast<float>(NormalizedValue());
}

double IParam::ValueToGain() const
{
  // Plain 0 gives gain 1, and each 20 more multiplies it by about 10.
  return std::exp(Value() * 0.1151292546497);
}

void IParam::FormatValue(double value, bool isNormalized, char* out, int outSize, bool useValueTexts) const
{
  if (!out || outSize <= 0)
    return;
  double v = value;
  // A normalized value shows the text of the value it would store, snapped
  // and limited as SetFromNormalized does.
  if (isNormalized && std::isfinite(v))
    v = FromNormalized(std::clamp(v, 0.0, 1.0));
  // The bound keeps the cast to int defined. The lookup uses the value before any negation, with
  // its fraction dropped, so 1.9 finds the text for 1.
  if (useValueTexts && std::isfinite(v) && std::fabs(v) < 2147483647.0)
  {
    const char* text = ValueText(static_cast<int>(v));
    if (text[0])
    {
      CopyCut(out, outSize, text);
      return;
    }
  }
  if (mNegateDisplay)
    v = -v;
  if (mDisplayPrecision > 0)
    std::snprintf(out, static_cast<std::size_t>(outSize), "%.*f", mDisplayPrecision, v);
  else if (std::isfinite(v) && std::fabs(v) < 2147483647.0)
    std::snprintf(out, static_cast<std::size_t>(outSize), "%d", static_cast<int>(v));
  else
    std::snprintf(out, static_cast<std::size_t>(outSize), "%.0f", v);
}

const char* IParam::ValueText(int value) const
{
  // The first entry wins among duplicates. The pointer goes into the vector, so a later
  // AddValueText may invalidate it.
  for (const DisplayText& entry : mValueTexts)
    if (entry.mValue == value)
      return entry.mText;
  return "";
}

const char* IParam::UnitLabel() const
{
  double v = Value();
  if (std::fabs(v) < 2147483647.0 && ValueText(static_cast<int>(v))[0])
    return "";
  return mLabel;
}

const char* IParam::ValueTextAt(int index, int* value) const
{
  const DisplayText& entry = mValueTexts[static_cast<std::size_t>(index)];
  if (value)
    *value = entry.mValue;
  return entry.mText;
}

bool IParam::ValueForText(const char* text, int* value) const
{
  for (const DisplayText& entry : mValueTexts)
  {
    // Needs an exact match, case included; without one, *value is left as it was.
    if (std::strcmp(entry.mText, text) == 0)
    {
      if (value)
        *value = entry.mValue;
      return true;
    }
  }
  return false;
}

void IParam::Limits(double* min, double* max) const
{
  *min = mMin;
  *max = mMax;
}
