#pragma once
#include "sdk/draw/LICE_Bitmap.h"
#include "sdk/draw/LICE_Blend.h"

// Shapes on a bitmap. Pixel (x, y) stands for the point (x, y): a circle of
// radius r about (10, 10) reaches from pixel 10 - r to 10 + r. Every shape
// clips to its bitmap and blends each pixel it touches once, with the
// opacity alpha (0..1) and a blend-mode word of LICE_Blend.h; anti-aliased
// shapes scale the weight by the pixel's coverage. Angles are radians, 0
// pointing up and growing clockwise.

void LICE_PutPixel(LICE_IBitmap* bm, int x, int y, LICE_pixel colour, float alpha, int mode);
// 0 outside the bitmap.
LICE_pixel LICE_GetPixel(const LICE_IBitmap* bm, int x, int y);

// Both end points included.
void LICE_Line(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, LICE_pixel colour, float alpha, int mode,
               bool antiAlias);

// Pixels [x, x + w) x [y, y + h).
void LICE_FillRect(LICE_IBitmap* bm, int x, int y, int w, int h, LICE_pixel colour, float alpha, int mode);
// The one-pixel border of the same pixels.
void LICE_DrawRect(LICE_IBitmap* bm, int x, int y, int w, int h, LICE_pixel colour, float alpha, int mode);

void LICE_Arc(LICE_IBitmap* bm, float cx, float cy, float r, float minAngle, float maxAngle, LICE_pixel colour,
              float alpha, int mode, bool antiAlias);
void LICE_Circle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel colour, float alpha, int mode,
                 bool antiAlias);
void LICE_FillCircle(LICE_IBitmap* bm, float cx, float cy, float r, LICE_pixel colour, float alpha, int mode,
                     bool antiAlias);

// Outline of the pixels [x, x + w) x [y, y + h) with quarter-circle corners
// of the given radius, their centres where the filled rounded rectangle of
// the editor puts its corner circles.
void LICE_RoundRect(LICE_IBitmap* bm, float x, float y, float w, float h, int cornerRadius, LICE_pixel colour,
                    float alpha, int mode, bool antiAlias);

// Pixels on or inside the triangle / convex polygon (either winding). A
// polygon of fewer than three points draws nothing.
void LICE_FillTriangle(LICE_IBitmap* bm, int x1, int y1, int x2, int y2, int x3, int y3, LICE_pixel colour,
                       float alpha, int mode);
void LICE_FillConvexPolygon(LICE_IBitmap* bm, const int* xs, const int* ys, int count, LICE_pixel colour,
                            float alpha, int mode);
