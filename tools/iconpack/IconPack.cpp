// Converts rendered pictures (RGBA PNG) into the stored icon form: the mask comes from alpha,
// one image per input, written in the order given.
// Usage: zerpo-iconpack OUTPUT.ico INPUT.png[=WxH] [INPUT.png[=WxH] ...]
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/IconCodec.h"

namespace {

// A pixel at or above half coverage belongs to the figure; the mask edge is hard.
constexpr unsigned kOpaqueAlpha = 128;

struct Rgba {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // R, G, B, A, not premultiplied
};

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

zerpo::Picture ToPicture(const Rgba& in) {
    zerpo::Picture p;
    p.width = in.width;
    p.height = in.height;
    const std::size_t n = static_cast<std::size_t>(in.width) * static_cast<std::size_t>(in.height);
    p.color.resize(n);
    p.mask.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* px = &in.pixels[i * 4];
        const bool opaque = px[3] >= kOpaqueAlpha;
        p.mask[i] = opaque ? 0 : 1;
        p.color[i] = (std::uint32_t{px[0]} << 16) | (std::uint32_t{px[1]} << 8) | px[2];
    }
    return p;
}

// A hard mask turns anti-aliased points into lone pixels and tight curves into one-pixel notches.
// Drops pixels that stick out with at most one solid neighbour and fills holes with three or four,
// until nothing changes. A filled hole keeps its own (faint) colour when it had one, else takes the
// mean of its solid neighbours.
int CleanEdges(zerpo::Picture& p, const Rgba& in) {
    int changes = 0;
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<std::uint8_t> next = p.mask;
        int changed = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                int count = 0;
                std::uint32_t r = 0, g = 0, b = 0;
                const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    const int nx = x + dx[k], ny = y + dy[k];
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height || p.TransparentAt(nx, ny)) continue;
                    ++count;
                    const std::uint32_t c = p.ColorAt(nx, ny);
                    r += c >> 16, g += (c >> 8) & 0xFF, b += c & 0xFF;
                }
                const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x);
                if (!p.mask[at] && count <= 1) {
                    next[at] = 1, ++changed;
                } else if (p.mask[at] && count >= 3) {
                    next[at] = 0, ++changed;
                    if (in.pixels[at * 4 + 3] == 0)
                        p.color[at] = ((r / count) << 16) | ((g / count) << 8) | (b / count);
                }
            }
        p.mask = std::move(next);
        changes += changed;
        if (changed == 0) break;
    }
    for (std::size_t i = 0; i < p.mask.size(); ++i)
        if (p.mask[i]) p.color[i] = 0;  // what the mask hides is black, so AND-then-XOR drawing shows the sky
    return changes;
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
        if (spikes + pinholes <= 8) where += " " + std::string(what) + "@" + std::to_string(x) + "," + std::to_string(y);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: zerpo-iconpack OUTPUT.ico INPUT.png[=WxH] [INPUT.png[=WxH] ...]\n";
        return 2;
    }
    std::vector<zerpo::Picture> pictures;
    for (int i = 2; i < argc; ++i) {
        std::string path = argv[i];
        int wantW = 0, wantH = 0;
        if (const auto eq = path.rfind('='); eq != std::string::npos) {
            if (std::sscanf(path.c_str() + eq + 1, "%dx%d", &wantW, &wantH) != 2) {
                std::cerr << path << ": expected =WIDTHxHEIGHT\n";
                return 2;
            }
            path.resize(eq);
        }
        Rgba rgba;
        if (!ReadPng(path, rgba)) return 1;
        if (wantW != 0 && (rgba.width != wantW || rgba.height != wantH)) {
            std::cerr << path << ": is " << rgba.width << "x" << rgba.height << ", expected " << wantW << "x"
                      << wantH << "\n";
            return 1;
        }
        pictures.push_back(ToPicture(rgba));
        const int cleaned = CleanEdges(pictures.back(), rgba);
        std::cout << path << ": " << cleaned << " edge pixels cleaned\n";
        Report(path, pictures.back());
    }
    try {
        const std::vector<std::uint8_t> bytes = zerpo::EncodeIcon(pictures);
        // Read back what we wrote so that a file the program would refuse never reaches assets/.
        zerpo::DecodeIconGroup(bytes);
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
