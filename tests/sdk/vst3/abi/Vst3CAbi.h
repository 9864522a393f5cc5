/* The VST3 binary interface as a C host sees it: plain structs and tables of
   function pointers, declared from the published layout without the C++
   headers, so that a module is checked against the interface and not against
   our own declarations of it. */
#ifndef HALVANE_VST3_C_ABI_H
#define HALVANE_VST3_C_ABI_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
/* Caller and module must agree on who clears the arguments off the stack. On 32-bit Windows the
   callee does, so a table entry declared without this would leave the stack pointer wrong after
   the call. Elsewhere the platform's default convention applies and the macro is empty. */
#define CABI_CALL __stdcall
#else
#define CABI_CALL
#endif

#ifdef __cplusplus
/* C++ has static_assert as a keyword, while C11 spells it _Static_assert. The wrapper lets the
   same size checks run whichever language includes the header. */
#define CABI_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define CABI_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

#if defined(_WIN32)
/* Windows uses the COM HRESULT values, other platforms small integers. Compare results with these
   names and not by sign: CABI_NOT_IMPLEMENTED is negative on Windows but 3 elsewhere, and
   CABI_RESULT_FALSE is nonzero without being an error code. */
#define CABI_RESULT_OK 0
#define CABI_RESULT_FALSE 1
#define CABI_NO_INTERFACE ((int32_t)0x80004002u)
#define CABI_NOT_IMPLEMENTED ((int32_t)0x80004001u)
#define CABI_INVALID_ARGUMENT ((int32_t)0x80070057u)
#else
#define CABI_RESULT_OK 0
#define CABI_RESULT_FALSE 1
#define CABI_NO_INTERFACE (-1)
#define CABI_NOT_IMPLEMENTED 3
#define CABI_INVALID_ARGUMENT 2
#endif

typedef int32_t cabi_result;
/* A fixed two-byte unit, because wchar_t is four bytes on Linux and macOS and would double every
   string field below. */
typedef uint16_t cabi_char16;
/* One byte wide on purpose, so that the argument's width does not depend on what the including
   language calls bool. */
typedef uint8_t cabi_bool;

/* Interface and class ids from their four words, in the platform's byte order. */
static inline void cabi_make_uid(uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4, char out[16])
{
  uint32_t w[4] = {l1, l2, l3, l4};
  int i;
  for (i = 0; i < 4; ++i)
  {
    /* Each word is first written most significant byte first: 0x22888DDB becomes 22 88 8D DB. This
       is the whole result outside Windows. */
    out[4 * i + 0] = (char)(w[i] >> 24);
    out[4 * i + 1] = (char)(w[i] >> 16);
    out[4 * i + 2] = (char)(w[i] >> 8);
    out[4 * i + 3] = (char)(w[i]);
  }
#if defined(_WIN32)
  /* Windows stores an id as a GUID, one 32-bit field, two 16-bit fields and eight single bytes,
     with the integers little-endian. The first word is therefore reversed, 0x22888DDB giving DB 8D
     88 22. Bytes 8 to 15 keep the order the loop gave them. */
  out[0] = (char)(l1);
  out[1] = (char)(l1 >> 8);
  out[2] = (char)(l1 >> 16);
  out[3] = (char)(l1 >> 24);
  /* The second word holds two 16-bit fields, each swapped on its own and not as one 32-bit value:
     0x156E45AE gives 6E 15 AE 45. */
  out[4] = (char)(l2 >> 16);
  out[5] = (char)(l2 >> 24);
  out[6] = (char)(l2);
  out[7] = (char)(l2 >> 8);
#endif
}

/* Each id expands to four comma-separated words, so it fills the first four arguments of
   cabi_make_uid and is followed by just the output buffer. It cannot be used as a single value.
   This first one is COM's IUnknown id. */
#define CABI_IID_FUNKNOWN 0x00000000u, 0x00000000u, 0xC0000000u, 0x00000046u
#define CABI_IID_PLUGIN_FACTORY 0x7A4D811Cu, 0x52114A1Fu, 0xAED9D2EEu, 0x0B43BF9Fu
#define CABI_IID_PLUGIN_FACTORY2 0x0007B650u, 0xF24B4C0Bu, 0xA464EDB9u, 0xF00B2ABBu
#define CABI_IID_PLUGIN_FACTORY3 0x4555A2ABu, 0xC1234E57u, 0x9B122910u, 0x36878931u
#define CABI_IID_PLUGIN_BASE 0x22888DDBu, 0x156E45AEu, 0x8358B348u, 0x08190625u
#define CABI_IID_COMPONENT 0xE831FF31u, 0xF2D54301u, 0x928EBBEEu, 0x25697802u
#define CABI_IID_AUDIO_PROCESSOR 0x42043F99u, 0xB7DA453Cu, 0xA569E79Du, 0x9AAEC33Du
#define CABI_IID_EDIT_CONTROLLER 0xDCD7BBE3u, 0x7742448Du, 0xA874AACCu, 0x979C759Eu
#define CABI_IID_HOST_APPLICATION 0x58E595CCu, 0xDB2D4969u, 0x8B6AAF8Cu, 0x36A664E5u
#define CABI_IID_BSTREAM 0xC3BF6EA2u, 0x30994752u, 0x9B6BF990u, 0x1EE33E9Bu
#define CABI_IID_PARAMETER_CHANGES 0xA4779663u, 0x0BB64A56u, 0xB44384A8u, 0x466FEB9Du
#define CABI_IID_PARAM_VALUE_QUEUE 0x01263A18u, 0xED074F6Fu, 0x98C9D356u, 0x4686F9BAu

#if defined(_WIN64)
#pragma pack(push, 16)
#elif defined(_WIN32)
#pragma pack(push, 8)
#endif

/* The packing set above is an upper limit on member alignment. It shields these structs from a
   different packing in force where the header is included; field order and width still determine
   the offsets. */
typedef struct CabiFactoryInfo
{
  char vendor[64];
  char url[256];
  char email[128];
  int32_t flags;
} CabiFactoryInfo;

typedef struct CabiClassInfo
{
  char cid[16];
  int32_t cardinality;
  char category[32];
  char name[64];
} CabiClassInfo;

typedef struct CabiClassInfo2
{
  char cid[16];
  int32_t cardinality;
  char category[32];
  char name[64];
  uint32_t classFlags;
  char subCategories[128];
  char vendor[64];
  char version[64];
  char sdkVersion[64];
} CabiClassInfo2;

/* Same fields as CabiClassInfo2, but only name, vendor, version and sdkVersion are widened;
   category and subCategories stay single-byte. That adds 64 bytes four times, 440 to 696. */
typedef struct CabiClassInfoW
{
  char cid[16];
  int32_t cardinality;
  char category[32];
  cabi_char16 name[64];
  uint32_t classFlags;
  char subCategories[128];
  cabi_char16 vendor[64];
  cabi_char16 version[64];
  cabi_char16 sdkVersion[64];
} CabiClassInfoW;

typedef struct CabiBusInfo
{
  int32_t mediaType;
  int32_t direction;
  int32_t channelCount;
  cabi_char16 name[128];
  int32_t busType;
  uint32_t flags;
} CabiBusInfo;

typedef struct CabiParameterInfo
{
  uint32_t id;
  cabi_char16 title[128];
  cabi_char16 shortTitle[128];
  cabi_char16 units[128];
  int32_t stepCount;
  /* Lands on offset 776, already a multiple of 8, so no padding precedes it. */
  double defaultNormalizedValue;
  int32_t unitId;
  int32_t flags;
} CabiParameterInfo;

typedef struct CabiProcessSetup
{
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t maxSamplesPerBlock;
  /* The three integers end at 12, and four bytes of padding move the double to offset 16. */
  double sampleRate;
} CabiProcessSetup;

typedef struct CabiAudioBusBuffers
{
  int32_t numChannels;
  /* One bit per channel, the lowest for channel 0, marking channels whose buffer is silent. */
  uint64_t silenceFlags;
  void** channelBuffers; /* float** or double** after the set-up's sample size */
} CabiAudioBusBuffers;

typedef struct CabiProcessContext
{
  uint32_t state;
  double sampleRate;
  int64_t projectTimeSamples;
  int64_t systemTime;
  int64_t continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32_t timeSigNumerator;
  int32_t timeSigDenominator;
  uint8_t chordKeyNote;
  uint8_t chordRootNote;
  /* The two chord bytes and this mask fill exactly four bytes, keeping the next field at offset 92
     without padding. */
  int16_t chordMask;
  int32_t smpteOffsetSubframes;
  uint32_t framesPerSecond;
  uint32_t frameRateFlags;
  /* Ends at byte 108; tail padding to the 8-byte alignment brings the struct to 112. */
  int32_t samplesToNextClock;
} CabiProcessContext;

typedef struct CabiProcessData
{
  int32_t processMode;
  int32_t symbolicSampleSize;
  int32_t numSamples;
  int32_t numInputs;
  int32_t numOutputs;
  /* With 8-byte pointers the five integers end at 20 and the pointers start at 24, so seven of
     them reach 80. With 4-byte pointers there is no gap: 20 + 28 = 48. */
  CabiAudioBusBuffers* inputs;
  CabiAudioBusBuffers* outputs;
  /* The parameter change pointers refer to interface objects, not plain data, and are called
     through CabiParameterChangesVtbl. */
  void* inputParameterChanges;
  void* outputParameterChanges;
  void* inputEvents;
  void* outputEvents;
  CabiProcessContext* processContext;
} CabiProcessData;

#if defined(_WIN32)
#pragma pack(pop)
#endif

/* These stop the build when a field's width or the padding changes a total. They do not notice two
   fields of equal size being swapped, so order has to be checked by hand. */
CABI_STATIC_ASSERT(sizeof(CabiFactoryInfo) == 452, "PFactoryInfo");
CABI_STATIC_ASSERT(sizeof(CabiClassInfo) == 116, "PClassInfo");
CABI_STATIC_ASSERT(sizeof(CabiClassInfo2) == 440, "PClassInfo2");
CABI_STATIC_ASSERT(sizeof(CabiClassInfoW) == 696, "PClassInfoW");
CABI_STATIC_ASSERT(sizeof(CabiBusInfo) == 276, "BusInfo");
CABI_STATIC_ASSERT(sizeof(CabiParameterInfo) == 792, "ParameterInfo");
CABI_STATIC_ASSERT(sizeof(CabiProcessSetup) == 24, "ProcessSetup");
CABI_STATIC_ASSERT(sizeof(CabiAudioBusBuffers) == 24, "AudioBusBuffers");
CABI_STATIC_ASSERT(sizeof(CabiProcessContext) == 112, "ProcessContext");
CABI_STATIC_ASSERT(sizeof(CabiProcessData) == (sizeof(void*) == 8 ? 80 : 48), "ProcessData");

/* Every object starts with a pointer to its table; every table starts with
   the three FUnknown entries. */
typedef struct CabiObject
{
  const void* vtbl;
} CabiObject;

/* A macro and not a nested struct, so the entries are direct members of each table. The last one
   has no semicolon because the line using the macro supplies it. Entries are found by position
   alone, so reordering any table makes calls land in the wrong function. */
#define CABI_UNKNOWN_ENTRIES                                                       \
  cabi_result(CABI_CALL* queryInterface)(void* self, const char* iid, void** obj); \
  uint32_t(CABI_CALL* addRef)(void* self);                                         \
  uint32_t(CABI_CALL* release)(void* self)

typedef struct CabiUnknownVtbl
{
  CABI_UNKNOWN_ENTRIES;
} CabiUnknownVtbl;

/* One table covers three interface versions, each extending the one before. The entries after
   createInstance exist only if queryInterface granted the matching later factory id; on an older
   factory, reading them runs past the end of its table. */
typedef struct CabiFactoryVtbl
{
  CABI_UNKNOWN_ENTRIES;
  cabi_result(CABI_CALL* getFactoryInfo)(void* self, CabiFactoryInfo* info);
  int32_t(CABI_CALL* countClasses)(void* self);
  cabi_result(CABI_CALL* getClassInfo)(void* self, int32_t index, CabiClassInfo* info);
  cabi_result(CABI_CALL* createInstance)(void* self, const char* cid, const char* iid, void** obj);
  /* IPluginFactory2 */
  cabi_result(CABI_CALL* getClassInfo2)(void* self, int32_t index, CabiClassInfo2* info);
  /* IPluginFactory3 */
  cabi_result(CABI_CALL* getClassInfoUnicode)(void* self, int32_t index, CabiClassInfoW* info);
  cabi_result(CABI_CALL* setHostContext)(void* self, void* context);
} CabiFactoryVtbl;

typedef struct CabiComponentVtbl
{
  CABI_UNKNOWN_ENTRIES;
  /* The first two entries after FUnknown belong to IPluginBase, which the component inherits, so
     they must stay ahead of the component's own. */
  cabi_result(CABI_CALL* initialize)(void* self, void* context);
  cabi_result(CABI_CALL* terminate)(void* self);
  cabi_result(CABI_CALL* getControllerClassId)(void* self, char classId[16]);
  cabi_result(CABI_CALL* setIoMode)(void* self, int32_t mode);
  int32_t(CABI_CALL* getBusCount)(void* self, int32_t type, int32_t dir);
  cabi_result(CABI_CALL* getBusInfo)(void* self, int32_t type, int32_t dir, int32_t index, CabiBusInfo* bus);
  cabi_result(CABI_CALL* getRoutingInfo)(void* self, void* inInfo, void* outInfo);
  cabi_result(CABI_CALL* activateBus)(void* self, int32_t type, int32_t dir, int32_t index, cabi_bool state);
  cabi_result(CABI_CALL* setActive)(void* self, cabi_bool state);
  cabi_result(CABI_CALL* setState)(void* self, void* stream);
  cabi_result(CABI_CALL* getState)(void* self, void* stream);
} CabiComponentVtbl;

typedef struct CabiAudioProcessorVtbl
{
  CABI_UNKNOWN_ENTRIES;
  /* Arrangements are 64-bit speaker masks, one per bus, with the counts giving the length of each
     array. */
  cabi_result(CABI_CALL* setBusArrangements)(void* self, uint64_t* inputs, int32_t numIns, uint64_t* outputs,
                                             int32_t numOuts);
  cabi_result(CABI_CALL* getBusArrangement)(void* self, int32_t dir, int32_t index, uint64_t* arr);
  cabi_result(CABI_CALL* canProcessSampleSize)(void* self, int32_t symbolicSampleSize);
  uint32_t(CABI_CALL* getLatencySamples)(void* self);
  cabi_result(CABI_CALL* setupProcessing)(void* self, CabiProcessSetup* setup);
  cabi_result(CABI_CALL* setProcessing)(void* self, cabi_bool state);
  cabi_result(CABI_CALL* process)(void* self, CabiProcessData* data);
  uint32_t(CABI_CALL* getTailSamples)(void* self);
} CabiAudioProcessorVtbl;

typedef struct CabiEditControllerVtbl
{
  CABI_UNKNOWN_ENTRIES;
  cabi_result(CABI_CALL* initialize)(void* self, void* context);
  cabi_result(CABI_CALL* terminate)(void* self);
  /* Takes the stream written by the component's getState, whereas setState below restores the
     controller's own data. */
  cabi_result(CABI_CALL* setComponentState)(void* self, void* stream);
  cabi_result(CABI_CALL* setState)(void* self, void* stream);
  cabi_result(CABI_CALL* getState)(void* self, void* stream);
  int32_t(CABI_CALL* getParameterCount)(void* self);
  /* Addressed by position from 0 to the count minus one; the value calls below take the id
     reported in CabiParameterInfo instead, and the two need not be equal. */
  cabi_result(CABI_CALL* getParameterInfo)(void* self, int32_t paramIndex, CabiParameterInfo* info);
  /* No length is passed: the interface fixes the text buffer at 128 units, and the caller must
     provide all of them. */
  cabi_result(CABI_CALL* getParamStringByValue)(void* self, uint32_t id, double valueNormalized,
                                                cabi_char16* string);
  cabi_result(CABI_CALL* getParamValueByString)(void* self, uint32_t id, cabi_char16* string,
                                                double* valueNormalized);
  double(CABI_CALL* normalizedParamToPlain)(void* self, uint32_t id, double valueNormalized);
  double(CABI_CALL* plainParamToNormalized)(void* self, uint32_t id, double plainValue);
  double(CABI_CALL* getParamNormalized)(void* self, uint32_t id);
  cabi_result(CABI_CALL* setParamNormalized)(void* self, uint32_t id, double value);
  cabi_result(CABI_CALL* setComponentHandler)(void* self, void* handler);
  void*(CABI_CALL* createView)(void* self, const char* name);
} CabiEditControllerVtbl;

/* Tables of the host objects the harness implements itself. */
typedef struct CabiStreamVtbl
{
  CABI_UNKNOWN_ENTRIES;
  cabi_result(CABI_CALL* read)(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead);
  cabi_result(CABI_CALL* write)(void* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten);
  cabi_result(CABI_CALL* seek)(void* self, int64_t pos, int32_t mode, int64_t* result);
  cabi_result(CABI_CALL* tell)(void* self, int64_t* pos);
} CabiStreamVtbl;

typedef struct CabiHostApplicationVtbl
{
  CABI_UNKNOWN_ENTRIES;
  cabi_result(CABI_CALL* getName)(void* self, cabi_char16* name);
  cabi_result(CABI_CALL* createInstance)(void* self, char* cid, char* iid, void** obj);
} CabiHostApplicationVtbl;

typedef struct CabiParamValueQueueVtbl
{
  CABI_UNKNOWN_ENTRIES;
  uint32_t(CABI_CALL* getParameterId)(void* self);
  int32_t(CABI_CALL* getPointCount)(void* self);
  cabi_result(CABI_CALL* getPoint)(void* self, int32_t index, int32_t* sampleOffset, double* value);
  cabi_result(CABI_CALL* addPoint)(void* self, int32_t sampleOffset, double value, int32_t* index);
} CabiParamValueQueueVtbl;

typedef struct CabiParameterChangesVtbl
{
  CABI_UNKNOWN_ENTRIES;
  int32_t(CABI_CALL* getParameterCount)(void* self);
  /* Returns a queue object, to be called through CabiParamValueQueueVtbl. */
  void*(CABI_CALL* getParameterData)(void* self, int32_t index);
  void*(CABI_CALL* addParameterData)(void* self, const uint32_t* id, int32_t* index);
} CabiParameterChangesVtbl;

/* Reads the table pointer at the start of the object and views it as the given table type. Nothing
   checks that the type fits, and a null object is dereferenced. The object must be passed again as
   self, as in CABI_VTBL(p, CabiUnknownVtbl)->release(p), so an argument with side effects would
   run them twice. */
#define CABI_VTBL(obj, type) ((const type*)(((const CabiObject*)(obj))->vtbl))

#endif
