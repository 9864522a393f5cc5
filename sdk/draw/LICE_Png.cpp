/*
 * Decodes PNG data from a file, a memory block or a Windows module resource into a LICE bitmap
 * through libpng. The file and memory loaders check the eight signature bytes themselves, open a
 * Reader, attach a byte source, tell libpng those bytes are consumed and hand over to Decode; the
 * resource loader forwards to the memory one. Decode reads the header, sizes its buffers from it
 * and reads all rows before it touches the destination, so damaged data leaves a caller's bitmap
 * as it was.
 */
#include "sdk/draw/LICE_Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace
{
struct MemoryReader
{
  const unsigned char* mData;
  size_t mSize;
  size_t mPos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
  auto* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // The subtraction cannot wrap: mPos starts at 8 with a size of at least 8 and grows only by
  // counts checked here. With size 20 and mPos 16, a request for 5 bytes fails because 4 remain.
  if (count > r->mSize - r->mPos) png_error(png, "truncated PNG data");
  std::memcpy(out, r->mData + r->mPos, count);
  r->mPos += count;
}

void QuietWarning(png_structp, png_const_charp) {}

// libpng's error handler must not return. The jump lands in the setjmp armed last, so an error
// comes out as false from ReadHeader or ReadRows.
[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct Reader
{
  png_structp mPng = nullptr;
  png_infop mInfo = nullptr;
  // Also runs after a failed Open, when either pointer may still be null.
  ~Reader() { png_destroy_read_struct(&mPng, mInfo ? &mInfo : nullptr, nullptr); }
};

// libpng reports errors by longjmp: the two steps that call into it keep only
// trivially destructible locals, and everything that owns memory lives in the
// caller.
bool ReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
  // Each step arms its own setjmp, because jumping into a function that has already returned is
  // undefined.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) == 16) png_set_scale_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Gives rows without alpha an opaque fourth byte; rows that already carry alpha keep theirs.
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Must follow the png_set calls: it updates info to the transformed layout, which the row size
  // check below relies on.
  png_read_update_info(png, info);
  *width = png_get_image_width(png, info);
  *height = png_get_image_height(png, info);
  return png_get_rowbytes(png, info) == size_t(*width) * 4;
}

bool ReadRows(png_structp png, png_infop info, png_bytepp rows)
{
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, info);
  return true;
}

LICE_IBitmap* Decode(Reader& r, LICE_IBitmap* bmp)
{
  png_set_user_limits(r.mPng, LICE_PNG_MAX_SIDE, LICE_PNG_MAX_SIDE);
  png_uint_32 width = 0, height = 0;
  if (!ReadHeader(r.mPng, r.mInfo, &width, &height) || width == 0 || height == 0) return nullptr;
  // A zero size from LICE_BitmapBytes ends the load before any buffer is allocated.
  if (LICE_BitmapBytes(int(width), int(height)) == 0) return nullptr;

  std::vector<unsigned char> rgba;
  std::vector<png_bytep> rows;
  try
  {
    rgba.resize(size_t(width) * height * 4);
    rows.resize(height);
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + size_t(y) * width * 4;
  if (!ReadRows(r.mPng, r.mInfo, rows.data())) return nullptr;

  // Owns a newly made bitmap until the pixels are in, so an early return frees it; a caller's
  // bitmap is never owned here.
  std::unique_ptr<LICE_IBitmap> made;
  if (!bmp)
  {
    made = std::make_unique<LICE_MemBitmap>();
    bmp = made.get();
  }
  if (!bmp->Resize(int(width), int(height)) || bmp->GetWidth() != int(width) || bmp->GetHeight() != int(height))
    return nullptr;
  for (png_uint_32 y = 0; y < height; ++y)
  {
    const unsigned char* in = rows[y];
    LICE_pixel* out = bmp->GetBits() + size_t(y) * bmp->GetRowSpan();
    for (png_uint_32 x = 0; x < width; ++x, in += 4) out[x] = LICE_RGBA(in[0], in[1], in[2], in[3]);
  }
  made.release();
  return bmp;
}

bool Open(Reader& r)
{
  r.mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, QuietWarning);
  if (r.mPng) r.mInfo = png_create_info_struct(r.mPng);
  return r.mPng && r.mInfo;
}

struct FileCloser
{
  void operator()(FILE* f) const { std::fclose(f); }
};
} // namespace

LICE_IBitmap* LICE_LoadPNG(const char* fileName, LICE_IBitmap* bmp)
{
  if (!fileName || !*fileName) return nullptr;
  // Declared before the Reader so that it is closed after libpng's structures, which hold the FILE
  // pointer, are gone.
  std::unique_ptr<FILE, FileCloser> file(std::fopen(fileName, "rb"));
  if (!file) return nullptr;
  unsigned char signature[8];
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) return nullptr;
  Reader r;
  if (!Open(r)) return nullptr;
  png_init_io(r.mPng, file.get());
  png_set_sig_bytes(r.mPng, 8);
  return Decode(r, bmp);
}

LICE_IBitmap* LICE_LoadPNGFromMemory(const void* data, size_t size, LICE_IBitmap* bmp)
{
  if (!data || size < 8 || png_sig_cmp(static_cast<png_const_bytep>(data), 0, 8) != 0) return nullptr;
  Reader r;
  if (!Open(r)) return nullptr;
  // libpng keeps only the address of this reader, so it has to live until Decode returns.
  MemoryReader source{static_cast<const unsigned char*>(data), size, 8};
  png_set_read_fn(r.mPng, &source, ReadFromMemory);
  png_set_sig_bytes(r.mPng, 8);
  return Decode(r, bmp);
}

#ifdef _WIN32
LICE_IBitmap* LICE_LoadPNGFromResource(void* module, int resourceId, LICE_IBitmap* bmp)
{
  HMODULE m = static_cast<HMODULE>(module);
  HRSRC found = FindResourceA(m, MAKEINTRESOURCEA(resourceId), "PNG");
  if (!found) return nullptr;
  HGLOBAL loaded = LoadResource(m, found);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data) return nullptr;
  return LICE_LoadPNGFromMemory(data, SizeofResource(m, found), bmp);
}
#endif
