/*
 * Converts LICE pixels to RGBA rows and hands them to libpng one at a time. The path overload only
 * opens and closes the file and leaves the encoding to the stream overload, and a failure in
 * libpng or in the stream comes back as false.
 */
#include "tools/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "sdk/draw/LICE_Bitmap.h"

bool WritePng(const std::string& path, LICE_IBitmap* bitmap)
{
  if (!bitmap)
    return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  const bool written = WritePng(file, bitmap);
  // fclose stands first so that the file is closed even after a failed write.
  return std::fclose(file) == 0 && written;
}

bool WritePng(std::FILE* file, LICE_IBitmap* bitmap)
{
  if (!bitmap)
    return false;
  const int w = bitmap->GetWidth();
  const int h = bitmap->GetHeight();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(w) * 4);
  bool ok = png && info;
  // libpng reports an error by jumping back here with a nonzero value. The row buffer is built
  // before this point, so the jump skips no destructor.
  if (ok && setjmp(png_jmpbuf(png)))
    ok = false;
  else if (ok)
  {
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y)
    {
      // The row span counts pixels, not bytes, because it is added to a LICE_pixel pointer.
      const LICE_pixel* src = bitmap->GetBits() + static_cast<size_t>(y) * bitmap->GetRowSpan();
      for (int x = 0; x < w; ++x)
      {
        row[4 * x] = static_cast<png_byte>(LICE_GETR(src[x]));
        row[4 * x + 1] = static_cast<png_byte>(LICE_GETG(src[x]));
        row[4 * x + 2] = static_cast<png_byte>(LICE_GETB(src[x]));
        row[4 * x + 3] = static_cast<png_byte>(LICE_GETA(src[x]));
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, info);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fflush(file) == 0 && !std::ferror(file) && ok;
}
