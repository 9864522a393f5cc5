#pragma once
// Host parameters of an edit controller and the container that owns them.
// Conversions follow the API's rules for plain and normalized values.
#include <map>
#include <memory>
#include <vector>

#include "sdk/vst3/EditController.h"

namespace vst3 {

class Parameter
{
public:
  Parameter();
  explicit Parameter(const ParameterInfo& info);
  Parameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue defaultValueNormalized = 0.,
            int32 stepCount = 0, int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
            const TChar* shortTitle = nullptr);
  virtual ~Parameter() = default;

  const ParameterInfo& getInfo() const { return mInfo; }
  ParameterInfo& getInfo() { return mInfo; }
  void setUnitID(UnitID id) { mInfo.unitId = id; }
  UnitID getUnitID() const { return mInfo.unitId; }
  int32 getPrecision() const { return mPrecision; }
  void setPrecision(int32 precision) { mPrecision = precision; }

  virtual ParamValue getNormalized() const { return mValueNormalized; }
  // Limits to 0..1; ignores a value that is not a number. True when it changed.
  virtual bool setNormalized(ParamValue v);

  // A step count of 1 reads "On" above 0.5 and "Off" otherwise; else the
  // value with the parameter's precision.
  virtual void toString(ParamValue valueNormalized, String128 string) const;
  virtual bool fromString(const TChar* string, ParamValue& valueNormalized) const;
  virtual ParamValue toPlain(ParamValue valueNormalized) const { return valueNormalized; }
  virtual ParamValue toNormalized(ParamValue plainValue) const { return plainValue; }

protected:
  ParameterInfo mInfo{};
  ParamValue mValueNormalized = 0.;
  int32 mPrecision = 4;
};

// A plain range min..max; with more than one step the plain values are the
// integers min, min + 1, ..., min + stepCount.
class RangeParameter : public Parameter
{
public:
  RangeParameter(const TChar* title, ParamID tag, const TChar* units = nullptr, ParamValue minPlain = 0.,
                 ParamValue maxPlain = 1., ParamValue defaultValuePlain = 0., int32 stepCount = 0,
                 int32 flags = ParameterInfo::kCanAutomate, UnitID unitID = kRootUnitId,
                 const TChar* shortTitle = nullptr);

  ParamValue getMin() const { return mMinPlain; }
  ParamValue getMax() const { return mMaxPlain; }
  void setMin(ParamValue v) { mMinPlain = v; }
  void setMax(ParamValue v) { mMaxPlain = v; }

  void toString(ParamValue valueNormalized, String128 string) const override;
  // Reads a plain value (an integer when stepped), limited to the range.
  bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
  ParamValue toPlain(ParamValue valueNormalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

protected:
  ParamValue mMinPlain;
  ParamValue mMaxPlain;
};

// A list of texts; plain values are the entry indices, step count = entries - 1.
class StringListParameter : public Parameter
{
public:
  StringListParameter(const TChar* title, ParamID tag, const TChar* units = nullptr,
                      int32 flags = ParameterInfo::kCanAutomate | ParameterInfo::kIsList,
                      UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

  void appendString(const TChar* string);
  bool replaceString(int32 index, const TChar* string);
  int32 getStringCount() const { return static_cast<int32>(mStrings.size()); }

  void toString(ParamValue valueNormalized, String128 string) const override;
  bool fromString(const TChar* string, ParamValue& valueNormalized) const override;
  ParamValue toPlain(ParamValue valueNormalized) const override;
  ParamValue toNormalized(ParamValue plainValue) const override;

protected:
  std::vector<std::u16string> mStrings;
};

// Owns the parameters in the order they were added; the host enumerates them
// by that index and addresses them by id.
class ParameterContainer
{
public:
  // Takes ownership; null when the pointer is null or the id is taken.
  Parameter* addParameter(Parameter* p);
  Parameter* addParameter(const TChar* title, const TChar* units, int32 stepCount, ParamValue defaultNormalized,
                          int32 flags, ParamID id, UnitID unitID = kRootUnitId, const TChar* shortTitle = nullptr);

  int32 getParameterCount() const { return static_cast<int32>(mParams.size()); }
  Parameter* getParameterByIndex(int32 index) const;
  Parameter* getParameter(ParamID id) const;
  void removeAll();

private:
  std::vector<std::unique_ptr<Parameter>> mParams;
  std::map<ParamID, size_t> mIndexById;
};

} // namespace vst3
