/*
 * Converts parameter values between the normalized form 0..1, the plain form and display text, and
 * keeps the parameters of a controller. The derived classes override toPlain and toNormalized, and
 * their text methods are built on these two, so a change to one direction must be matched in the
 * other. The step count selects the stepped or the continuous path and has to be set before a
 * conversion runs. The container pairs an ordered, owning vector with a map from id to position.
 */
#include "sdk/vst3/helpers/Parameter.h"

#include <algorithm>
#include <cmath>

#include "sdk/vst3/helpers/StringConvert.h"

namespace vst3 {
namespace {

// Leaves the default value at zero, because a range must convert its default first and needs the
// step count set here to do so. The constructors that take a default store it afterwards.
void FillInfo(ParameterInfo& info, const TChar* title, ParamID tag, const TChar* units, int32 stepCount, int32 flags,
              UnitID unitID, const TChar* shortTitle)
{
  info = ParameterInfo{};
  info.id = tag;
  StrCopy16(info.title, title, 128);
  StrCopy16(info.shortTitle, shortTitle, 128);
  StrCopy16(info.units, units, 128);
  info.stepCount = stepCount;
  info.flags = flags;
  info.unitId = unitID;
}

// The index of a discrete value: every step owns an equal slice of 0..1.
ParamValue StepFromNormalized(ParamValue v, int32 stepCount)
{
  // With 3 steps there are four slices: 0.25 gives 1 and 0.74 gives 2. At exactly 1.0 the product
  // is 4, one past the last step, which is why the minimum is taken.
  return std::min<ParamValue>(stepCount, static_cast<int32>(v * (stepCount + 1)));
}

} // namespace

Parameter::Parameter() = default;

Parameter::Parameter(const ParameterInfo& info) : mInfo(info), mValueNormalized(info.defaultNormalizedValue) {}

Parameter::Parameter(const TChar* title, ParamID tag, const TChar* units, ParamValue defaultValueNormalized,
                     int32 stepCount, int32 flags, UnitID unitID, const TChar* shortTitle)
{
  FillInfo(mInfo, title, tag, units, stepCount, flags, unitID, shortTitle);
  mInfo.defaultNormalizedValue = mValueNormalized = defaultValueNormalized;
}

bool Parameter::setNormalized(ParamValue v)
{
  // A NaN would pass through clamp unchanged and compare unequal to every value, so each call
  // would report a change.
  if (std::isnan(v))
    return false;
  v = std::clamp(v, 0.0, 1.0);
  // Compared after clamping: setting 1.5 on a parameter already at 1.0 reports no change.
  if (v == mValueNormalized)
    return false;
  mValueNormalized = v;
  return true;
}

void Parameter::toString(ParamValue valueNormalized, String128 string) const
{
  if (mInfo.stepCount == 1)
    StrCopy16(string, valueNormalized > 0.5 ? u"On" : u"Off", 128);
  else
    PrintFloat16(valueNormalized, mPrecision, string, 128);
}

bool Parameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
  return ScanFloat16(string, valueNormalized);
}

RangeParameter::RangeParameter(const TChar* title, ParamID tag, const TChar* units, ParamValue minPlain,
                               ParamValue maxPlain, ParamValue defaultValuePlain, int32 stepCount, int32 flags,
                               UnitID unitID, const TChar* shortTitle)
    : mMinPlain(minPlain), mMaxPlain(maxPlain)
{
  FillInfo(mInfo, title, tag, units, stepCount, flags, unitID, shortTitle);
  // Must follow FillInfo, since toNormalized reads the step count. A virtual call in a constructor
  // reaches this class's own version, not one from a further derived class.
  mInfo.defaultNormalizedValue = mValueNormalized = toNormalized(defaultValuePlain);
}

ParamValue RangeParameter::toPlain(ParamValue valueNormalized) const
{
  // Stepped values depend on the minimum and step count, not on the maximum. With minimum 10 and 4
  // steps, 0.5 becomes step 2 and so plain 12.
  if (mInfo.stepCount > 1)
    return StepFromNormalized(valueNormalized, mInfo.stepCount) + mMinPlain;
  return valueNormalized * (mMaxPlain - mMinPlain) + mMinPlain;
}

ParamValue RangeParameter::toNormalized(ParamValue plainValue) const
{
  // The inverse of the stepped path in toPlain: 12 with minimum 10 and 4 steps gives 2 / 4 = 0.5,
  // which leads back to 12.
  if (mInfo.stepCount > 1)
    return (plainValue - mMinPlain) / mInfo.stepCount;
  // An empty range has only one value; dividing by it would hand out NaN.
  if (mMaxPlain == mMinPlain)
    return 0.;
  return (plainValue - mMinPlain) / (mMaxPlain - mMinPlain);
}

void RangeParameter::toString(ParamValue valueNormalized, String128 string) const
{
  if (mInfo.stepCount > 1)
  {
    if (!PrintInt16(static_cast<int64>(toPlain(valueNormalized)), string, 128))
      string[0] = 0;
  }
  else
    Parameter::toString(toPlain(valueNormalized), string);
}

bool RangeParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
  if (mInfo.stepCount > 1)
  {
    int64 plain = 0;
    if (!ScanInt16(string, plain))
      return false;
    // Limited like the continuous case, so the host never gets a value beyond 0..1.
    auto step = std::clamp<ParamValue>(static_cast<ParamValue>(plain) - mMinPlain, 0, mInfo.stepCount);
    // The limit was applied to the distance from the minimum, so the minimum is added back for
    // toNormalized. With minimum 10 and 4 steps, the text 20 is limited to step 4 and gives 1.0.
    valueNormalized = toNormalized(step + mMinPlain);
    return true;
  }
  double plain = 0;
  if (!ScanFloat16(string, plain))
    return false;
  // Sorting the bounds allows a range whose minimum is above its maximum; clamp requires the lower
  // bound first.
  valueNormalized = toNormalized(std::clamp(plain, std::min(mMinPlain, mMaxPlain), std::max(mMinPlain, mMaxPlain)));
  return true;
}

StringListParameter::StringListParameter(const TChar* title, ParamID tag, const TChar* units, int32 flags,
                                         UnitID unitID, const TChar* shortTitle)
{
  // Starts at -1 so that the first appended text brings the step count to 0, keeping it one below
  // the number of entries.
  FillInfo(mInfo, title, tag, units, -1, flags, unitID, shortTitle);
}

void StringListParameter::appendString(const TChar* string)
{
  mStrings.emplace_back(string ? string : u"");
  mInfo.stepCount++;
}

bool StringListParameter::replaceString(int32 index, const TChar* string)
{
  if (index < 0 || index >= getStringCount())
    return false;
  mStrings[static_cast<size_t>(index)] = string ? string : u"";
  return true;
}

void StringListParameter::toString(ParamValue valueNormalized, String128 string) const
{
  // An empty list also converts to index 0, but fails the bounds test and gives an empty text.
  auto index = static_cast<int32>(toPlain(valueNormalized));
  if (index >= 0 && index < getStringCount())
    StrCopy16(string, mStrings[static_cast<size_t>(index)].c_str(), 128);
  else
    string[0] = 0;
}

bool StringListParameter::fromString(const TChar* string, ParamValue& valueNormalized) const
{
  if (!string)
    return false;
  for (size_t i = 0; i < mStrings.size(); ++i)
  {
    // Needs the whole text to match. If two entries are equal, the first one wins.
    if (StrCmp16(mStrings[i].c_str(), string) == 0)
    {
      valueNormalized = toNormalized(static_cast<ParamValue>(i));
      return true;
    }
  }
  return false;
}

ParamValue StringListParameter::toPlain(ParamValue valueNormalized) const
{
  // Covers lists of no or one entry, where there is nothing to choose; in toNormalized the same
  // test prevents a division by zero.
  if (mInfo.stepCount <= 0)
    return 0;
  return StepFromNormalized(valueNormalized, mInfo.stepCount);
}

ParamValue StringListParameter::toNormalized(ParamValue plainValue) const
{
  if (mInfo.stepCount <= 0)
    return 0;
  // With four entries, index 1 becomes 1/3, and toPlain returns it to 1 because 1/3 * 4 truncates
  // to 1.
  return plainValue / mInfo.stepCount;
}

Parameter* ParameterContainer::addParameter(Parameter* p)
{
  // Ownership is taken before the checks, so a rejected parameter is deleted and the caller must
  // not use its pointer again.
  std::unique_ptr<Parameter> owned(p);
  if (!p || mIndexById.count(p->getInfo().id))
    return nullptr;
  // Listed first, indexed second: a failed index entry takes the parameter
  // out again, so no id ever names a missing entry.
  mParams.push_back(std::move(owned));
  try
  {
    // Keyed by the id at this moment; changing the id later through getInfo does not update the
    // map.
    mIndexById[p->getInfo().id] = mParams.size() - 1;
  }
  catch (...)
  {
    mParams.pop_back();
    throw;
  }
  return p;
}

Parameter* ParameterContainer::addParameter(const TChar* title, const TChar* units, int32 stepCount,
                                            ParamValue defaultNormalized, int32 flags, ParamID id, UnitID unitID,
                                            const TChar* shortTitle)
{
  return addParameter(new Parameter(title, id, units, defaultNormalized, stepCount, flags, unitID, shortTitle));
}

Parameter* ParameterContainer::getParameterByIndex(int32 index) const
{
  if (index < 0 || index >= getParameterCount())
    return nullptr;
  return mParams[static_cast<size_t>(index)].get();
}

Parameter* ParameterContainer::getParameter(ParamID id) const
{
  auto it = mIndexById.find(id);
  // The stored positions stay correct because parameters are only appended or all removed
  // together.
  return it == mIndexById.end() ? nullptr : mParams[it->second].get();
}

void ParameterContainer::removeAll()
{
  // Deletes the parameters, so pointers obtained from the container end here.
  mParams.clear();
  mIndexById.clear();
}

} // namespace vst3
