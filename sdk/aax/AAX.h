#pragma once
// Base types of the AAX interface: result codes, identifiers, stem formats,
// the enumerations the description uses, points and the chunk record. We
// cover what the reverb's wrapper and our test host use.
#include <cstdint>

typedef int32_t AAX_Result;
typedef uint32_t AAX_CTypeID;
typedef uint32_t AAX_CFieldIndex;
typedef int32_t AAX_CPropertyValue;
typedef const char* AAX_CParamID;
typedef uint32_t AAX_CProcPtrID;
typedef int64_t AAX_CTransportCounter;

enum AAX_EError : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_INVALID_STRING_CONVERSION = -20002,
  AAX_ERROR_INVALID_METER_INDEX = -20003,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_OLDER_VERSION = -20005,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008,
  AAX_ERROR_UNIMPLEMENTED = -20013,
  AAX_ERROR_INVALID_ARGUMENT = -20014,
  AAX_ERROR_ALREADY_INITIALIZED = -20015
};

// Four-character codes: the first character in the most significant byte.
constexpr AAX_CTypeID AAX_FourCC(const char (&code)[5])
{
  return (static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(code[3]));
}

// Low 16 bits: channel count; high 16 bits: the layout index.
enum AAX_EStemFormat : int32_t
{
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_LCR = 0x00020003,
  AAX_eStemFormat_Quad = 0x00040004,
  AAX_eStemFormat_5_0 = 0x00050005,
  AAX_eStemFormat_5_1 = 0x00060006,
  AAX_eStemFormat_6_1 = 0x00080007,
  AAX_eStemFormat_7_1_DTS = 0x000C0008,
  AAX_eStemFormat_None = static_cast<int32_t>(0xFF9C0000)
};

constexpr int AAX_STEM_FORMAT_CHANNEL_COUNT(int32_t stemFormat) { return stemFormat & 0xFFFF; }

enum AAX_EPlugInCategory : uint32_t
{
  AAX_ePlugInCategory_None = 0,
  AAX_ePlugInCategory_EQ = 1,
  AAX_ePlugInCategory_Dynamics = 2,
  AAX_ePlugInCategory_PitchShift = 4,
  AAX_ePlugInCategory_Reverb = 8
};

enum AAX_EProperty : uint32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_UsesClientGUI = 151
};

enum AAX_EMIDINodeType : uint32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3
};

enum AAX_EParameterType : int32_t
{
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1
};

enum AAX_EUpdateSource : int32_t
{
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Parameter = 1,
  AAX_eUpdateSource_Chunk = 2,
  AAX_eUpdateSource_Delay = 3
};

enum : AAX_CProcPtrID
{
  kAAX_ProcPtrID_Create_EffectParameters = 0,
  kAAX_ProcPtrID_Create_EffectGUI = 1
};

struct AAX_Point
{
  float vert = 0.0f;
  float horz = 0.0f;
};

// The host's chunk record; fData runs on past the declared byte for fSize bytes.
#pragma pack(push, 2)
struct AAX_SPlugInChunk
{
  int32_t fSize;
  int32_t fVersion;
  AAX_CTypeID fManufacturerID;
  AAX_CTypeID fProductID;
  AAX_CTypeID fPlugInID;
  AAX_CTypeID fChunkID;
  unsigned char fName[32];
  char fData[1];
};
#pragma pack(pop)
static_assert(sizeof(AAX_SPlugInChunk) == 58, "chunk layout");

// Reference counting of every object the host holds; the last Release deletes it.
class AAX_IACFUnknown
{
public:
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  virtual ~AAX_IACFUnknown() = default;
};

#if defined(_WIN32)
#define AAX_EXPORT extern "C" __declspec(dllexport)
#else
#define AAX_EXPORT extern "C" __attribute__((visibility("default")))
#endif
