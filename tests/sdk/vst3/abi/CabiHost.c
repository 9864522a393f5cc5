/* Host objects and module loading for the C hosts of Vst3CAbi.h. */
#include "CabiHost.h"

#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* Raised by both CHECK and REQUIRE, in this file and in the hosts that include the header. */
int gFailures = 0;

/* The output comes first so that a CABI_IID_ macro can supply the four words that follow. */
static void make_iid(char out[16], uint32_t l1, uint32_t l2, uint32_t l3, uint32_t l4)
{
  cabi_make_uid(l1, l2, l3, l4, out);
}

/* Ids are 16 raw bytes that may contain zeros, so string comparison would stop too early. */
static int iid_equal(const char* a, const char* b) { return memcmp(a, b, 16) == 0; }

/* ---- host objects ---- */

/* Both host objects start with their table and their count. */
typedef struct HostObject
{
  /* An interface pointer leads to an object whose first member is its table. MemoryStream and
     HostApplication must keep this member order, because the shared functions cast them to
     HostObject. */
  const void* vtbl;
  uint32_t refs;
} HostObject;

/* Answers for FUnknown and for the one interface named by the four words. Success adds a reference
   that the caller must release; refusal clears the output. */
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
/* Frees nothing at zero, since the caller provides the storage. The count only lets a host check
   that references were given back. */
static uint32_t CABI_CALL object_release(void* self) { return --((HostObject*)self)->refs; }
static cabi_result CABI_CALL stream_query(void* self, const char* iid, void** obj)
{
  return answer_self(self, iid, obj, CABI_IID_BSTREAM);
}
static cabi_result CABI_CALL stream_read(void* self, void* buffer, int32_t numBytes, int32_t* numBytesRead)
{
  MemoryStream* s = (MemoryStream*)self;
  /* A negative request is treated as zero bytes, and a long one is cut to what is left. With 8
     bytes stored and 16 asked for, 8 are copied and the result is CABI_RESULT_FALSE. */
  int32_t n = numBytes < 0 ? 0 : numBytes;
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
  /* A write is all or nothing: at position 4090, 6 bytes fit and 7 are refused. Subtracting on the
     right avoids overflow from adding a large numBytes. */
  if (numBytes < 0 || numBytes > (int32_t)sizeof(s->bytes) - s->pos)
  {
    if (numBytesWritten)
      *numBytesWritten = 0;
    return CABI_RESULT_FALSE;
  }
  memcpy(s->bytes + s->pos, buffer, (size_t)numBytes);
  s->pos += numBytes;
  /* The size grows only when a write passes the old end, so overwriting earlier bytes does not
     shorten the stream. */
  if (s->pos > s->size)
    s->size = s->pos;
  if (numBytesWritten)
    *numBytesWritten = numBytes;
  return CABI_RESULT_OK;
}
static cabi_result CABI_CALL stream_seek(void* self, int64_t pos, int32_t mode, int64_t* result)
{
  MemoryStream* s = (MemoryStream*)self;
  /* Mode 0 counts from the start, mode 1 from the current position, and any other mode from the
     end. */
  int64_t base = mode == 0 ? 0 : mode == 1 ? s->pos : s->size;
  /* The end itself is a valid position, but nothing beyond it is, so a gap never forms. A refused
     seek leaves the position alone. */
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
/* The initialiser is positional: the order must match the table type, with the three FUnknown
   functions first. */
const CabiStreamVtbl kStreamVtbl = {stream_query, object_add_ref, object_release, stream_read,
                                           stream_write, stream_seek,    stream_tell};

static cabi_result CABI_CALL host_query(void* self, const char* iid, void** obj)
{
  return answer_self(self, iid, obj, CABI_IID_HOST_APPLICATION);
}
static cabi_result CABI_CALL host_get_name(void* self, cabi_char16* name)
{
  const char* text = "Halvane C Harness";
  size_t i;
  (void)self;
  /* Widening one char at a time works because the text is ASCII. The caller's buffer needs 18
     units, 17 for the text and one for the terminator. */
  for (i = 0; text[i]; ++i)
    name[i] = (cabi_char16)text[i];
  name[i] = 0;
  return CABI_RESULT_OK;
}
static cabi_result CABI_CALL host_create_instance(void* self, char* cid, char* iid, void** obj)
{
  (void)self;
  (void)cid;
  (void)iid;
  *obj = NULL;
  return CABI_RESULT_FALSE;
}
const CabiHostApplicationVtbl kHostVtbl = {host_query, object_add_ref, object_release, host_get_name,
                                                  host_create_instance};

/* One queue with one parameter's points, inside a change list of at most one queue. */
static cabi_result CABI_CALL none_query(void* self, const char* iid, void** obj)
{
  (void)self;
  (void)iid;
  *obj = NULL;
  return CABI_NO_INTERFACE;
}
/* The queue and the change list have no count; they live in storage of the host and ignore
   references. */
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
  /* An empty queue asked for its last point receives index -1 and is refused here, with both
     outputs untouched. */
  if (index < 0 || index >= q->count)
    return CABI_RESULT_FALSE;
  *offset = q->offsets[index];
  *value = q->values[index];
  return CABI_RESULT_OK;
}
cabi_result CABI_CALL queue_add(void* self, int32_t offset, double value, int32_t* index)
{
  ValueQueue* q = (ValueQueue*)self;
  /* The arrays hold four points. They stay in the order of the calls and are not sorted by offset. */
  if (q->count >= 4)
    return CABI_RESULT_FALSE;
  q->offsets[q->count] = offset;
  q->values[q->count] = value;
  *index = q->count++;
  return CABI_RESULT_OK;
}
const CabiParamValueQueueVtbl kQueueVtbl = {none_query, none_ref, none_ref, queue_id,
                                                   queue_count, queue_point, queue_add};
static int32_t CABI_CALL changes_count(void* self) { return ((ParameterChanges*)self)->count; }
static void* CABI_CALL changes_data(void* self, int32_t index)
{
  ParameterChanges* c = (ParameterChanges*)self;
  /* The pointer leads into the change list itself, so it is valid no longer than the list is. */
  return index == 0 && c->count == 1 ? &c->queue : NULL;
}
/* Sets the id of the embedded queue but not its table or its point count, so the caller must zero
   the structure and set both tables first. */
void* CABI_CALL changes_add(void* self, const uint32_t* id, int32_t* index)
{
  ParameterChanges* c = (ParameterChanges*)self;
  /* A second call returns NULL, even for the id already present. */
  if (c->count)
    return NULL;
  c->count = 1;
  c->queue.id = *id;
  *index = 0;
  return &c->queue;
}
const CabiParameterChangesVtbl kChangesVtbl = {none_query, none_ref, none_ref, changes_count, changes_data,
                                                      changes_add};

/* ---- module loading ---- */


#if defined(_WIN32)
#if defined(_WIN64)
#define CABI_BUNDLE_ARCH "x86_64-win"
#else
/* The folder follows the bitness of this program, because a process can load only DLLs of its own
   bitness. */
#define CABI_BUNDLE_ARCH "x86-win"
#endif

/* A bundle folder NAME.vst3 holds its DLL as Contents/<arch>/NAME.vst3. */
static void bundle_module_file(char* path, size_t size)
{
  /* A separate buffer is needed because path is both the source and the destination, and snprintf
     does not allow them to overlap. */
  char bundle[MAX_PATH * 2];
  const char* base = path;
  const char* p;
  size_t len = strlen(path);
  DWORD attributes;
  /* With a trailing separator left on, the name after the last separator would be empty. A path of
     one character is kept. */
  while (len > 1 && (path[len - 1] == '\\' || path[len - 1] == '/'))
    path[--len] = '\0';
  /* A plain DLL or a path that does not exist stays as given; only a folder is turned into the
     file inside it. */
  attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return;
  for (p = path; *p; ++p)
    if (*p == '\\' || *p == '/')
      base = p + 1;
  /* For example, C:\t\Gain.vst3 becomes C:\t\Gain.vst3\Contents\x86_64-win\Gain.vst3 in a 64-bit
     build. */
  snprintf(bundle, sizeof(bundle), "%s\\Contents\\" CABI_BUNDLE_ARCH "\\%s", path, base);
  snprintf(path, size, "%s", bundle);
}

int load_module(const char* name, Module* m)
{
  typedef cabi_bool (*InitDllFn)(void);
  char path[MAX_PATH * 2];
  InitDllFn init;
  DWORD n = GetModuleFileNameA(NULL, path, MAX_PATH);
  char* slash = n ? strrchr(path, '\\') : NULL;
  /* A bare name replaces this program's own file name in its full path, while a name with a
     separator is used as given. */
  if (slash && !strchr(name, '\\') && !strchr(name, '/'))
    strcpy(slash + 1, name);
  else
    strcpy(path, name);
  bundle_module_file(path, sizeof(path));
  m->handle = LoadLibraryA(path);
  if (!m->handle)
  {
    /* the working directory, then the usual search */
    snprintf(path, sizeof(path), "%s", name);
    bundle_module_file(path, sizeof(path));
    m->handle = LoadLibraryA(path);
  }
  if (!m->handle)
  {
    fprintf(stderr, "cannot load %s (error %lu)\n", path, (unsigned long)GetLastError());
    return 0;
  }
  /* The step through a plain function pointer keeps compilers from warning about a cast between
     unrelated function types. */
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

/* The exit function is part of the module's code, so it has to run before the library is freed. */
void unload_module(Module* m)
{
  if (m->exit)
    CHECK(m->exit());
  FreeLibrary((HMODULE)m->handle);
}
#else
int load_module(const char* path, Module* m)
{
  char file[4096];
  size_t len = strlen(path);
  ModuleEntryFn entry;
  /* Only the length shrinks, as path is const; the later steps use len instead of the terminator. */
  while (len > 1 && path[len - 1] == '/')
    --len;
  if (len > 5 && strncmp(path + len - 5, ".vst3", 5) == 0)
  {
    const char* base = path;
    const char* p;
    for (p = path; p < path + len; ++p)
      if (*p == '/')
        base = p + 1;
    /* For "out/Gain.vst3/" len is 13 and base is "Gain.vst3", so the second length is 13 - 5 - 4 =
       4 and the file is "out/Gain.vst3/Contents/x86_64-linux/Gain.so". */
    snprintf(file, sizeof(file), "%.*s/Contents/x86_64-linux/%.*s.so", (int)len, path,
             (int)(path + len - 5 - base), base);
  }
  else
    snprintf(file, sizeof(file), "%s", path);
  /* RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a call, and
     RTLD_LOCAL keeps the module's symbols from serving other libraries. */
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
  if (entry && !entry(m->handle))
  {
    fprintf(stderr, "ModuleEntry failed\n");
    return 0;
  }
  /* A module without a factory export counts as not loaded, even when its entry succeeded. */
  return m->getFactory != NULL;
}

void unload_module(Module* m)
{
  if (m->exit)
    CHECK(m->exit());
  dlclose(m->handle);
}
#endif
