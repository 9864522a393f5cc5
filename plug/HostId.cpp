/*
 * Recognises the host application from the name it reports and supplies a printable name for each
 * id. The reported name is lower-cased into a local buffer and searched for the keys of a fixed
 * table, the first match deciding the id. Display names come from a separate switch, so a new host
 * needs an entry in both places.
 */
#include "plug/HostId.h"

#include <cctype>
#include <cstring>

#include "plug/IParam.h"

namespace
{
// The key has to be lower case, since it is compared with a lower-cased name.
struct HostKey
{
  const char* mKey;
  EHostId mId;
};

// Search order matters: an earlier key wins over a later one in the same name.
constexpr HostKey kHostKeys[] = {
  {"cubase", kHostIdCubase},         {"reaper", kHostIdReaper},
  {"nuendo", kHostIdNuendo},         {"cakewalk", kHostIdSonar},
  {"samplitude", kHostIdSamplitude}, {"fruity", kHostIdFLStudio},
  {"live", kHostIdLive},             {"melodyne", kHostIdMelodyne},
  {"vstmanlib", kHostIdVSTScanner},  {"aulab", kHostIdAULab},
  {"garageband", kHostIdGarageBand}, {"forte", kHostIdForte},
  {"chainer", kHostIdChainer},       {"audition", kHostIdAudition},
  {"orion", kHostIdOrion},           {"sawstudio", kHostIdSAWStudio},
  {"logic", kHostIdLogic},           {"digital", kHostIdDigitalPerformer},
  {"audiomulch", kHostIdAudioMulch}, {"presonus", kHostIdStudioOne},
  {"vst3plugintesthost", kHostIdVST3PluginTestHost},
  {"protools", kHostIdProTools},     {"ardour", kHostIdArdour},
  {"standalone", kHostIdStandalone},
};

const char* DisplayNameOf(int hostId)
{
  switch (hostId)
  {
  case kHostIdReaper: return "Reaper";
  case kHostIdProTools: return "ProTools";
  case kHostIdCubase: return "Cubase";
  case kHostIdNuendo: return "Nuendo";
  case kHostIdSonar: return "Sonar";
  case kHostIdVegas: return "Vegas";
  case kHostIdFLStudio: return "FLStudio";
  case kHostIdSamplitude: return "Samplitude";
  case kHostIdLive: return "Live";
  case kHostIdVSTScanner: return "VSTScanner";
  case kHostIdAULab: return "AULab";
  case kHostIdForte: return "Forte";
  case kHostIdChainer: return "Chainer";
  case kHostIdAudition: return "Audition";
  case kHostIdOrion: return "Orion";
  case kHostIdSAWStudio: return "SAWStudio";
  case kHostIdLogic: return "Logic";
  case kHostIdGarageBand: return "GarageBand";
  case kHostIdDigitalPerformer: return "DigitalPerformer";
  case kHostIdStandalone: return "Standalone";
  case kHostIdAudioMulch: return "AudioMulch";
  case kHostIdStudioOne: return "StudioOne";
  case kHostIdVST3PluginTestHost: return "VST3PluginTestHost";
  case kHostIdArdour: return "Ardour";
  default: return "Unknown";
  }
}
} // namespace

// A null input gives an empty string, and the result is terminated whenever out has room for a
// byte.
void CopyLowerCase(char* out, int outSize, const char* in)
{
  if (!out || outSize <= 0)
    return;
  int i = 0;
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which plain char can produce for non-ASCII bytes.
  for (; in && in[i] && i < outSize - 1; ++i)
    out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(in[i])));
  out[i] = '\0';
}

// Covers tab, line feed, carriage return and space.
bool IsBlankChar(int c)
{
  return c == 9 || c == 10 || c == 13 || c == 32;
}

// A key may stand anywhere in the name, so "Ableton Live" matches "live". Only the first 255
// characters are searched, and a null or empty name gives kHostIdUnknown.
EHostId IdentifyHost(const char* hostName)
{
  char lower[256];
  CopyLowerCase(lower, sizeof lower, hostName);
  for (const HostKey& key : kHostKeys)
    if (std::strstr(lower, key.mKey))
      return key.mId;
  return kHostIdUnknown;
}

void HostDisplayName(int hostId, char* out, int outSize)
{
  CopyCut(out, outSize, DisplayNameOf(hostId));
}
