#pragma once

#include <string>

// A path given relative to the folder of the running tool (as the build lays
// out its tools beside the bundle), normalised; the relative path itself
// when the tool's own file cannot be found. Linux.
std::string PathBesideTool(const std::string& relative);
