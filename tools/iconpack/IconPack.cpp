// Converts rendered pictures (RGBA PNG) into the stored icon form: the mask comes from alpha,
// one image per input, written in the order given. An input marked ",alpha" becomes a 32-bit image
// that keeps its alpha, one marked ",png" a PNG image (the application icon's large views). With
// --png, stores one rendered picture as the smallest RGBA PNG it can write instead, pixels
// unchanged (the 2x and 3x pictures).
// Usage: zerpo-iconpack OUTPUT.ico INPUT.png[=WxH[,alpha|,png]] [INPUT.png[=WxH[,alpha|,png]] ...]
//        zerpo-iconpack --png OUTPUT.png INPUT.png[=WxH]
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/Exceptions.h"
#include "forms/IconCodec.h"
#include "forms/PngCodec.h"
#include "forms/ScaledPicture.h"

namespace {

using Rgba = zerpo::RgbaImage;

bool ReadPng(const std::string& path, Rgba& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        std::cerr << path << ": " << image.message << "\n";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        std::cerr << path << ": " << image.message << "\n";
        png_image_free(&image);
        return false;
    }
    return true;
}

// Reports what makes a hard-edged figure look ragged: lone pixels sticking out of the outline or
// pinholes in it, and how much empty border surrounds the figure.
void Report(const std::string& name, const zerpo::Picture& p) {
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < p.width && y < p.height && !p.TransparentAt(x, y);
    };
    int spikes = 0, pinholes = 0;
    std::string where;
    auto note = [&](const char* what, int x, int y) {
        // Appended piece by piece: GCC 12 at -O3 misreads the chain of temporaries as overlapping.
        if (spikes + pinholes <= 8)
            where.append(" ").append(what).append("@").append(std::to_string(x)).append(",").append(std::to_string(y));
    };
    int left = p.width, right = -1, top = p.height, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int neighbours = solid(x - 1, y) + solid(x + 1, y) + solid(x, y - 1) + solid(x, y + 1);
            if (solid(x, y)) {
                if (neighbours <= 1) ++spikes, note("spike", x, y);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            } else if (neighbours >= 3) {
                ++pinholes, note("pinhole", x, y);
            }
        }
    std::cout << name << ": " << p.width << "x" << p.height << ", margins left " << left << " top " << top
              << " right " << (p.width - 1 - right) << " bottom " << (p.height - 1 - bottom) << ", spikes "
              << spikes << ", pinholes " << pinholes << where << "\n";
}

// An RGBA PNG in memory at the given filter and zlib strategy, maximum compression.
std::vector<std::uint8_t> EncodePng(const Rgba& in, int filters, int strategy) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(in.width), static_cast<png_uint_32>(in.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, strategy);
    png_set_compression_buffer_size(png, 1u << 20);  // one IDAT chunk
    png_write_info(png, info);
    const std::size_t stride = static_cast<std::size_t>(in.width) * 4;
    for (int y = 0; y < in.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&in.pixels[static_cast<std::size_t>(y) * stride]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// How an image is kept in the icon file.
enum class IconForm { Stored, Alpha, Png };

// Splits INPUT.png=WxH[,alpha|,png]; the size is 0 x 0 when not given.
bool ParseInput(std::string& path, int& wantW, int& wantH, IconForm* form = nullptr) {
    wantW = wantH = 0;
    if (form != nullptr) *form = IconForm::Stored;
    if (const auto eq = path.rfind('='); eq != std::string::npos) {
        char rest[8] = "";
        const int n = std::sscanf(path.c_str() + eq + 1, "%dx%d%7s", &wantW, &wantH, rest);
        const std::string kind = n == 3 ? rest : "";
        if (n < 2 || (!kind.empty() && (form == nullptr || (kind != ",alpha" && kind != ",png")))) {
            std::cerr << path << ": expected =WIDTHxHEIGHT" << (form != nullptr ? "[,alpha|,png]" : "") << "\n";
            return false;
        }
        if (form != nullptr && kind == ",alpha") *form = IconForm::Alpha;
        if (form != nullptr && kind == ",png") *form = IconForm::Png;
        path.resize(eq);
    }
    return true;
}

bool ReadSized(const std::string& path, int wantW, int wantH, Rgba& rgba) {
    if (!ReadPng(path, rgba)) return false;
    if (wantW != 0 && (rgba.width != wantW || rgba.height != wantH)) {
        std::cerr << path << ": is " << rgba.width << "x" << rgba.height << ", expected " << wantW << "x" << wantH
                  << "\n";
        return false;
    }
    return true;
}

// Every row filter, alone and adaptively, with both zlib strategies: the smallest file.
std::vector<std::uint8_t> SmallestPng(const Rgba& rgba) {
    std::vector<std::uint8_t> best;
    for (int filters : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH, PNG_ALL_FILTERS})
        for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
            std::vector<std::uint8_t> bytes = EncodePng(rgba, filters, strategy);
            if (!bytes.empty() && (best.empty() || bytes.size() < best.size())) best = std::move(bytes);
        }
    return best;
}

// Writes the smallest PNG file. The pixels are checked to come back unchanged through the
// program's own decoder.
int StorePng(const std::string& output, std::string input) {
    int wantW = 0, wantH = 0;
    if (!ParseInput(input, wantW, wantH)) return 2;
    Rgba rgba;
    if (!ReadSized(input, wantW, wantH, rgba)) return 1;
    try {
        // libpng and the program's decoder must agree on the rendered file itself, too.
        std::ifstream in(input, std::ios::binary);
        const std::vector<std::uint8_t> rendered{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (zerpo::DecodePng(rendered).pixels != rgba.pixels) {
            std::cerr << input << ": the program's decoder reads other pixels than libpng\n";
            return 1;
        }
    } catch (const zerpo::Exception& e) {
        std::cerr << input << ": " << e.what() << "\n";
        return 1;
    }
    const std::vector<std::uint8_t> best = SmallestPng(rgba);
    try {
        const zerpo::RgbaImage back = zerpo::DecodePng(best);
        if (back.width != rgba.width || back.height != rgba.height || back.pixels != rgba.pixels) {
            std::cerr << output << ": the written pixels do not read back the same\n";
            return 1;
        }
        // As the program will show it.
        Report(output, zerpo::SpritePicture(back));
    } catch (const zerpo::Exception& e) {
        std::cerr << output << ": " << e.what() << "\n";
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(best.data()), static_cast<std::streamsize>(best.size()));
    if (!out.flush()) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    std::cout << output << ": " << best.size() << " bytes\n";
    return 0;
}

// One image of an icon file: the size and bit count its directory entry gives, and its bytes.
struct IconImage {
    int width = 0, height = 0, bitCount = 0;
    std::vector<std::uint8_t> bytes;
};


// A 32-bit image: colour and straight alpha, bottom row first, then the 1-bit mask set where the
// picture is wholly transparent, which systems that draw icons by their mask still read.
std::vector<std::uint8_t> AlphaImage(const Rgba& in) {
    const int w = in.width, h = in.height;
    std::vector<std::uint8_t> out;
    zerpo::Put32(out, 40);
    zerpo::Put32(out, static_cast<std::uint32_t>(w));
    zerpo::Put32(out, static_cast<std::uint32_t>(2 * h));
    zerpo::Put16(out, 1);
    zerpo::Put16(out, 32);
    for (int i = 0; i < 6; ++i) zerpo::Put32(out, 0);
    const auto width = static_cast<std::size_t>(w);
    auto at = [&](int x, int y) {
        return &in.pixels[(static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4];
    };
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = at(x, y);
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    const std::size_t stride = zerpo::IconMaskStride(w);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(stride, 0xFF);
        for (int x = 0; x < w; ++x)
            if (at(x, y)[3] != 0)
                row[static_cast<std::size_t>(x / 8)] &= static_cast<std::uint8_t>(~(0x80u >> (x % 8)));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The icon file: the directory, then the images in the order given.
std::vector<std::uint8_t> IconFile(const std::vector<IconImage>& images) {
    std::vector<std::uint8_t> out;
    zerpo::Put16(out, 0);
    zerpo::Put16(out, 1);
    zerpo::Put16(out, static_cast<std::uint32_t>(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    for (const IconImage& image : images) {
        // 256 is written as 0.
        out.push_back(static_cast<std::uint8_t>(image.width & 0xFF));
        out.push_back(static_cast<std::uint8_t>(image.height & 0xFF));
        out.push_back(0);
        out.push_back(0);
        zerpo::Put16(out, 1);
        zerpo::Put16(out, static_cast<std::uint32_t>(image.bitCount));
        zerpo::Put32(out, static_cast<std::uint32_t>(image.bytes.size()));
        zerpo::Put32(out, static_cast<std::uint32_t>(offset));
        offset += image.bytes.size();
    }
    for (const IconImage& image : images) out.insert(out.end(), image.bytes.begin(), image.bytes.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--png") return StorePng(argv[2], argv[3]);
    if (argc < 3) {
        std::cerr << "usage: zerpo-iconpack OUTPUT.ico INPUT.png[=WxH[,alpha|,png]] [INPUT.png[=WxH[,alpha|,png]] ...]\n"
                     "       zerpo-iconpack --png OUTPUT.png INPUT.png[=WxH]\n";
        return 2;
    }
    std::vector<IconImage> images;
    std::size_t stored = 0;
    std::vector<Rgba> pngs;  // the pictures of the PNG images, to check them against
    for (int i = 2; i < argc; ++i) {
        std::string path = argv[i];
        int wantW = 0, wantH = 0;
        IconForm form = IconForm::Stored;
        if (!ParseInput(path, wantW, wantH, &form)) return 2;
        Rgba rgba;
        if (!ReadSized(path, wantW, wantH, rgba)) return 1;
        const int maxSide = form == IconForm::Png ? 256 : 255;
        if (rgba.width > maxSide || rgba.height > maxSide) {
            std::cerr << path << ": an icon image is at most " << maxSide << " pixels on a side\n";
            return 1;
        }
        if (form == IconForm::Alpha) {
            images.push_back({rgba.width, rgba.height, 32, AlphaImage(rgba)});
            std::cout << path << ": 32-bit, " << images.back().bytes.size() << " bytes\n";
            continue;
        }
        if (form == IconForm::Png) {
            images.push_back({rgba.width, rgba.height, 32, SmallestPng(rgba)});
            pngs.push_back(rgba);
            std::cout << path << ": PNG, " << images.back().bytes.size() << " bytes\n";
            continue;
        }
        zerpo::Picture picture = zerpo::PictureFromRgba(rgba);
        const int cleaned = zerpo::CleanMaskEdges(picture, rgba);
        std::cout << path << ": " << cleaned << " edge pixels cleaned\n";
        Report(path, picture);
        try {
            // The image's bytes as a file of its own holds them, after its 6 + 16 bytes of directory.
            const std::vector<std::uint8_t> one = zerpo::EncodeIcon({picture});
            images.push_back(
                {picture.width, picture.height, 24, std::vector<std::uint8_t>(one.begin() + 22, one.end())});
        } catch (const zerpo::Exception& e) {
            std::cerr << path << ": " << e.what() << "\n";
            return 1;
        }
        ++stored;
    }
    try {
        const std::vector<std::uint8_t> bytes = IconFile(images);
        // Read back what we wrote so that a file the program would refuse never reaches assets/.
        if (zerpo::DecodeStoredImages(bytes).size() != stored) throw zerpo::EInvalidIcon("stored images lost");
        std::size_t next = 0;
        for (const IconImage& image : images) {
            if (image.bitCount != 32 || image.bytes.size() < 8 || image.bytes[1] != 'P') continue;
            if (zerpo::DecodePng(image.bytes).pixels != pngs.at(next++).pixels)
                throw zerpo::EInvalidIcon("a PNG image does not read back the same");
        }
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << argv[1] << ": cannot write\n";
            return 1;
        }
    } catch (const zerpo::Exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
