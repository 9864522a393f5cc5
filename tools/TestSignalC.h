/* The shared test signal for hosts written in C (the binary-interface test
   hosts), from the same generator as MakeTestSignal. */
#ifndef HALVANE_TEST_SIGNAL_C_H
#define HALVANE_TEST_SIGNAL_C_H

#ifdef __cplusplus
extern "C" {
#endif

/* Returns the signal's frame count; fills up to maxFrames interleaved stereo
   frames into out when out is not null. */
int HalvaneTestSignal(int sampleRate, double seconds, double* out, int maxFrames);

#ifdef __cplusplus
}
#endif

#endif
