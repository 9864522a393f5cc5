/*
 * Checks the PNG loader against images that the tests encode themselves with libpng. Specs
 * describes small images as packed rows plus the pixels expected back, Encode turns one into PNG
 * bytes in memory, and ExpectImage compares a loaded bitmap with those pixels. The bytes reach the
 * loader directly and, by way of WriteTemp, as a file, so both entry points meet the same data.
 * The damage tests start from a good encoding and spoil one aspect of it. Tests pick specs by
 * position, so the first and last entries of Specs matter.
 */
#include "DrawTestSupport.h"

#include "sdk/draw/LICE_Png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
// One small image to encode: rows already packed for the colour type.
struct PngSpec
{
  const char* name;
  int width, height, colourType, bitDepth;
  // There must be height rows, each long enough for its packed pixels, because libpng reads them
  // through bare pointers and cannot check. Three 1-bit pixels take 1 byte; one 16-bit RGB pixel
  // takes 6.
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_color> palette;
  // Alpha by palette index, starting at 0. It may be shorter than the palette, and PNG treats the
  // remaining entries as opaque.
  std::vector<uint8_t> paletteAlpha;
  bool colourKey = false; // RGB key (10, 20, 30) is transparent
  bool interlaced = false;
  std::vector<LICE_pixel> expected; // row by row
};

// libpng hands over its output in pieces, so each call adds to the end of the vector that Encode
// registered as the I/O pointer.
void Append(png_structp png, png_bytep data, png_size_t size)
{
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Has to exist although there is nothing to flush: given a null flush function, libpng falls back
// to one that treats the I/O pointer as a FILE*.
void NoFlush(png_structp) {}

std::vector<uint8_t> Encode(const PngSpec& s)
{
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error handler installed, libpng reports an error by jumping back here, so this must be
  // set before the calls that can fail.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    // Recorded as a failure because the empty result alone could pass for a refused image in the
    // tests that expect nullptr.
    ADD_FAILURE() << "encoding " << s.name;
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colourType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  if (!s.paletteAlpha.empty())
    png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
  // The fields are palette index, red, green, blue, grey; an RGB image uses the middle three.
  png_color_16 key = {0, 10, 20, 30, 0};
  if (s.colourKey) png_set_tRNS(png, info, nullptr, 0, &key);
  std::vector<png_bytep> rows;
  for (auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  // libpng keeps this pointer rather than copying the rows, so both the pointer vector and the
  // spec must live until png_write_png returns.
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

LICE_pixel Px(int r, int g, int b, int a = 255) { return LICE_RGBA(r, g, b, a); }

std::vector<PngSpec> Specs()
{
  std::vector<PngSpec> specs;
  specs.push_back({"rgba 8", 2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
                   {{255, 0, 0, 255, 0, 255, 0, 128}, {0, 0, 255, 0, 10, 20, 30, 40}}, {}, {}, false, false,
                   {Px(255, 0, 0), Px(0, 255, 0, 128), Px(0, 0, 255, 0), Px(10, 20, 30, 40)}});
  specs.push_back({"rgb 8", 2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 250, 251, 252}}, {}, {}, false, false,
                   {Px(1, 2, 3), Px(250, 251, 252)}});
  // The second pixel differs from the key by 1 in blue alone and must stay opaque, so a near match
  // does not count.
  specs.push_back({"rgb 8 with colour key", 2, 1, PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 10, 20, 31}}, {}, {}, true,
                   false, {Px(10, 20, 30, 0), Px(10, 20, 31)}});
  // PNG stores 16-bit samples high byte first: 0xffff becomes 255, 0x8000 becomes 128, and 0x007f
  // is under half an 8-bit step and becomes 0.
  specs.push_back({"rgb 16", 1, 1, PNG_COLOR_TYPE_RGB, 16, {{0xff, 0xff, 0x80, 0x00, 0x00, 0x7f}}, {}, {}, false,
                   false, {Px(255, 128, 0)}});
  specs.push_back({"rgba 16", 1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {{0, 0, 0xff, 0xff, 0x40, 0x40, 0x80, 0x80}}, {},
                   {}, false, false, {Px(0, 255, 64, 128)}});
  specs.push_back({"grey 8", 3, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 100, 255}}, {}, {}, false, false,
                   {Px(0, 0, 0), Px(100, 100, 100), Px(255, 255, 255)}});
  // The leftmost pixel sits in the highest bit, so the bits 1, 0, 1 give white, black, white; the
  // other five bits are padding.
  specs.push_back({"grey 1", 3, 1, PNG_COLOR_TYPE_GRAY, 1, {{0b10100000}}, {}, {}, false, false,
                   {Px(255, 255, 255), Px(0, 0, 0), Px(255, 255, 255)}});
  specs.push_back({"grey 16", 2, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0x34, 0xff, 0xff}}, {}, {}, false, false,
                   {Px(18, 18, 18), Px(255, 255, 255)}});
  specs.push_back({"grey alpha 8", 2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{50, 255, 200, 10}}, {}, {}, false, false,
                   {Px(50, 50, 50), Px(200, 200, 200, 10)}});
  // The indices 2, 0, 1 are out of order to show that lookup happens. Index 2 lies beyond the two
  // alpha entries and so comes out opaque.
  specs.push_back({"palette 8 with transparency", 3, 1, PNG_COLOR_TYPE_PALETTE, 8, {{2, 0, 1}},
                   {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0, 128}, false, false,
                   {Px(0, 0, 255), Px(255, 0, 0, 0), Px(0, 255, 0, 128)}});
  // Two bits per pixel from the high end: 00, 01, 10, 11 select entries 0 to 3.
  specs.push_back({"palette 2", 4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0b00011011}},
                   {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, {}, false, false,
                   {Px(1, 1, 1), Px(2, 2, 2), Px(3, 3, 3), Px(4, 4, 4)}});
  // Adam7 works in 8 x 8 blocks, so a side of 9 leaves partial blocks on the right and at the
  // bottom.
  PngSpec interlaced{"interlaced rgba", 9, 9, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}, {}, {}, false, true, {}};
  for (int y = 0; y < 9; ++y)
  {
    std::vector<uint8_t> row;
    for (int x = 0; x < 9; ++x)
    {
      // Each pixel's value depends on its position, so one put in the wrong place by an interlace
      // pass is noticed. The largest coordinate is 8, giving 160, which fits a byte.
      row.insert(row.end(), {uint8_t(x * 20), uint8_t(y * 20), uint8_t(x + y), uint8_t(255 - x)});
      interlaced.expected.push_back(Px(x * 20, y * 20, x + y, 255 - x));
    }
    interlaced.rows.push_back(row);
  }
  // Must stay last, because the damage test takes its image with Specs().back().
  specs.push_back(interlaced);
  return specs;
}

// The assertions leave this function before a null or wrongly sized bitmap is read, but the
// calling test goes on. Pixels are addressed by row span, which may exceed the width.
void ExpectImage(LICE_IBitmap* bm, const PngSpec& s, const char* from)
{
  ASSERT_NE(bm, nullptr) << s.name << " from " << from;
  ASSERT_EQ(bm->GetWidth(), s.width) << s.name;
  ASSERT_EQ(bm->GetHeight(), s.height) << s.name;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      EXPECT_PIXEL(bm->GetBits()[y * bm->GetRowSpan() + x], s.expected[size_t(y) * s.width + x])
        << s.name << " from " << from << " at " << x << "," << y;
}

std::string WriteTemp(const char* name, const std::vector<uint8_t>& bytes)
{
  const std::string path = ::testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  // ASSERT_NE cannot be used in a function that returns a value, so a failed open is noted and the
  // path is returned anyway.
  EXPECT_NE(f, nullptr) << path;
  if (f)
  {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}
} // namespace

TEST(Png, ExpandsEveryColourTypeToStraightRgba)
{
  for (const PngSpec& s : Specs())
  {
    const std::vector<uint8_t> bytes = Encode(s);
    // Without a target bitmap the loader returns a new one, which the caller owns.
    std::unique_ptr<LICE_IBitmap> fromMemory(LICE_LoadPNGFromMemory(bytes.data(), bytes.size()));
    ExpectImage(fromMemory.get(), s, "memory");
    const std::string path = WriteTemp("halvane-png-test.png", bytes);
    std::unique_ptr<LICE_IBitmap> fromFile(LICE_LoadPNG(path.c_str()));
    ExpectImage(fromFile.get(), s, "file");
    std::remove(path.c_str());
  }
}

TEST(Png, FillsAGivenBitmap)
{
  const PngSpec s = Specs()[0];
  const std::vector<uint8_t> bytes = Encode(s);
  // Starts at 40 x 40 and must end up 2 x 2, so loading has to resize the target. The returned
  // pointer is the target itself and passes on no ownership.
  LICE_MemBitmap target(40, 40);
  EXPECT_EQ(LICE_LoadPNGFromMemory(bytes.data(), bytes.size(), &target), &target);
  ExpectImage(&target, s, "memory into a bitmap");
}

TEST(Png, RefusesDamagedAndMissingData)
{
  const std::vector<uint8_t> good = Encode(Specs().back());
  std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
  std::vector<uint8_t> badCrc = good;
  // The signature (8), length (4), type (4) and header fields (13) fill bytes 0 to 28, so byte 30
  // belongs to the stored checksum. The fields stay valid and only the checksum disagrees.
  badCrc[30] ^= 0xff; // inside the header chunk
  std::vector<uint8_t> notPng = good;
  // Byte 1 is the 'P' of the PNG signature.
  notPng[1] = 'X';
  struct Case
  {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  for (const Case& c : {Case{"truncated", &truncated}, Case{"header damaged", &badCrc}, Case{"not a PNG", &notPng}})
  {
    EXPECT_EQ(LICE_LoadPNGFromMemory(c.bytes->data(), c.bytes->size()), nullptr) << c.name;
    const std::string path = WriteTemp("halvane-png-bad.png", *c.bytes);
    EXPECT_EQ(LICE_LoadPNG(path.c_str()), nullptr) << c.name;
    std::remove(path.c_str());
  }
  // Seven bytes are one short of the signature, even though they match it so far.
  EXPECT_EQ(LICE_LoadPNGFromMemory(good.data(), 7), nullptr);
  EXPECT_EQ(LICE_LoadPNGFromMemory(nullptr, 100), nullptr);
  EXPECT_EQ(LICE_LoadPNG((::testing::TempDir() + "no-such-image.png").c_str()), nullptr);
  EXPECT_EQ(LICE_LoadPNG(nullptr), nullptr);
}

// The image is one pixel high, so it is the length of one side that gets it refused, not its area.
TEST(Png, RefusesImagesBeyondTheSideLimit)
{
  // A valid header for a 40000 x 1 image; the limit stops it before any row.
  PngSpec s{"wide", LICE_PNG_MAX_SIDE + 1, 1, PNG_COLOR_TYPE_GRAY, 8,
            {std::vector<uint8_t>(LICE_PNG_MAX_SIDE + 1, 7)}, {}, {}, false, false, {}};
  const std::vector<uint8_t> bytes = Encode(s);
  EXPECT_EQ(LICE_LoadPNGFromMemory(bytes.data(), bytes.size()), nullptr);
}
