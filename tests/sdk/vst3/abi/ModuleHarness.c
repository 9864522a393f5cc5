/* Loads a VST3 module and drives it only through the tables of Vst3CAbi.h, as
   a host does: module entry, factory records, an audio-effect instance, its
   interfaces and reference counts, set-up, 32-bit and 64-bit blocks with a
   parameter queue, state, and the teardown in reverse order.

   halvane-vst3-harness MODULE [--gain-check]
   Linux: MODULE is a .vst3 bundle (Contents/x86_64-linux/NAME.so) or a .so.
   Windows: MODULE is a DLL path or file name; a bare name is looked up beside
   this program first, then in the working directory.
   --gain-check: the module is the test gain effect (parameter 0 = gain 0..1,
   state = one little-endian double); its output and state are checked exactly. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Vst3CAbi.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* Decides the exit code together with the return values: main exits with 1 when this is not zero. */
static int gFailures = 0;

/* Counts a failure and goes on. The condition is evaluated once, so calls with effects such as
   release can stand inside it. */
#define CHECK(cond)                                                    \
  do                                                                   \
  {                                                                    \
    if (!(cond))                                                       \
    {                                                                  \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++gFailures;                                                     \
    }                                                                  \
  } while (0)

/* Leaves the enclosing function at once with 1, so it fits only functions that return int with
   non-zero for failure. Use it where later steps depend on the condition. */
#define REQUIRE(cond)                                                  \
  do                                                                   \
  {                                                                    \
    if (!(cond))                                                       \
    {                                                                  \
      fprintf(stderr, "%s:%d: required: %s\n", __FILE__, __LINE__, #cond); \
      ++gFailures;                                                     \
      return 1;                                                        \
    }                                                                  \
  } while (0)

/* Puts the output first so that one CABI_IID_ macro can fill the other four arguments. */
static void make_iid(char out[16], uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4)
{
  cabi_make_uid(l1, l2, l3, l4, out);
}

/* Compares all 16 bytes, zeros included, since an id is not text. */
static int iid_equal(const char* a, const char* b) { return memcmp(a, b, 16) == 0; }

/* Returns size when no terminator is found and never reads past the field. A result below size
   therefore proves that the field is terminated. */
static size_t field_len(const char* s, size_t size)
{
  size_t n = 0;
  while (n < size && s[n])
    ++n;
  return n;
}

/* Counts UTF-16 units, not bytes, so size must be the number of array elements. */
static size_t field_len16(const cabi_char16* s, size_t size)
{
  size_t n = 0;
  while (n < size && s[n])
    ++n;
  return n;
}

/* ASCII-only comparison of a UTF-16 field with 8-bit text. */
static int equal16(const cabi_char16* a, const char* b)
{
  size_t i;
  for (i = 0; b[i]; ++i)
    if (a[i] != (unsigned char)b[i])
      return 0;
  /* The 8-bit text has ended, so the field must end here too; otherwise a longer name with the
     same beginning would pass. */
  return a[i] == 0;
}

/* ---- host objects ---- */

typedef struct MemoryStream
{
  /* Must stay first: the module finds the functions by reading a table pointer at the start of the
     object. */
  const CabiStreamVtbl* vtbl;
  uint32_t refs;
  unsigned char bytes[4096];
  /* The end of the written data. The functions below keep pos between 0 and size, and size within
     the 4096 bytes. */
  int32_t size;
  /* One position serves reading and writing, so a stream just written must be rewound before it is
     read. */
  int32_t pos;
} MemoryStream;

/* Both host objects start with their table and their count. */
typedef struct HostObject
{
  /* The common start of MemoryStream and HostApplication. Moving either member in one of them
     would break the shared query and count functions. */
  const void* vtbl;
  uint32_t refs;
} HostObject;

/* Serves both host objects: a match with FUnknown or with the object's own id adds a reference,
   and any other id gets a null pointer. */
static cabi_result answer_self(void* self, const char* iid, void** obj, uint32_t l1, uint32_t l2, uint32_t l3,
                               uint32_t l4)
{
  char unknown[16], own[16];
  make_iid(unknown, CABI_IID_FUNKNOWN);
  make_iid(own, l1, l2, l3, l4);
  if (iid_equal(iid, unknown) || iid_equal(iid, own))
  {
    ((HostObject*)self)->refs++;
    *obj = self;
    return CABI_RESULT_OK;
  }
  *obj = NULL;
  return CABI_NO_INTERFACE;
}
static uint32_t CABI_CALL object_add_ref(void* self) { return ++((HostObject*)self)->refs; }
/* Reaching zero frees nothing, because the objects are locals of check_instance, which compares
   their counts with 1 at the end. */
static uint32_t CABI_CALL object_release(void* self) { return --((HostObject*)self)->refs; }
static cabi_result CABI_CALL stream_query(void* self, const char* iid, void** obj)
{
  return answer_self(self, iid, obj, CABI_IID_BSTREAM);
}
static cabi_result CABI_CALL stream_read(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead)
{
  MemoryStream* s = (MemoryStream*)self;
  int32_t n = numBytes < 0 ? 0 : numBytes;
  /* Cuts the request to the bytes left. The shortened count is reported, and the result then says
     that the read was incomplete. */
  if (n > s->size - s->pos)
    n = s->size - s->pos;
  memcpy(buffer, s->bytes + s->pos, (size_t)n);
  s->pos += n;
  if (numBytesRead)
    *numBytesRead = n;
  return n == numBytes ? CABI_RESULT_OK : CABI_RESULT_FALSE;
}
static cabi_result CABI_CALL stream_write(void* self, void* buffer, int32_t numBytes, int32_t* numBytesWritten)
{
  MemoryStream* s = (MemoryStream*)self;
  /* Refuses a block that does not fit instead of storing part of it, so a state is never cut short
     unnoticed. */
  if (numBytes < 0 || numBytes > (int32_t)sizeof(s->bytes) - s->pos)
  {
    if (numBytesWritten)
      *numBytesWritten = 0;
    return CABI_RESULT_FALSE;
  }
  memcpy(s->bytes + s->pos, buffer, (size_t)numBytes);
  s->pos += numBytes;
  /* Extends the size only past the old end; writing over earlier bytes keeps what follows them. */
  if (s->pos > s->size)
    s->size = s->pos;
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return CABI_RESULT_OK;
}
static cabi_result CABI_CALL stream_seek(void* self, int64_t pos, int32_t mode, int64_t* result)
{
  MemoryStream* s = (MemoryStream*)self;
  int64_t base = mode == 0 ? 0 : mode == 1 ? s->pos : s->size;
  /* Computed in 64 bits and limited to 0 up to size, so the cast to 32 bits below loses nothing. */
  if (base + pos < 0 || base + pos > s->size)
    return CABI_INVALID_ARGUMENT;
  s->pos = (int32_t)(base + pos);
  if (result)
    *result = s->pos;
  return CABI_RESULT_OK;
}
static cabi_result CABI_CALL stream_tell(void* self, int64_t* pos)
{
  if (pos)
    *pos = ((MemoryStream*)self)->pos;
  return CABI_RESULT_OK;
}
/* The functions are matched to the table by position alone, so a swapped pair with equal
   signatures would go unnoticed by the compiler. */
static const CabiStreamVtbl kStreamVtbl = {stream_query, object_add_ref, object_release, stream_read,
                                           stream_write, stream_seek,    stream_tell};

typedef struct HostApplication
{
  const CabiHostApplicationVtbl* vtbl;
  uint32_t refs;
} HostApplication;

static cabi_result CABI_CALL host_query(void* self, const char* iid, void** obj)
{
  return answer_self(self, iid, obj, CABI_IID_HOST_APPLICATION);
}
static cabi_result CABI_CALL host_get_name(void* self, cabi_char16* name)
{
  const char* text = "Halvane C Harness";
  size_t i;
  (void)self;
  /* ASCII characters have the same values in UTF-16, so each is widened as it is. The terminator
     is added after the loop. */
  for (i = 0; text[i]; ++i)
    name[i] = (cabi_char16)text[i];
  name[i] = 0;
  return CABI_RESULT_OK;
}
/* This host creates no objects for the module; it clears the output and declines. */
static cabi_result CABI_CALL host_create_instance(void* self, char* cid, char* iid, void** obj)
{
  (void)self;
  (void)cid;
  (void)iid;
  *obj = NULL;
  return CABI_RESULT_FALSE;
}
static const CabiHostApplicationVtbl kHostVtbl = {host_query, object_add_ref, object_release, host_get_name,
                                                  host_create_instance};

/* One queue with one parameter's points, inside a change list of at most one queue. */
typedef struct ValueQueue
{
  const CabiParamValueQueueVtbl* vtbl;
  uint32_t id;
  /* The number of points in use, from 0 to 4; the two arrays beside it are filled in step. */
  int32_t count;
  int32_t offsets[4];
  double values[4];
} ValueQueue;

typedef struct ParameterChanges
{
  const CabiParameterChangesVtbl* vtbl;
  /* Either 0 or 1, and it tells whether the embedded queue is part of the list. */
  int32_t count;
  ValueQueue queue;
} ParameterChanges;

/* Refuses every id, FUnknown included, so a module can use these objects only through the pointers
   it was handed. */
static cabi_result CABI_CALL none_query(void* self, const char* iid, void** obj)
{
  (void)self;
  (void)iid;
  *obj = NULL;
  return CABI_NO_INTERFACE;
}
/* A constant answer is enough because the storage belongs to check_instance and outlasts the
   process call. */
static uint32_t CABI_CALL none_ref(void* self)
{
  (void)self;
  return 1;
}
static uint32_t CABI_CALL queue_id(void* self) { return ((ValueQueue*)self)->id; }
static int32_t CABI_CALL queue_count(void* self) { return ((ValueQueue*)self)->count; }
static cabi_result CABI_CALL queue_point(void* self, int32_t index, int32_t* offset, double* value)
{
  ValueQueue* q = (ValueQueue*)self;
  /* Also catches index -1, which results when a module asks an empty queue for its last point. */
  if (index < 0 || index >= q->count)
    return CABI_RESULT_FALSE;
  *offset = q->offsets[index];
  *value = q->values[index];
  return CABI_RESULT_OK;
}
static cabi_result CABI_CALL queue_add(void* self, int32_t offset, double value, int32_t* index)
{
  ValueQueue* q = (ValueQueue*)self;
  /* A fifth point is refused, and neither the count nor the index changes. */
  if (q->count >= 4)
    return CABI_RESULT_FALSE;
  q->offsets[q->count] = offset;
  q->values[q->count] = value;
  *index = q->count++;
  return CABI_RESULT_OK;
}
static const CabiParamValueQueueVtbl kQueueVtbl = {none_query, none_ref, none_ref, queue_id,
                                                   queue_count, queue_point, queue_add};
static int32_t CABI_CALL changes_count(void* self) { return ((ParameterChanges*)self)->count; }
static void* CABI_CALL changes_data(void* self, int32_t index)
{
  ParameterChanges* c = (ParameterChanges*)self;
  /* Hands out the embedded queue without adding a reference. */
  return index == 0 && c->count == 1 ? &c->queue : NULL;
}
static void* CABI_CALL changes_add(void* self, const uint32_t* id, int32_t* index)
{
  ParameterChanges* c = (ParameterChanges*)self;
  /* The list takes one parameter. The caller must have zeroed the count, and fill_queue does so. */
  if (c->count)
    return NULL;
  c->count = 1;
  c->queue.id = *id;
  *index = 0;
  return &c->queue;
}
static const CabiParameterChangesVtbl kChangesVtbl = {none_query, none_ref, none_ref, changes_count, changes_data,
                                                      changes_add};

/* ---- module loading ---- */

typedef void* (CABI_CALL* GetFactoryFn)(void);
/* The entry points return a C++ bool: one byte, the rest of the register is undefined. */
typedef cabi_bool (*ModuleEntryFn)(void*);
typedef cabi_bool (*ModuleExitFn)(void);

typedef struct Module
{
  /* What LoadLibraryA or dlopen returned; unload_module gives it back after the exit function has
     run. */
  void* handle;
  GetFactoryFn getFactory;
  ModuleExitFn exit;
} Module;

#if defined(_WIN32)
/* Loads the DLL, resolves its three exports and runs InitDll before the factory is asked for. It
   returns 1 only when a factory export exists. */
static int load_module(const char* name, Module* m)
{
  typedef cabi_bool (*InitDllFn)(void);
  char path[MAX_PATH * 2];
  InitDllFn init;
  DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
  char* slash = n ? strrchr(path, '\\') : NULL;
  /* A bare name is written over this program's file name, which yields a path beside the program. */
  if (slash && !strchr(name, '\\') && !strchr(name, '/'))
    strcpy(slash + 1, name);
  else
    strcpy(path, name);
  m->handle = LoadLibraryA(path);
  if (!m->handle)
    m->handle = LoadLibraryA(name); /* the working directory, then the usual search */
  if (!m->handle)
  {
    fprintf(stderr, "cannot load %s (error %lu)\n", path, (unsigned long)GetLastError());
    return 0;
  }
  /* Goes through a generic function pointer type because the result of GetProcAddress has a
     signature unrelated to the real one. */
  init = (InitDllFn)(void (*)(void))GetProcAddress((HMODULE)m->handle, "InitDll");
  m->exit = (ModuleExitFn)(void (*)(void))GetProcAddress((HMODULE)m->handle, "ExitDll");
  m->getFactory = (GetFactoryFn)(void (*)(void))GetProcAddress((HMODULE)m->handle, "GetPluginFactory");
  CHECK(init != NULL && m->exit != NULL);
  /* The ordinals are part of the module's published interface. */
  CHECK((void*)GetProcAddress((HMODULE)m->handle, MAKEINTRESOURCEA(1)) == (void*)m->exit);
  CHECK((void*)GetProcAddress((HMODULE)m->handle, MAKEINTRESOURCEA(2)) == (void*)m->getFactory);
  CHECK((void*)GetProcAddress((HMODULE)m->handle, MAKEINTRESOURCEA(3)) == (void*)init);
  if (init && !init())
  {
    fprintf(stderr, "InitDll failed\n");
    return 0;
  }
  return m->getFactory != NULL;
}

/* ExitDll lies inside the library, so it has to be called while the library is still loaded. */
static void unload_module(Module* m)
{
  if (m->exit)
    CHECK(m->exit());
  FreeLibrary((HMODULE)m->handle);
}
#else
static int load_module(const char* path, Module* m)
{
  char file[4096];
  size_t len = strlen(path);
  ModuleEntryFn entry;
  /* Trailing slashes are left out of the length, so that a folder typed with a slash still ends in
     ".vst3" for the test below. */
  while (len > 1 && path[len - 1] == '/')
    --len;
  if (len > 5 && strncmp(path + len - 5, ".vst3", 5) == 0)
  {
    const char* base = path;
    const char* p;
    for (p = path; p < path + len; ++p)
      if (*p == '/')
        base = p + 1;
    /* The precision fields cut both parts: "Gain.vst3" gives the folder in full and then "Gain"
       without its five-character ending as the name of the .so. */
    snprintf(file, sizeof(file), "%.*s/Contents/x86_64-linux/%.*s.so", (int)len, path,
             (int)(path + len - 5 - base), base);
  }
  else
    snprintf(file, sizeof(file), "%s", path);
  /* Resolves all functions at load time, so a missing symbol is reported here through dlerror. */
  m->handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (!m->handle)
  {
    fprintf(stderr, "cannot load %s: %s\n", file, dlerror());
    return 0;
  }
  *(void**)&entry = dlsym(m->handle, "ModuleEntry");
  *(void**)&m->exit = dlsym(m->handle, "ModuleExit");
  *(void**)&m->getFactory = dlsym(m->handle, "GetPluginFactory");
  CHECK(entry != NULL && m->exit != NULL);
  /* The entry receives the handle from dlopen and must succeed before any other call into the
     module. */
  if (entry && !entry(m->handle))
  {
    fprintf(stderr, "ModuleEntry failed\n");
    return 0;
  }
  return m->getFactory != NULL;
}

static void unload_module(Module* m)
{
  if (m->exit)
    CHECK(m->exit());
  dlclose(m->handle);
}
#endif

/* ---- the walk ---- */

static int check_factory(void* factory, char cid[16])
{
  /* The table is read from the object itself, and the object is then passed as the first argument
     of each call, as a C++ compiler does with this. */
  const CabiFactoryVtbl* f = CABI_VTBL(factory, CabiFactoryVtbl);
  CabiFactoryInfo info;
  void* f3 = NULL;
  int32_t i, count, found = -1;
  char iid[16];

  /* The pattern contains no zero byte, so a text field the factory left unwritten shows up as one
     without a terminator. */
  memset(&info, 0x55, sizeof(info));
  REQUIRE(f->getFactoryInfo(factory, &info) == CABI_RESULT_OK);
  CHECK(field_len(info.vendor, 64) < 64 && field_len(info.url, 256) < 256 && field_len(info.email, 128) < 128);
  CHECK(info.flags & 16); /* Unicode */

  make_iid(iid, CABI_IID_PLUGIN_FACTORY3);
  /* The newer factory interface must live at the same address. The query adds a reference, which
     is given back after the class loop. */
  CHECK(f->queryInterface(factory, iid, &f3) == CABI_RESULT_OK && f3 == factory);

  count = f->countClasses(factory);
  REQUIRE(count >= 1);
  for (i = 0; i < count; ++i)
  {
    CabiClassInfo c1;
    CabiClassInfo2 c2;
    CabiClassInfoW cw;
    /* Each record is filled afresh for each class, so nothing left from the class before can pass
       for an answer. */
    memset(&c1, 0x55, sizeof(c1));
    memset(&c2, 0x55, sizeof(c2));
    memset(&cw, 0x55, sizeof(cw));
    REQUIRE(f->getClassInfo(factory, i, &c1) == CABI_RESULT_OK);
    REQUIRE(f->getClassInfo2(factory, i, &c2) == CABI_RESULT_OK);
    REQUIRE(f->getClassInfoUnicode(factory, i, &cw) == CABI_RESULT_OK);
    CHECK(field_len(c1.category, 32) < 32 && field_len(c1.name, 64) < 64);
    CHECK(field_len(c2.subCategories, 128) < 128 && field_len(c2.version, 64) < 64);
    CHECK(field_len(c2.sdkVersion, 64) < 64 && field_len(c2.vendor, 64) < 64);
    CHECK(field_len16(cw.name, 64) < 64 && field_len16(cw.version, 64) < 64);
    /* The three record forms describe the same class, so ids and texts must agree across them,
       with the wide texts compared unit by unit. */
    CHECK(iid_equal(c1.cid, c2.cid) && iid_equal(c1.cid, cw.cid));
    CHECK(strcmp(c1.name, c2.name) == 0 && equal16(cw.name, c2.name));
    CHECK(equal16(cw.version, c2.version) && equal16(cw.sdkVersion, c2.sdkVersion));
    CHECK(strcmp(c2.subCategories, cw.subCategories) == 0);
    printf("class %d: \"%s\" \"%s\" \"%s\" %s\n", (int)i, c2.category, c2.name, c2.subCategories, c2.version);
    /* The first audio class is the one tested later; further ones are listed and checked but do
       not replace it. */
    if (found < 0 && strcmp(c1.category, "Audio Module Class") == 0)
    {
      found = i;
      memcpy(cid, c1.cid, 16);
    }
  }
  /* The index is one past the last class and there is no record to write to, so the factory has to
     reject the index before it touches the record. */
  CHECK(f->getClassInfo(factory, count, NULL) != CABI_RESULT_OK);
  if (f3)
    CABI_VTBL(f3, CabiUnknownVtbl)->release(f3);
  /* Comes after the release above, so the extra reference is given back even when no audio class
     was found. */
  REQUIRE(found >= 0);
  return 0;
}

static void fill_queue(ParameterChanges* changes, uint32_t id, double first, double last)
{
  int32_t index;
  /* Zeroing sets both counts to 0, without which changes_add would refuse the parameter or
     queue_add would start at a wrong place. */
  memset(changes, 0, sizeof(*changes));
  changes->vtbl = &kChangesVtbl;
  changes->queue.vtbl = &kQueueVtbl;
  changes_add(changes, &id, &index);
  /* Two points with different values show which one the module applies. The offsets 0 and 7 both
     lie inside the 64-sample block. */
  queue_add(&changes->queue, 0, first, &index);
  queue_add(&changes->queue, 7, last, &index);
}

/* An enum gives C a true constant, which the array sizes in run_block need. */
enum { kBlock = 64 };

static int run_block(void* processor, int sample64, int channels, ParameterChanges* changes, double gain,
                     int gainCheck)
{
  const CabiAudioProcessorVtbl* p = CABI_VTBL(processor, CabiAudioProcessorVtbl);
  /* Room for two channels, so the caller must not pass more. */
  float in32[2][kBlock], out32[2][kBlock];
  double in64[2][kBlock], out64[2][kBlock];
  void* inPtrs[2];
  void* outPtrs[2];
  CabiAudioBusBuffers inBus, outBus;
  CabiProcessData data;
  CabiProcessContext context;
  int c, i;

  for (c = 0; c < channels; ++c)
  {
    for (i = 0; i < kBlock; ++i)
    {
      /* The second channel runs at twice the frequency of the first, so swapped or duplicated
         channels give wrong values. */
      double x = sin(0.1 * (i + 1) * (c + 1));
      in32[c][i] = (float)x;
      in64[c][i] = x;
      /* Finite but far above the 1e6 limit used below, so a sample the module never wrote fails
         the check. */
      out32[c][i] = 1e30f;
      out64[c][i] = 1e300;
    }
    /* The same pointer array serves both formats; symbolicSampleSize tells the module which type
       lies behind it. */
    inPtrs[c] = sample64 ? (void*)in64[c] : (void*)in32[c];
    outPtrs[c] = sample64 ? (void*)out64[c] : (void*)out32[c];
  }
  memset(&inBus, 0, sizeof(inBus));
  memset(&outBus, 0, sizeof(outBus));
  inBus.numChannels = outBus.numChannels = channels;
  inBus.channelBuffers = inPtrs;
  outBus.channelBuffers = outPtrs;
  memset(&context, 0, sizeof(context));
  context.state = (1u << 1) | (1u << 10);
  context.sampleRate = 44100.0;
  context.tempo = 120.0;
  /* Fields that are not set below stay zero, so the module sees no stale pointers from the stack. */
  memset(&data, 0, sizeof(data));
  data.processMode = 0;
  data.symbolicSampleSize = sample64;
  data.numSamples = kBlock;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  data.inputParameterChanges = changes;
  data.processContext = &context;

  REQUIRE(p->process(processor, &data) == CABI_RESULT_OK);
  for (c = 0; c < channels; ++c)
  {
    for (i = 0; i < kBlock; ++i)
    {
      double y = sample64 ? out64[c][i] : out32[c][i];
      /* Starts from the input as it was fed, which for 32-bit blocks is already rounded. The
         tolerance then has to cover only the rounding of the result. */
      double expected = (sample64 ? in64[c][i] : in32[c][i]) * gain;
      CHECK(isfinite(y) && fabs(y) < 1e6);
      if (gainCheck && fabs(y - expected) > 1e-6)
      {
        fprintf(stderr, "%s block, channel %d, sample %d: %g, expected %g\n", sample64 ? "64-bit" : "32-bit", c, i,
                y, expected);
        /* Stops at the first wrong sample, because a wrong gain would otherwise print a line for
           almost every sample. */
        ++gFailures;
        return 1;
      }
    }
  }
  return 0;
}

/* Prepares one sample format in the order a host must keep: set-up while inactive, then
   activation, then the start of processing. */
static int setup(void* component, void* processor, int32_t sampleSize)
{
  const CabiComponentVtbl* comp = CABI_VTBL(component, CabiComponentVtbl);
  const CabiAudioProcessorVtbl* p = CABI_VTBL(processor, CabiAudioProcessorVtbl);
  CabiProcessSetup s;
  s.processMode = 0;
  s.symbolicSampleSize = sampleSize;
  s.maxSamplesPerBlock = kBlock;
  s.sampleRate = 44100.0;
  REQUIRE(p->setupProcessing(processor, &s) == CABI_RESULT_OK);
  REQUIRE(comp->setActive(component, 1) == CABI_RESULT_OK);
  p->setProcessing(processor, 1); /* kNotImplemented is an allowed answer */
  return 0;
}

/* Undoes setup in reverse order and leaves the component inactive, so that setup can run again
   with another sample size. */
static void stop(void* component, void* processor)
{
  CABI_VTBL(processor, CabiAudioProcessorVtbl)->setProcessing(processor, 0);
  CHECK(CABI_VTBL(component, CabiComponentVtbl)->setActive(component, 0) == CABI_RESULT_OK);
}

static int check_instance(void* factory, const char cid[16], int gainCheck)
{
  const CabiFactoryVtbl* f = CABI_VTBL(factory, CabiFactoryVtbl);
  char iidUnknown[16], iidBase[16], iidComponent[16], iidProcessor[16], iidController[16], iidBogus[16];
  /* The made-up pointer is not null, so the first refused request proves that the module clears
     its output. */
  void *component = NULL, *processor = NULL, *controller = NULL, *base = NULL, *unknownA = NULL,
       *unknownB = NULL, *bogus = (void*)1;
  const CabiComponentVtbl* comp;
  const CabiEditControllerVtbl* ctl;
  const CabiAudioProcessorVtbl* proc;
  /* The count of 1 is the harness's own reference, and it must be back at 1 after terminate. */
  HostApplication host = {&kHostVtbl, 1};
  MemoryStream stream;
  ParameterChanges changes;
  int32_t i, params, ins, outs, channels = 2;
  uint32_t refs;
  /* A speaker arrangement has one bit for each speaker; 3 has two bits set and so means two
     channels. */
  uint64_t stereo = 3;

  make_iid(iidUnknown, CABI_IID_FUNKNOWN);
  make_iid(iidBase, CABI_IID_PLUGIN_BASE);
  make_iid(iidComponent, CABI_IID_COMPONENT);
  make_iid(iidProcessor, CABI_IID_AUDIO_PROCESSOR);
  make_iid(iidController, CABI_IID_EDIT_CONTROLLER);
  make_iid(iidBogus, 0x01234567u, 0x89ABCDEFu, 0x01234567u, 0x89ABCDEFu);

  /* First an unknown interface of a real class, then an unknown class: both must fail and leave no
     object. */
  CHECK(f->createInstance(factory, cid, iidBogus, &bogus) != CABI_RESULT_OK && bogus == NULL);
  CHECK(f->createInstance(factory, iidBogus, iidComponent, &bogus) != CABI_RESULT_OK && bogus == NULL);
  REQUIRE(f->createInstance(factory, cid, iidComponent, &component) == CABI_RESULT_OK && component);
  comp = CABI_VTBL(component, CabiComponentVtbl);

  REQUIRE(comp->queryInterface(component, iidProcessor, &processor) == CABI_RESULT_OK && processor);
  REQUIRE(comp->queryInterface(component, iidController, &controller) == CABI_RESULT_OK && controller);
  CHECK(comp->queryInterface(component, iidBase, &base) == CABI_RESULT_OK && base);
  proc = CABI_VTBL(processor, CabiAudioProcessorVtbl);
  ctl = CABI_VTBL(controller, CabiEditControllerVtbl);
  /* One identity whichever interface asks. */
  CHECK(comp->queryInterface(component, iidUnknown, &unknownA) == CABI_RESULT_OK);
  CHECK(proc->queryInterface(processor, iidUnknown, &unknownB) == CABI_RESULT_OK);
  CHECK(unknownA != NULL && unknownA == unknownB);
  /* The pointer is null after the earlier requests, so it is set again to make the next null check
     meaningful. */
  bogus = (void*)1;
  CHECK(comp->queryInterface(component, iidBogus, &bogus) == CABI_NO_INTERFACE && bogus == NULL);
  /* Six references are held by now: component, processor, controller, base and two identities.
     This one makes seven, and the pairs below show that each interface changes the same count. */
  refs = comp->addRef(component);
  CHECK(proc->release(processor) == refs - 1);
  CHECK(comp->addRef(component) == refs);
  CHECK(ctl->release(controller) == refs - 1);
  /* Three releases bring the count from six to three, leaving one each for component, processor
     and controller. */
  if (unknownA)
    CABI_VTBL(unknownA, CabiUnknownVtbl)->release(unknownA);
  if (unknownB)
    CABI_VTBL(unknownB, CabiUnknownVtbl)->release(unknownB);
  if (base)
    CABI_VTBL(base, CabiUnknownVtbl)->release(base);

  /* Buses and parameters are asked for only after this call, since an effect may create them in
     initialize. */
  REQUIRE(comp->initialize(component, &host) == CABI_RESULT_OK);
  ins = comp->getBusCount(component, 0, 0);
  outs = comp->getBusCount(component, 0, 1);
  REQUIRE(outs >= 1);
  for (i = 0; i < ins + outs; ++i)
  {
    CabiBusInfo bus;
    /* One loop walks both directions: with one input and two outputs, i = 0 is input 0, i = 1 is
       output 0 and i = 2 is output 1. */
    int32_t dir = i < ins ? 0 : 1, index = i < ins ? i : i - ins;
    memset(&bus, 0x55, sizeof(bus));
    CHECK(comp->getBusInfo(component, 0, dir, index, &bus) == CABI_RESULT_OK);
    CHECK(bus.mediaType == 0 && bus.direction == dir && field_len16(bus.name, 128) < 128);
    /* Outputs come after inputs, so the first output bus has the final say. The cap of 2 matches
       the buffers in run_block. */
    if (index == 0)
      channels = bus.channelCount < 2 ? bus.channelCount : 2;
    CHECK(comp->activateBus(component, 0, dir, index, 1) == CABI_RESULT_OK);
  }
  /* Asks one past the last output with no record, which must be refused before anything is
     written. */
  CHECK(comp->getBusInfo(component, 0, 1, outs, NULL) != CABI_RESULT_OK);

  params = ctl->getParameterCount(controller);
  for (i = 0; i < params; ++i)
  {
    CabiParameterInfo info;
    cabi_char16 text[128];
    memset(&info, 0x55, sizeof(info));
    REQUIRE(ctl->getParameterInfo(controller, i, &info) == CABI_RESULT_OK);
    CHECK(field_len16(info.title, 128) < 128 && field_len16(info.units, 128) < 128);
    CHECK(info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0);
    memset(text, 0x55, sizeof(text));
    /* A parameter may decline to give a text; if it answers, the text must be terminated within
       its 128 units. */
    if (ctl->getParamStringByValue(controller, info.id, info.defaultNormalizedValue, text) == CABI_RESULT_OK)
      CHECK(field_len16(text, 128) < 128);
  }
  CHECK(proc->setBusArrangements(processor, &stereo, 1, &stereo, 1) == CABI_RESULT_OK);
  CHECK(proc->canProcessSampleSize(processor, 0) == CABI_RESULT_OK);

  REQUIRE(setup(component, processor, 0) == 0);
  fill_queue(&changes, 0, 0.75, 0.25);
  /* Other modules get no parameter changes, because parameter 0 could mean anything there. Their
     output is checked only for being finite and within bounds. */
  REQUIRE(run_block(processor, 0, channels, gainCheck ? &changes : NULL, 0.25, gainCheck) == 0);
  /* The value arrived through the processor and is read through the controller, which proves that
     both work on the same parameter. */
  if (gainCheck)
    CHECK(fabs(ctl->getParamNormalized(controller, 0) - 0.25) < 1e-12);
  stop(component, processor);

  /* Support for 64-bit samples is optional, so a module that declines skips this part. */
  if (proc->canProcessSampleSize(processor, 1) == CABI_RESULT_OK)
  {
    REQUIRE(setup(component, processor, 1) == 0);
    /* Ends on 0.5, which a double holds exactly, so the state saved below can be compared byte by
       byte. */
    fill_queue(&changes, 0, 0.1, 0.5);
    REQUIRE(run_block(processor, 1, channels, gainCheck ? &changes : NULL, 0.5, gainCheck) == 0);
    stop(component, processor);
  }

  /* Zeroing empties the stream and sets its position to the start; the table and the count are
     then filled in. */
  memset(&stream, 0, sizeof(stream));
  stream.vtbl = &kStreamVtbl;
  stream.refs = 1;
  REQUIRE(comp->getState(component, &stream) == CABI_RESULT_OK);
  CHECK(stream.size > 0);
  if (gainCheck)
  {
    static const unsigned char kHalf[8] = {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}; /* 0.5, little-endian */
    /* The expected value is the last point of the 64-bit block, so the state must hold the gain
       set by processing and not the default. */
    CHECK(stream.size == 8 && memcmp(stream.bytes, kHalf, 8) == 0);
  }
  /* Saving left the position at the end, where a read would find no bytes. */
  stream.pos = 0;
  CHECK(comp->setState(component, &stream) == CABI_RESULT_OK);
  /* Whatever references the module took while saving and loading must have been returned. */
  CHECK(stream.refs == 1);

  CHECK(comp->terminate(component) == CABI_RESULT_OK);
  /* A count above 1 would mean that the component still points at this local object after
     terminate. */
  CHECK(host.refs == 1);
  /* The three references left are given back one by one, each through its own interface, and the
     last one has to bring the count to zero. */
  CHECK(ctl->release(controller) == 2);
  CHECK(proc->release(processor) == 1);
  CHECK(comp->release(component) == 0);
  return 0;
}

int main(int argc, char** argv)
{
  Module module;
  void* factory;
  char cid[16];
  /* The option is recognised only as the second argument, after the module. */
  int gainCheck = argc > 2 && strcmp(argv[2], "--gain-check") == 0;

  if (argc < 2)
  {
    fprintf(stderr, "usage: %s MODULE [--gain-check]\n", argv[0]);
    /* Wrong usage exits with 2, while a module that fails to load or to pass exits with 1. */
    return 2;
  }
  memset(&module, 0, sizeof(module));
  if (!load_module(argv[1], &module))
    return 1;
  factory = module.getFactory();
  if (!factory)
  {
    fprintf(stderr, "GetPluginFactory gave no factory\n");
    return 1;
  }
  /* The second call must hand out the same factory with one more reference. The next line returns
     that reference and expects the first to remain. */
  CHECK(module.getFactory() == factory);
  CHECK(CABI_VTBL(factory, CabiUnknownVtbl)->release(factory) >= 1);

  /* The class id is filled in only when check_factory succeeds, so without that there is nothing
     to instantiate. */
  if (check_factory(factory, cid) == 0)
    check_instance(factory, cid, gainCheck);

  /* The last reference has to go before the module is unloaded, because the factory's code and
     table lie inside it. */
  CHECK(CABI_VTBL(factory, CabiUnknownVtbl)->release(factory) == 0);
  unload_module(&module);
  if (gFailures)
  {
    fprintf(stderr, "%d check(s) failed\n", gFailures);
    return 1;
  }
  printf("module passed\n");
  return 0;
}
