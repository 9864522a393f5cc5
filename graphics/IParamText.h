#pragma once

#include <string>

#include "plug/IParam.h"

// What knobs and captions show of a parameter: its display text for the
// current value and, with showLabel, a blank and the unit label (which is
// empty while a display text stands for the value, the blank stays).
// Answers false when the value text itself is empty.
inline bool FormatParamText(const IParam& param, bool showLabel, std::string* out)
{
  char value[32];
  param.FormatValue(param.Value(), false, value, sizeof value, true);
  *out = value;
  if (showLabel)
  {
    *out += ' ';
    *out += param.UnitLabel();
  }
  return value[0] != '\0';
}
