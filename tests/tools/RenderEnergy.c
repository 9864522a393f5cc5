/* Renders the shared test signal through a VST3 module, driven only through
   the tables of Vst3CAbi.h, and measures the energy of every 100 ms of each
   channel. One build writes its energies; another platform's build renders
   the same and compares: the modules' sample paths differ in rounding and in
   coefficient gliding, but their rooms must ring out alike.

   halvane-render-energy MODULE --write FILE [--whole]
   halvane-render-energy MODULE --compare FILE [--write FILE] [--whole]
   Measures the tail (the silence after the input) unless --whole is given. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "CabiHost.h"
#include "tools/TestSignalC.h"

/* A window is 4800 frames. Input and tail together make at most 70 windows, the tail alone 30; the
   arrays are sized for the larger number. */
enum
{
  kRate = 48000,
  kBlock = 512,
  kWindow = kRate / 10,
  kInputSeconds = 4,
  kTailSeconds = 3,
  kMaxWindows = (kInputSeconds + kTailSeconds) * 10,
  kCases = 2
};

/* Energies below the floor count as silence: there the rounding of each
   build, not the room, decides the value. */
static const double kFloorDb = -200.0;
static const double kToleranceDb = 0.5;

/* The initial state (preset "Default") and, through the "Preset"
   program-change parameter, preset 1 of 14, "Dark Cathedral", whose long tail
   fills the whole measurement. */
static const char* const kCaseNames[kCases] = {"Default", "Dark Cathedral"};
/* A negative value means that no parameter change is sent, so the module keeps its initial state. */
static const double kCasePreset[kCases] = {-1.0, 1.0 / 14.0};
static const uint32_t kPresetParamId = 0x70727374u;

/* db is indexed by case, window and channel, 0 being left and 1 right. One window count serves
   both cases, and entries at or beyond it hold no measurement. */
typedef struct Energies
{
  int windows;
  double db[kCases][kMaxWindows][2];
} Energies;

/* Every case creates its own component and tears it down again, so neither the preset nor the
   ringing tail of one case reaches the next. */
static int render_case(void* factory, const char cid[16], int c, int whole, Energies* e)
{
  const CabiFactoryVtbl* f = CABI_VTBL(factory, CabiFactoryVtbl);
  char iidComponent[16], iidProcessor[16];
  void *component = NULL, *processor = NULL;
  const CabiComponentVtbl* comp;
  const CabiAudioProcessorVtbl* proc;
  /* The host object lives on this stack frame with one reference of its own. The module must have
     dropped its references by the end, which the check of refs after terminate confirms. */
  HostApplication host = {&kHostVtbl, 1};
  ParameterChanges changes;
  CabiProcessSetup setup;
  /* A speaker arrangement is a bit mask; 3 sets the left and right bits. */
  uint64_t stereo = 3;
  /* 384000 doubles are about 3 MB, too much to put on the stack without care, hence static. */
  static double signal[2 * kInputSeconds * kRate];
  float in[2][kBlock], out[2][kBlock];
  void* inPtrs[2] = {in[0], in[1]};
  void* outPtrs[2] = {out[0], out[1]};
  double sums[kMaxWindows][2];
  const int inFrames = HalvaneTestSignal(kRate, kInputSeconds, signal, kInputSeconds * kRate);
  const int total = inFrames + kTailSeconds * kRate;
  /* Without --whole, measuring starts at the first frame after the input. */
  const int first = whole ? 0 : inFrames;
  int at, i, ch, w;

  cabi_make_uid(CABI_IID_COMPONENT, iidComponent);
  cabi_make_uid(CABI_IID_AUDIO_PROCESSOR, iidProcessor);
  REQUIRE(f->createInstance(factory, cid, iidComponent, &component) == CABI_RESULT_OK && component);
  comp = CABI_VTBL(component, CabiComponentVtbl);
  /* The processor is a second interface obtained from the component and holds its own reference,
     so it is released separately at the end. */
  REQUIRE(comp->queryInterface(component, iidProcessor, &processor) == CABI_RESULT_OK && processor);
  proc = CABI_VTBL(processor, CabiAudioProcessorVtbl);
  REQUIRE(comp->initialize(component, &host) == CABI_RESULT_OK);
  REQUIRE(proc->setBusArrangements(processor, &stereo, 1, &stereo, 1) == CABI_RESULT_OK);
  /* Buses start inactive, as in every host; an inactive output is not written. */
  REQUIRE(comp->activateBus(component, 0, 0, 0, 1) == CABI_RESULT_OK);
  REQUIRE(comp->activateBus(component, 0, 1, 0, 1) == CABI_RESULT_OK);
  /* Zero selects realtime processing here and 32-bit samples in the next field, matching the float
     buffers. The setup has to be made before the component is activated. */
  setup.processMode = 0;
  setup.symbolicSampleSize = 0;
  setup.maxSamplesPerBlock = kBlock;
  setup.sampleRate = kRate;
  REQUIRE(proc->setupProcessing(processor, &setup) == CABI_RESULT_OK);
  REQUIRE(comp->setActive(component, 1) == CABI_RESULT_OK);
  proc->setProcessing(processor, 1);

  memset(&changes, 0, sizeof(changes));
  changes.vtbl = &kChangesVtbl;
  changes.queue.vtbl = &kQueueVtbl;
  if (kCasePreset[c] >= 0)
  {
    int32_t index;
    changes_add(&changes, &kPresetParamId, &index);
    queue_add(&changes.queue, 0, kCasePreset[c], &index);
  }
  memset(sums, 0, sizeof(sums));
  /* The last block may be shorter: 336000 frames make 656 blocks of 512 and one of 128. */
  for (at = 0; at < total; at += kBlock)
  {
    CabiAudioBusBuffers inBus, outBus;
    CabiProcessData data;
    const int n = total - at < kBlock ? total - at : kBlock;
    for (i = 0; i < n; ++i)
      for (ch = 0; ch < 2; ++ch)
      {
        in[ch][i] = at + i < inFrames ? (float)signal[2 * (at + i) + ch] : 0.0f;
        /* NaN marks the output beforehand, so a sample the module leaves unwritten fails the
           finite check instead of passing as silence or as the previous block's sound. */
        out[ch][i] = NAN;
      }
    memset(&inBus, 0, sizeof(inBus));
    memset(&outBus, 0, sizeof(outBus));
    inBus.numChannels = outBus.numChannels = 2;
    inBus.channelBuffers = inPtrs;
    outBus.channelBuffers = outPtrs;
    memset(&data, 0, sizeof(data));
    data.numSamples = n;
    data.numInputs = data.numOutputs = 1;
    data.inputs = &inBus;
    data.outputs = &outBus;
    /* The preset change goes out with the first block only, at sample offset 0, so that it holds
       for the whole render. Later blocks, and the case without a preset, pass NULL. */
    data.inputParameterChanges = at == 0 && changes.count ? &changes : NULL;
    REQUIRE(proc->process(processor, &data) == CABI_RESULT_OK);
    for (i = 0; i < n; ++i)
    {
      if (at + i < first)
        continue;
      /* Windows count from the first measured frame: with first at 192000, frame 196800 opens
         window 1. */
      w = (at + i - first) / kWindow;
      for (ch = 0; ch < 2; ++ch)
      {
        if (!isfinite(out[ch][i]))
          fprintf(stderr, "%s: frame %d, channel %d is not finite\n", kCaseNames[c], at + i, ch);
        REQUIRE(isfinite(out[ch][i]));
        sums[w][ch] += (double)out[ch][i] * out[ch][i];
      }
    }
  }
  /* Only full windows are reported; a partial one at the end would be averaged over too few
     frames. */
  e->windows = (total - first) / kWindow;
  /* The mean square in decibels: a constant 1.0 gives 0 dB. A sum of zero has no logarithm, so it
     gets -999, which compare later raises to the floor. */
  for (w = 0; w < e->windows; ++w)
    for (ch = 0; ch < 2; ++ch)
      e->db[c][w][ch] = sums[w][ch] > 0 ? 10.0 * log10(sums[w][ch] / kWindow) : -999.0;

  /* Teardown mirrors the start: processing stops, then the component is deactivated and
     terminated, and the references go last. The component's release must then report zero, which
     shows that nothing else still holds it. */
  proc->setProcessing(processor, 0);
  CHECK(comp->setActive(component, 0) == CABI_RESULT_OK);
  CHECK(comp->terminate(component) == CABI_RESULT_OK);
  CHECK(host.refs == 1);
  proc->release(processor);
  CHECK(comp->release(component) == 0);
  return 0;
}

static int render_all(const char* path, int whole, Energies* e)
{
  Module module;
  void* factory;
  const CabiFactoryVtbl* f;
  char cid[16];
  int32_t i, count;
  int found = 0, c;

  memset(&module, 0, sizeof(module));
  if (!load_module(path, &module))
    return 1;
  factory = module.getFactory();
  REQUIRE(factory != NULL);
  f = CABI_VTBL(factory, CabiFactoryVtbl);
  count = f->countClasses(factory);
  /* The first class of the audio category is taken; a module may list others, such as its
     controller. */
  for (i = 0; i < count && !found; ++i)
  {
    CabiClassInfo info;
    if (f->getClassInfo(factory, i, &info) == CABI_RESULT_OK && strcmp(info.category, "Audio Module Class") == 0)
    {
      memcpy(cid, info.cid, 16);
      found = 1;
    }
  }
  REQUIRE(found);
  /* A failed case ends the loop but not the function, so the factory is still released and the
     module unloaded. */
  for (c = 0; c < kCases; ++c)
    if (render_case(factory, cid, c, whole, e) != 0)
      break;
  /* The factory's code lies in the module, so it has to be released before the unload. */
  f->release(factory);
  unload_module(&module);
  return gFailures ? 1 : 0;
}

static int write_energies(const char* file, const Energies* e)
{
  int c, w;
  FILE* out = fopen(file, "w");
  if (!out)
  {
    fprintf(stderr, "cannot write %s\n", file);
    return 1;
  }
  /* read_energies skips lines that start with #, so this heading does not disturb it. */
  fprintf(out, "# case window left-dB right-dB (energy per 100 ms)\n");
  for (c = 0; c < kCases; ++c)
    for (w = 0; w < e->windows; ++w)
      fprintf(out, "%d %d %.4f %.4f\n", c, w, e->db[c][w][0], e->db[c][w][1]);
  /* Buffered output may reach the disk only now, so a failed fclose counts as a failed write. */
  return fclose(out) == 0 ? 0 : 1;
}

static int read_energies(const char* file, Energies* e)
{
  char line[256];
  int lines = 0;
  FILE* in = fopen(file, "r");
  if (!in)
  {
    fprintf(stderr, "no reference energies at %s: the native build's tests write them (make test-native)\n", file);
    return 1;
  }
  e->windows = 0;
  while (fgets(line, sizeof(line), in))
  {
    int c, w;
    double l, r;
    if (line[0] == '#')
      continue;
    /* The indices are checked before they are used, since they come from a file and address the
       fixed arrays. */
    if (sscanf(line, "%d %d %lf %lf", &c, &w, &l, &r) != 4 || c < 0 || c >= kCases || w < 0 || w >= kMaxWindows)
    {
      fprintf(stderr, "%s: malformed line %s", file, line);
      fclose(in);
      return 1;
    }
    e->db[c][w][0] = l;
    e->db[c][w][1] = r;
    if (w + 1 > e->windows)
      e->windows = w + 1;
    ++lines;
  }
  fclose(in);
  /* Thirty windows need 60 lines. A file cut short is refused here, because its missing entries
     would otherwise be compared as 0 dB. */
  if (lines != kCases * e->windows)
  {
    fprintf(stderr, "%s: %d lines for %d cases of %d windows\n", file, lines, kCases, e->windows);
    return 1;
  }
  return 0;
}

/* Silence of -999 dB and a residue of -250 dB both become -200, so their difference is zero. */
static double floored(double db) { return db > kFloorDb ? db : kFloorDb; }

static int compare(const Energies* ref, const Energies* own)
{
  int c, w, ch, bad = 0;
  /* This happens when only one of the two runs used --whole: 70 windows against 30. */
  if (ref->windows != own->windows)
  {
    fprintf(stderr, "reference has %d windows, this render %d\n", ref->windows, own->windows);
    return 1;
  }
  for (c = 0; c < kCases; ++c)
  {
    double worst = 0;
    int worstWindow = 0, audible = 0;
    for (w = 0; w < own->windows; ++w)
    {
      for (ch = 0; ch < 2; ++ch)
      {
        const double d = fabs(floored(own->db[c][w][ch]) - floored(ref->db[c][w][ch]));
        /* Each channel of a window counts once when either build is above the floor, hence the
           total of twice the windows in the summary. */
        audible += own->db[c][w][ch] > kFloorDb || ref->db[c][w][ch] > kFloorDb;
        if (d > worst)
        {
          worst = d;
          worstWindow = w;
        }
        if (d > kToleranceDb)
        {
          fprintf(stderr, "%s, window %d (%d ms), %s: %.3f dB here, %.3f dB in the reference\n", kCaseNames[c], w,
                  100 * w, ch ? "right" : "left", own->db[c][w][ch], ref->db[c][w][ch]);
          ++bad;
        }
      }
    }
    printf("%s: %d of %d windows above %.0f dB; largest difference %.4f dB (window %d)\n", kCaseNames[c], audible,
           2 * own->windows, kFloorDb, worst, worstWindow);
  }
  return bad ? 1 : 0;
}

int main(int argc, char** argv)
{
  static Energies own, ref;
  const char *writeTo = NULL, *compareWith = NULL;
  int whole = 0, i;

  /* Options follow the module path. An unknown option or one lacking its file name breaks the loop
     with i below argc, which the next test turns into the usage message. */
  for (i = 2; i < argc; ++i)
  {
    if (strcmp(argv[i], "--write") == 0 && i + 1 < argc)
      writeTo = argv[++i];
    else if (strcmp(argv[i], "--compare") == 0 && i + 1 < argc)
      compareWith = argv[++i];
    else if (strcmp(argv[i], "--whole") == 0)
      whole = 1;
    else
      break;
  }
  if (argc < 2 || i < argc || (!writeTo && !compareWith))
  {
    fprintf(stderr, "usage: %s MODULE [--write FILE] [--compare FILE] [--whole]\n", argv[0]);
    return 2;
  }
  /* The reference is read before the slow render, so a missing file is reported at once. It also
     comes before any writing, so naming the same file for both options compares with the old
     contents. */
  if (compareWith && read_energies(compareWith, &ref) != 0)
    return 1;
  if (render_all(argv[1], whole, &own) != 0)
  {
    fprintf(stderr, "%d check(s) failed\n", gFailures);
    return 1;
  }
  /* Writing comes before comparing, so this build's energies are kept even when the comparison
     fails. */
  if (writeTo && write_energies(writeTo, &own) != 0)
    return 1;
  if (compareWith)
    return compare(&ref, &own);
  return 0;
}
