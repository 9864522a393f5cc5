/*
 * Checks the conversions between the host's normalized 0..1 value, a parameter's plain value and
 * its text. Parameter holds the normalized value, RangeParameter maps it to a range with or
 * without steps, and StringListParameter uses the steps as indexes into its texts.
 * ParameterContainer then finds parameters by id or by index. Most expected numbers follow from
 * two different step rules: reading divides 0..1 into equal slices, while writing spaces the
 * values evenly from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sdk/vst3/helpers/Parameter.h"
#include "sdk/vst3/helpers/StringConvert.h"

using namespace vst3;

namespace {

std::string Text(const Parameter& p, ParamValue normalized)
{
  String128 s;
  // Filled with '#' so that a toString that writes nothing, or forgets the terminator, shows up in
  // the result.
  std::fill(std::begin(s), std::end(s), u'#');
  p.toString(normalized, s);
  char out[256];
  ConvertToUTF8(s, out, sizeof(out));
  return out;
}

TEST(RangeParameter, ConvertsBetweenPlainAndNormalized)
{
  struct Case
  {
    double min, max;
    int32 steps;
    double normalized, plain;
  };
  // A step count of 0 means continuous. With 4 steps the value is multiplied by 5 and cut to a
  // whole number: 0.19 gives 0.95 and so 0, 0.2 gives 1, and 1.0 gives 5, which is limited to 4.
  // In the last row 0.5 * 7 = 3.5 is cut to 3, and adding the minimum 2 gives 5.
  const Case cases[] = {
      {0.0, 100.0, 0, 0.25, 25.0},  {-10.0, 10.0, 0, 0.5, 0.0},  {1.0, 5.0, 0, 1.0, 5.0},
      // Steps: each of the stepCount + 1 values owns an equal slice of 0..1.
      {0.0, 4.0, 4, 0.0, 0.0},      {0.0, 4.0, 4, 0.19, 0.0},    {0.0, 4.0, 4, 0.2, 1.0},
      {0.0, 4.0, 4, 0.99, 4.0},     {0.0, 4.0, 4, 1.0, 4.0},     {2.0, 8.0, 6, 0.5, 5.0},
  };
  for (const auto& c : cases)
  {
    RangeParameter p(u"R", 1, nullptr, c.min, c.max, c.min, c.steps);
    EXPECT_DOUBLE_EQ(p.toPlain(c.normalized), c.plain) << c.min << ".." << c.max << " steps " << c.steps;
  }
  RangeParameter stepped(u"R", 1, nullptr, 0.0, 4.0, 3.0, 4);
  // The way back divides by the step count: 3 / 4 = 0.75, not the slice start 3 / 5 = 0.6. Reading
  // it again gives 0.75 * 5 = 3.75, cut to 3, so the value survives the round trip.
  EXPECT_DOUBLE_EQ(stepped.toNormalized(3.0), 0.75);
  EXPECT_DOUBLE_EQ(stepped.getInfo().defaultNormalizedValue, 0.75);
  EXPECT_DOUBLE_EQ(stepped.getNormalized(), 0.75);
  RangeParameter continuous(u"R", 1, nullptr, -10.0, 10.0, 5.0);
  EXPECT_DOUBLE_EQ(continuous.toNormalized(5.0), 0.75);
}

TEST(RangeParameter, EmptyRangeNormalizesToZeroInsteadOfNaN)
{
  // With min equal to max the usual formula would be 0 / 0. NaN equals nothing, itself included,
  // so EXPECT_EQ would catch it.
  RangeParameter p(u"R", 1, nullptr, 3.0, 3.0, 3.0);
  EXPECT_EQ(p.toNormalized(3.0), 0.0);
  EXPECT_EQ(p.getNormalized(), 0.0);
}

TEST(RangeParameter, TextsShowPlainValues)
{
  RangeParameter continuous(u"Size", 1, u"m", 0.0, 10.0, 0.0);
  continuous.setPrecision(2);
  EXPECT_EQ(Text(continuous, 0.25), "2.50");
  RangeParameter stepped(u"Count", 2, nullptr, 1.0, 5.0, 1.0, 4);
  // 0.5 * 5 = 2.5 is cut to step 2, plus the minimum 1 gives 3; stepped values are shown without
  // decimals.
  EXPECT_EQ(Text(stepped, 0.5), "3");

  ParamValue v = -1;
  // Leading space and the trailing unit are tolerated: 7.5 of 10 is 0.75.
  EXPECT_TRUE(continuous.fromString(u" 7.5 m", v));
  EXPECT_DOUBLE_EQ(v, 0.75);
  EXPECT_TRUE(continuous.fromString(u"25", v)) << "a value above the range is limited to it";
  EXPECT_DOUBLE_EQ(v, 1.0);
  // The range starts at 1, so 4 is (4 - 1) / 4 = 0.75.
  EXPECT_TRUE(stepped.fromString(u"4", v));
  EXPECT_DOUBLE_EQ(v, 0.75);
  EXPECT_TRUE(stepped.fromString(u"99", v));
  EXPECT_DOUBLE_EQ(v, 1.0);
  EXPECT_TRUE(stepped.fromString(u"-3", v));
  EXPECT_DOUBLE_EQ(v, 0.0);
  // Set outside 0..1 again, to prove that a refused text leaves the output alone. "nan" needs its
  // own case because C number parsers such as strtod accept it.
  v = -1;
  EXPECT_FALSE(continuous.fromString(u"loud", v));
  EXPECT_FALSE(continuous.fromString(u"nan", v));
  EXPECT_EQ(v, -1);
}

TEST(Parameter, OneStepReadsOnAndOffOtherwiseTheNormalizedValue)
{
  // A step count of 1 makes a switch that turns on only above 0.5. A two-entry string list
  // differs: there 0.5 already selects the second entry.
  Parameter toggle(u"T", 1, nullptr, 0.0, 1);
  EXPECT_EQ(Text(toggle, 0.5), "Off");
  EXPECT_EQ(Text(toggle, 0.51), "On");
  Parameter plain(u"P", 2);
  // Four decimals are the default until setPrecision is called.
  EXPECT_EQ(Text(plain, 0.123456), "0.1235");
  plain.setPrecision(1);
  EXPECT_EQ(Text(plain, 0.25), "0.2") << "rounds half to even like printf";
  ParamValue v = 0;
  EXPECT_TRUE(plain.fromString(u"0.3", v));
  EXPECT_DOUBLE_EQ(v, 0.3);
}

TEST(Parameter, SetNormalizedLimitsToTheUnitRangeAndIgnoresNaN)
{
  Parameter p(u"P", 1, nullptr, 0.5);
  struct Case
  {
    double in, stored;
    bool changed;
  };
  // The rows build on each other: changed is judged against the value the row before left behind.
  // The NaN row expects 0.25 because that was stored last, so the order matters.
  const Case cases[] = {{0.5, 0.5, false}, {1.5, 1.0, true},  {-2.0, 0.0, true},
                        {0.25, 0.25, true}, {std::numeric_limits<double>::quiet_NaN(), 0.25, false}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(p.setNormalized(c.in), c.changed) << c.in;
    EXPECT_EQ(p.getNormalized(), c.stored) << c.in;
  }
}

TEST(StringListParameter, EntriesAreStepsAndTexts)
{
  StringListParameter p(u"Bypass", 7);
  // The step count is the number of entries minus one, hence -1 while the list is empty.
  EXPECT_EQ(p.getInfo().stepCount, -1);
  p.appendString(u"off");
  p.appendString(u"on");
  EXPECT_EQ(p.getInfo().stepCount, 1);
  EXPECT_EQ(p.getInfo().flags, ParameterInfo::kCanAutomate | ParameterInfo::kIsList);

  struct Case
  {
    double normalized;
    const char* text;
  };
  const Case cases[] = {{0.0, "off"}, {0.49, "off"}, {0.5, "on"}, {1.0, "on"}};
  for (const auto& c : cases)
    EXPECT_EQ(Text(p, c.normalized), c.text) << c.normalized;

  ParamValue v = -1;
  EXPECT_TRUE(p.fromString(u"on", v));
  EXPECT_EQ(v, 1.0);
  EXPECT_FALSE(p.fromString(u"On", v)) << "texts compare exactly";
  EXPECT_TRUE(p.replaceString(1, u"yes"));
  // Index 2 is one past the two entries; replacing never extends the list.
  EXPECT_FALSE(p.replaceString(2, u"no"));
  EXPECT_EQ(Text(p, 1.0), "yes");

  StringListParameter three(u"Room", 8);
  for (auto s : {u"Small", u"Medium", u"Large"})
    three.appendString(s);
  EXPECT_DOUBLE_EQ(three.toNormalized(1), 0.5);
  // Three entries: 0.66 * 3 = 1.98 is cut to 1, 0.67 * 3 = 2.01 to 2.
  EXPECT_EQ(three.toPlain(0.66), 1.0);
  EXPECT_EQ(three.toPlain(0.67), 2.0);
}

TEST(StringListParameter, EmptyListGivesEmptyText)
{
  StringListParameter p(u"Empty", 1);
  EXPECT_EQ(p.toPlain(0.7), 0.0);
  EXPECT_EQ(Text(p, 0.7), "");
}

TEST(ParameterContainer, FindsByIdAndIndexAndRefusesDuplicateIds)
{
  ParameterContainer c;
  // The id is far larger than any index here, so lookup by id cannot succeed by treating it as a
  // position.
  ASSERT_NE(c.addParameter(new RangeParameter(u"A", 0x70727374, nullptr, 0, 1, 0)), nullptr);
  ASSERT_NE(c.addParameter(u"B", u"dB", 0, 0.5, ParameterInfo::kCanAutomate, 3), nullptr);
  EXPECT_EQ(c.addParameter(new Parameter(u"dup", 3)), nullptr);
  EXPECT_EQ(c.addParameter(nullptr), nullptr);
  ASSERT_EQ(c.getParameterCount(), 2);
  EXPECT_EQ(c.getParameterByIndex(1), c.getParameter(3));
  EXPECT_EQ(c.getParameterByIndex(0)->getInfo().id, 0x70727374u);
  EXPECT_EQ(c.getParameterByIndex(2), nullptr);
  EXPECT_EQ(c.getParameterByIndex(-1), nullptr);
  EXPECT_EQ(c.getParameter(99), nullptr);
  // Both count and id lookup are checked, since an id that still resolved would lead to a removed
  // parameter.
  c.removeAll();
  EXPECT_EQ(c.getParameterCount(), 0);
  EXPECT_EQ(c.getParameter(3), nullptr);
}

TEST(Parameter, InfoTextsAreCutToTheField)
{
  std::u16string longTitle(300, u'x');
  Parameter p(longTitle.c_str(), 1, u"Hz");
  // The field holds 128 units; 127 are text and the last is the terminator.
  EXPECT_EQ(StrLen16(p.getInfo().title), 127);
  EXPECT_EQ(p.getInfo().title[127], 0);
  EXPECT_EQ(StrCmp16(p.getInfo().units, u"Hz"), 0);
  EXPECT_EQ(p.getInfo().shortTitle[0], 0);
}

} // namespace
