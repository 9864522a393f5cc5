#pragma once
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Blend.h"

// Every blit clips to both bitmaps; sizes of 0 or less draw nothing. alpha is
// the opacity 0..1 and mode a blend-mode word of LICE_Blend.h.

// srcw x srch pixels from (srcx, srcy) of src onto dest at (dstx, dsty).
// dest may be src itself, also with overlapping areas.
void LICE_Blit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int srcx, int srcy, int srcw,
               int srch, float alpha, int mode);

// dest becomes a copy of src, size included.
void LICE_Copy(LICE_IBitmap* dest, const LICE_IBitmap* src);

// Every pixel of bm set to colour, no blending.
void LICE_Clear(LICE_IBitmap* bm, LICE_pixel colour);

// The source rectangle (fractional) stretched over the destination
// rectangle; LICE_MODE_BILINEAR filters, otherwise the nearest pixel is taken.
// Here and in LICE_RotatedBlit dest must not be src (nothing is drawn then).
void LICE_ScaledBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth,
                     float srcx, float srcy, float srcw, float srch, float alpha, int mode);

// The source rectangle mapped onto the destination rectangle and turned by
// angle radians (clockwise on screen) about the destination rectangle's centre
// moved by (rotxcent, rotycent) destination pixels. Destination pixels whose
// source point falls outside src, or outside the source rectangle when
// clipToSourceRect, are left alone.
void LICE_RotatedBlit(LICE_IBitmap* dest, const LICE_IBitmap* src, int dstx, int dsty, int dstw, int dsth,
                      float srcx, float srcy, float srcw, float srch, float angle, bool clipToSourceRect,
                      float alpha, int mode, float rotxcent, float rotycent);
