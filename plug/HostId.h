/*
 * Declares the host ids, the lookup from a reported name to an id and back to a display name, and
 * two small character helpers.
 */
#pragma once

// The numbers have gaps, so they cannot serve as indices into a dense table.
enum EHostId
{
  // Differs from kHostIdUnknown, which is the result of a search that matched nothing.
  kHostIdNotSet = -1,
  kHostIdUnknown = 0,
  kHostIdReaper = 1,
  kHostIdProTools = 2,
  kHostIdCubase = 3,
  kHostIdNuendo = 4,
  kHostIdSonar = 5,
  kHostIdVegas = 6,
  kHostIdFLStudio = 7,
  kHostIdSamplitude = 8,
  kHostIdLive = 9,
  kHostIdMelodyne = 12,
  kHostIdVSTScanner = 13,
  kHostIdAULab = 14,
  kHostIdForte = 15,
  kHostIdChainer = 16,
  kHostIdAudition = 17,
  kHostIdOrion = 18,
  kHostIdSAWStudio = 20,
  kHostIdLogic = 21,
  kHostIdGarageBand = 22,
  kHostIdDigitalPerformer = 23,
  kHostIdStandalone = 24,
  kHostIdAudioMulch = 25,
  kHostIdStudioOne = 26,
  kHostIdVST3PluginTestHost = 27,
  kHostIdArdour = 28
};

EHostId IdentifyHost(const char* hostName);
void HostDisplayName(int hostId, char* out, int outSize);

// Lower-case copy of in, cut to outSize - 1 characters.
void CopyLowerCase(char* out, int outSize, const char* in);
bool IsBlankChar(int c);
