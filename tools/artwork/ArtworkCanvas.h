#pragma once
#include <cairo.h>

#include <string>

// A cairo image surface with the few drawing habits the artwork repeats:
// colours as 0xRRGGBB, rounded boxes, vertical gradients, spaced capitals.
namespace artwork {

struct Colour {
  double mR, mG, mB, mA = 1.0;
};

constexpr Colour Rgb(unsigned rgb, double alpha = 1.0) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, alpha};
}

enum class Align { kLeft, kCentre, kRight };

struct TextStyle {
  double mSize = 9.0;
  bool mBold = true;
  Colour mColour = Rgb(0xffffff);
  // Extra advance after each character, in pixels.
  double mTracking = 0.0;
};

class ArtworkCanvas {
public:
  ArtworkCanvas(int width, int height);
  ~ArtworkCanvas();
  ArtworkCanvas(const ArtworkCanvas&) = delete;
  ArtworkCanvas& operator=(const ArtworkCanvas&) = delete;

  cairo_t* Cr() { return mCr; }
  cairo_surface_t* Surface() { return mSurface; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  void SetColour(const Colour& c);
  void RoundedBox(double x, double y, double w, double h, double radius);
  void FillBox(double x, double y, double w, double h, double radius, const Colour& c);
  void FillBoxGradient(double x, double y, double w, double h, double radius, const Colour& top,
                       const Colour& bottom);
  // A one-pixel light edge below and a dark edge above: a surface set into the panel.
  void Recess(double x, double y, double w, double h, double radius, const Colour& fill);
  // Text with its baseline at y; x is the left, centre or right end.
  void Text(const std::string& text, double x, double y, Align align, const TextStyle& style);
  double TextWidth(const std::string& text, const TextStyle& style);
  // A screw head, for the panel corners.
  void Screw(double cx, double cy, double radius);
  // Fine horizontal grain, seeded so that every run draws the same pixels.
  void Grain(double x, double y, double w, double h, double strength, unsigned seed);

  bool WritePng(const std::string& path);

private:
  void SelectFont(const TextStyle& style);

  int mWidth;
  int mHeight;
  cairo_surface_t* mSurface;
  cairo_t* mCr;
};

}  // namespace artwork
