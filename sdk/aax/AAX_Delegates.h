#pragma once
// Taper delegates (normalized <-> real value) and display delegates (real
// value -> text) that a host parameter is made with. We cover the binary,
// linear, string-list, number and unit-decorated kinds the wrapper uses.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "sdk/aax/AAX_CString.h"

template <typename T>
class AAX_ITaperDelegate
{
public:
  virtual ~AAX_ITaperDelegate() = default;
  virtual AAX_ITaperDelegate* Clone() const = 0;
  virtual T GetMaximumValue() const = 0;
  virtual T GetMinimumValue() const = 0;
  virtual T ConstrainRealValue(T value) const = 0;
  virtual T NormalizedToReal(double normalizedValue) const = 0;
  virtual double RealToNormalized(T realValue) const = 0;
};

template <typename T>
class AAX_IDisplayDelegate
{
public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual AAX_IDisplayDelegate* Clone() const = 0;
  virtual bool ValueToString(T value, AAX_CString* valueString) const = 0;
};

template <typename T>
class AAX_CBinaryTaperDelegate final : public AAX_ITaperDelegate<T>
{
public:
  AAX_CBinaryTaperDelegate* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
  T GetMaximumValue() const override { return true; }
  T GetMinimumValue() const override { return false; }
  T ConstrainRealValue(T value) const override { return value; }
  T NormalizedToReal(double normalizedValue) const override { return normalizedValue >= 0.5; }
  double RealToNormalized(T realValue) const override { return realValue ? 1.0 : 0.0; }
};

// Over [min, max]; integer types round to the nearest value.
template <typename T, int32_t RealPrecision = 1>
class AAX_CLinearTaperDelegate final : public AAX_ITaperDelegate<T>
{
public:
  AAX_CLinearTaperDelegate(T minValue = 0, T maxValue = 1) : mMin(minValue), mMax(maxValue) {}
  AAX_CLinearTaperDelegate* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
  T GetMaximumValue() const override { return mMax; }
  T GetMinimumValue() const override { return mMin; }
  T ConstrainRealValue(T value) const override { return value > mMax ? mMax : (value < mMin ? mMin : value); }
  T NormalizedToReal(double x) const override
  {
    // Limited before the conversion: a value past 0..1, or one that is no
    // number, would not fit an integer type. No number is the start.
    x = x > 1.0 ? 1.0 : (x >= 0.0 ? x : 0.0);
    double real = static_cast<double>(mMin) + x * (static_cast<double>(mMax) - static_cast<double>(mMin));
    if (RealPrecision == 0)
      real = std::floor(real + 0.5);
    return ConstrainRealValue(static_cast<T>(real));
  }
  double RealToNormalized(T realValue) const override
  {
    if (mMax == mMin)
      return 0.0;
    double n = (static_cast<double>(ConstrainRealValue(realValue)) - static_cast<double>(mMin)) /
               (static_cast<double>(mMax) - static_cast<double>(mMin));
    return n < 0.0 ? 0.0 : (n > 1.0 ? 1.0 : n);
  }

private:
  T mMin;
  T mMax;
};

template <typename T>
class AAX_CBinaryDisplayDelegate final : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CBinaryDisplayDelegate(const char* falseString, const char* trueString)
    : mFalseString(falseString), mTrueString(trueString)
  {
  }
  AAX_CBinaryDisplayDelegate* Clone() const override { return new AAX_CBinaryDisplayDelegate(*this); }
  bool ValueToString(T value, AAX_CString* valueString) const override
  {
    *valueString = value ? mTrueString : mFalseString;
    return true;
  }

private:
  AAX_CString mFalseString;
  AAX_CString mTrueString;
};

// A text per value; a value without one shows nothing and reports false.
template <typename T>
class AAX_CStringDisplayDelegate final : public AAX_IDisplayDelegate<T>
{
public:
  explicit AAX_CStringDisplayDelegate(const std::map<T, AAX_CString>& strings) : mStrings(strings) {}
  AAX_CStringDisplayDelegate* Clone() const override { return new AAX_CStringDisplayDelegate(*this); }
  bool ValueToString(T value, AAX_CString* valueString) const override
  {
    auto found = mStrings.find(value);
    if (found == mStrings.end())
    {
      valueString->Clear();
      return false;
    }
    *valueString = found->second;
    return true;
  }

private:
  std::map<T, AAX_CString> mStrings;
};

template <typename T, int32_t Precision = 2, int32_t SpaceAfter = 0>
class AAX_CNumberDisplayDelegate final : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CNumberDisplayDelegate* Clone() const override { return new AAX_CNumberDisplayDelegate(*this); }
  bool ValueToString(T value, AAX_CString* valueString) const override
  {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", static_cast<int>(Precision), static_cast<double>(value),
                  SpaceAfter ? " " : "");
    *valueString = text;
    return true;
  }
};

// Another delegate's text followed by a unit.
template <typename T>
class AAX_CUnitDisplayDelegateDecorator final : public AAX_IDisplayDelegate<T>
{
public:
  AAX_CUnitDisplayDelegateDecorator(const AAX_IDisplayDelegate<T>& inner, const AAX_CString& unit)
    : mInner(inner.Clone()), mUnit(unit)
  {
  }
  AAX_CUnitDisplayDelegateDecorator(const AAX_CUnitDisplayDelegateDecorator& other)
    : mInner(other.mInner->Clone()), mUnit(other.mUnit)
  {
  }
  AAX_CUnitDisplayDelegateDecorator* Clone() const override { return new AAX_CUnitDisplayDelegateDecorator(*this); }
  bool ValueToString(T value, AAX_CString* valueString) const override
  {
    bool ok = mInner->ValueToString(value, valueString);
    valueString->Append(mUnit);
    return ok;
  }

private:
  std::unique_ptr<AAX_IDisplayDelegate<T>> mInner;
  AAX_CString mUnit;
};
