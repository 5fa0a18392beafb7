// PNG output through libpng for the developer tools.
#include "PngWrite.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace zerpo {

bool WritePng(const std::string& path, const std::uint32_t* pixels, int width, int height,
              std::size_t stridePixels) {
    // Checked before the open, which empties an existing file; a bad size leaves that file as it
    // was.
    if (width <= 0 || height <= 0) return false;
    // Closes the file on every return below, including the one reached by longjmp.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before setjmp so that a longjmp out of libpng cannot leak it.
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    // setjmp gives 0 at first; an error in the libpng calls below jumps back here with a nonzero
    // value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The stride may exceed the width; pixels past the width are skipped.
        const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * stridePixels;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = src[x];
            // The cast keeps the low eight bits: 0x2B2B30 gives 2B, 2B, 30, and the top byte is
            // dropped.
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(c >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushing here brings out a late write error, such as a full disk, which the closing deleter
    // would not report.
    return std::fflush(file.get()) == 0;
}

}  // namespace zerpo
