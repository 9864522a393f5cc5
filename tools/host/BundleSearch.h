#pragma once

#include <string>
#include <vector>

// Where a tool looks for an installed bundle when none is named, in order:
// beside the tool itself, where the build lays the bundle out relative to
// the tool (buildRelative, whose last part names the bundle), the user's
// VST3 folder (~/.vst3), then the system's (/usr/lib/vst3,
// /usr/local/lib/vst3). Linux.
std::vector<std::string> BundlePlaces(const std::string& buildRelative);

// The first of BundlePlaces that exists; empty when none does, with an error
// that names each place looked at.
std::string FindBundle(const std::string& buildRelative, std::string& error);
