/*
 * Checks how a parameter converts between normalized 0..1 values, plain values and display text. A
 * normalized value is limited, bent by the shape, scaled to the range and, for stepped kinds,
 * snapped; formatting has to follow the same path so that the text shown matches the value stored.
 * Further cases cover degenerate ranges, non-finite numbers, repeated setup and short buffers.
 * Setup has to come before the conversions, although NormalizeValue must also cope with a
 * parameter that was never set up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "plug/IParam.h"

namespace
{
// Returns the text as a string so that EXPECT_EQ compares characters. With normalized set, v is a
// 0..1 position instead of a plain value.
std::string Format(const IParam& p, double v, bool normalized = false, bool texts = true)
{
  char out[IParam::kTextSize];
  p.FormatValue(v, normalized, out, sizeof out, texts);
  return out;
}

// Range 1 to 50 in steps of 1, so a normalized n maps to 1 + 49 * n before snapping. The result is
// the caller's own object, not a copy.
IParam& RoomHeight(IParam& p)
{
  p.SetupContinuous("Room Height", 4, 1, 50, 1, "m");
  return p;
}
} // namespace

TEST(Param, NormalizedValuesSnapToStepAndStopAtMax)
{
  struct Case
  {
    double normalized;
    double plain;
  };
  IParam height;
  RoomHeight(height);
  // 0.37 maps to 19.13 and is stored as 19; 1.2 is beyond the range and stops at 50.
  for (Case c : {Case{0.37, 19}, Case{1.0, 50}, Case{1.2, 50}, Case{0.0, 1}})
  {
    height.SetFromNormalized(c.normalized);
    EXPECT_EQ(c.plain, height.Value()) << c.normalized;
  }

  IParam choice;
  choice.SetupChoice("Room Type", 0, 4);
  for (const char* t : {"Small", "Mid", "Large", "Custom"})
    choice.AddValueText(choice.ValueTextCount(), t);
  // Four choices are numbered 0 to 3, so the maximum is the count less one.
  EXPECT_EQ(3.0, choice.Max());
  choice.SetFromNormalized(0.5);
  // A choice is not snapped: the middle of 0..3 stays 1.5, and its text is that of the whole part,
  // 1.
  EXPECT_DOUBLE_EQ(1.5, choice.Value());
  EXPECT_EQ("Mid", Format(choice, choice.Value()));
  choice.SetFromNormalized(1.0 / 3.0);
  EXPECT_DOUBLE_EQ(1.0, choice.Value());

  IParam single;
  single.SetupChoice("One", 0, 1);
  // One choice would give a range of 0 to 0. The maximum of 0.1 keeps the range from being empty.
  EXPECT_EQ(0.1, single.Max());
}

TEST(Param, KeepsValueWhenOutsideValueIsNotFinite)
{
  IParam p;
  RoomHeight(p);
  // 10 differs from the default of 4, so a reset to the default would show up too.
  p.Set(10);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
  {
    p.Set(bad);
    EXPECT_EQ(10.0, p.Value());
    p.SetFromNormalized(bad);
    EXPECT_EQ(10.0, p.Value());
  }
}

TEST(Param, LimitsNormalizedInputBeforeTheShape)
{
  // A negative base under a fractional power would give NaN.
  IParam p;
  p.SetupContinuous("Gain", 0, 0, 10, 0.01, "", "", 0.5);
  p.SetFromNormalized(-0.25);
  EXPECT_EQ(0.0, p.Value());
  p.SetFromNormalized(4.0);
  EXPECT_EQ(10.0, p.Value());
}

TEST(Param, SetupRulesForShapeRangeAndSecondSetup)
{
  IParam p;
  // A shape of 0 is replaced by 1, and a maximum equal to the minimum is raised, so that the
  // mapping has neither a zero exponent nor a zero range.
  p.SetupContinuous("A", 0, 0, 0, 1, "", "", 0);
  EXPECT_EQ(1.0, p.Shape());
  EXPECT_EQ(1.0, p.Max());

  IParam s;
  s.SetupSwitch("On", true, "dB");
  EXPECT_EQ("on", Format(s, s.Value()));
  EXPECT_STREQ("", s.UnitLabel());
  // A second setup renews name, group, value, shape and precision, but the kind stays that of the
  // first.
  s.SetupContinuous("Renamed", 0.25, -1, 2, 0.5, "x", "g", 2);
  EXPECT_EQ(kParamKindSwitch, s.Kind());
  EXPECT_STREQ("Renamed", s.Name());
  EXPECT_STREQ("g", s.GroupName());
  EXPECT_EQ(0.25, s.Value());
  EXPECT_EQ(2.0, s.Shape());
  EXPECT_EQ(1, s.DisplayPrecision());
  s.SetupSwitch("Again", false);
  // Each SetupSwitch adds its two texts without removing earlier ones, so two calls leave four.
  EXPECT_EQ(4, s.ValueTextCount());

  IParam longName;
  longName.SetupInteger(std::string(40, 'n').c_str(), 1, 5, 5);
  EXPECT_EQ(31u, std::string(longName.Name()).size());
  EXPECT_EQ(6.0, longName.Max());
}

TEST(Param, DisplayPrecisionFollowsStep)
{
  struct Case
  {
    double step;
    int precision;
  };
  // The precision is the number of decimals needed to write the step, up to six: 0.25 needs two,
  // and 0.0000001 is held at six.
  for (Case c : {Case{1, 0}, Case{0.5, 1}, Case{0.1, 1}, Case{0.25, 2}, Case{0.01, 2}, Case{0.001, 3},
                 Case{0.000001, 6}, Case{0.0000001, 6}})
  {
    IParam p;
    p.SetupContinuous("x", 0, 0, 1, c.step);
    EXPECT_EQ(c.precision, p.DisplayPrecision()) << c.step;
  }
}

TEST(Param, NormalizesThroughTheShapeWithinLimits)
{
  IParam p;
  p.SetupContinuous("x", 0, 0, 100, 1, "", "", 2);
  EXPECT_EQ(0.0, p.NormalizeValue(-5));
  EXPECT_EQ(1.0, p.NormalizeValue(500));
  // With shape 2 the way back is a square root: sqrt(25 / 100) = 0.5. The way forward squares, so
  // 0.5 gives 0.25 * 100 = 25.
  EXPECT_DOUBLE_EQ(0.5, p.NormalizeValue(25));
  p.SetFromNormalized(0.5);
  EXPECT_EQ(25.0, p.Value());
}

TEST(Param, NormalizingNeverGivesANonFiniteValue)
{
  IParam height;
  RoomHeight(height);
  IParam empty;
  // Equal limits and a step of 0 would invite a division by zero. The parameter declared next has
  // had no setup at all.
  empty.SetupContinuous("x", 5, 5, 5, 0);
  IParam never;
  const double inf = std::numeric_limits<double>::infinity();
  for (const IParam* p : {&height, &empty, &never})
    for (double plain : {std::nan(""), inf, -inf, 0.0, 5.0, 25.0, 1e300})
    {
      const double n = p->NormalizeValue(plain);
      EXPECT_TRUE(n >= 0.0 && n <= 1.0) << p->Name() << " " << plain << " gives " << n;
    }
  // NaN has no place in the range and goes to the bottom, while infinity is limited to the top.
  EXPECT_EQ(0.0, height.NormalizeValue(std::nan("")));
  EXPECT_EQ(1.0, height.NormalizeValue(inf));
}

TEST(Param, NormalizedTextIsTheTextOfTheValueStored)
{
  IParam height;
  RoomHeight(height);
  IParam choice;
  choice.SetupChoice("Room Type", 0, 4);
  for (const char* text : {"Small", "Mid", "Large", "Custom"})
    choice.AddValueText(choice.ValueTextCount(), text);
  IParam shaped;
  shaped.SetupContinuous("x", 0, 0, 100, 1, "", "", 2);
  // 0.745 maps to 37.505: stored as 38, so shown as 38.
  EXPECT_EQ("38", Format(height, 0.745, true));
  for (IParam* p : {&height, &choice, &shaped})
    for (int k = 0; k <= 1000; ++k)
    {
      const double n = k / 1000.0;
      // The text has to be taken before the value is set, so that it depends on the position n and
      // not on what was stored.
      const std::string shown = Format(*p, n, true);
      p->SetFromNormalized(n);
      EXPECT_EQ(shown, Format(*p, p->Value())) << p->Name() << " at " << n;
    }
}

TEST(Param, FormatsTextsAndBoundsTheBuffer)
{
  IParam integerish;
  integerish.SetupContinuous("x", 0, -10, 100, 1);
  // With no decimals the number is cut towards zero, not rounded. -0.5 therefore becomes zero and
  // must not show as "-0".
  EXPECT_EQ("19", Format(integerish, 19.9));
  EXPECT_EQ("0", Format(integerish, -0.5));
  IParam tenths;
  tenths.SetupContinuous("x", 0, 0, 10, 0.1);
  EXPECT_EQ("1.5", Format(tenths, 1.5));
  EXPECT_EQ("5.0", Format(tenths, 0.5, true));

  char small[4];
  tenths.FormatValue(123.456, false, small, sizeof small, false);
  EXPECT_STREQ("123", small);
  char huge[IParam::kTextSize];
  // Printed in full, 1e300 has 301 digits, far more than the buffer takes.
  tenths.FormatValue(1e300, false, huge, sizeof huge, false);
  EXPECT_EQ(31u, std::string(huge).size());
}

TEST(Param, LooksUpValueTextsExactly)
{
  IParam p;
  p.SetupChoice("Room", 0, 3);
  p.AddValueText(0, "Small");
  p.AddValueText(1, "Mid");
  // Value 1 now has two texts. Lookup by value returns the first, while ValueTextAt goes by
  // position in the list and still reaches the second.
  p.AddValueText(1, "Duplicate");
  int value = -7;
  EXPECT_TRUE(p.ValueForText("Mid", &value));
  EXPECT_EQ(1, value);
  value = -7;
  EXPECT_FALSE(p.ValueForText("mid", &value));
  // A failed lookup, here because of the letter case, leaves the caller's variable untouched.
  EXPECT_EQ(-7, value);
  EXPECT_STREQ("Mid", p.ValueText(1));
  EXPECT_STREQ("", p.ValueText(2));
  EXPECT_STREQ("Duplicate", p.ValueTextAt(2, &value));
  EXPECT_EQ(1, value);
}

TEST(Param, ReadsDecibelsAsGain)
{
  IParam p;
  p.SetupContinuous("Gain", 0, -60, 12, 0.1);
  // Gain is 10^(dB / 20): 0 dB gives 1 and -6 dB gives about 0.501.
  EXPECT_DOUBLE_EQ(1.0, p.ValueToGain());
  p.Set(-6);
  EXPECT_NEAR(0.501, p.ValueToGain(), 0.001);
}
