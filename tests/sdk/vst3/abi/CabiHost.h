/* Host objects and module loading shared by the C hosts: a memory stream, a
   host application, one-queue parameter changes, and the platform's module
   entry around the factory. Declared on Vst3CAbi.h only. */
#ifndef HALVANE_CABI_HOST_H
#define HALVANE_CABI_HOST_H

#include <stdio.h>

#include "Vst3CAbi.h"

/* Failed checks of the whole run; a host exits non-zero when any failed. */
extern int gFailures;

#define CHECK(cond)                                                    \
  do                                                                   \
  {                                                                    \
    if (!(cond))                                                       \
    {                                                                  \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
      ++gFailures;                                                     \
    }                                                                  \
  } while (0)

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

typedef struct MemoryStream
{
  const CabiStreamVtbl* vtbl;
  uint32_t refs;
  unsigned char bytes[4096];
  int32_t size;
  int32_t pos;
} MemoryStream;
extern const CabiStreamVtbl kStreamVtbl;

typedef struct HostApplication
{
  const CabiHostApplicationVtbl* vtbl;
  uint32_t refs;
} HostApplication;
extern const CabiHostApplicationVtbl kHostVtbl;

/* One queue with one parameter's points, inside a change list of at most one queue. */
typedef struct ValueQueue
{
  const CabiParamValueQueueVtbl* vtbl;
  uint32_t id;
  int32_t count;
  int32_t offsets[4];
  double values[4];
} ValueQueue;

typedef struct ParameterChanges
{
  const CabiParameterChangesVtbl* vtbl;
  int32_t count;
  ValueQueue queue;
} ParameterChanges;
extern const CabiParamValueQueueVtbl kQueueVtbl;
extern const CabiParameterChangesVtbl kChangesVtbl;
cabi_result CABI_CALL queue_add(void* self, int32_t offset, double value, int32_t* index);
void* CABI_CALL changes_add(void* self, const uint32_t* id, int32_t* index);

typedef void* (CABI_CALL* GetFactoryFn)(void);
/* The entry points return a C++ bool: one byte, the rest of the register is undefined. */
typedef cabi_bool (*ModuleEntryFn)(void*);
typedef cabi_bool (*ModuleExitFn)(void);

typedef struct Module
{
  void* handle;
  GetFactoryFn getFactory;
  ModuleExitFn exit;
} Module;

/* Linux: a .vst3 bundle (Contents/x86_64-linux/NAME.so) or a .so. Windows: a
   DLL path, or a bare file name looked up beside this program. Runs the
   module entry; checks the exports. */
int load_module(const char* path, Module* m);
void unload_module(Module* m);

#endif
