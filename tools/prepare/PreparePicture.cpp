// zerpo-prepare-picture IN.png OUT: the build's step from a rendered 2x or 3x PNG picture to the
// prepared form the program embeds (PreparedPicture.h). It checks that the stored form gives back
// both the rendered pixels and the edge-cleaned picture, and writes nothing otherwise.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/PngCodec.h"
#include "forms/PreparedPicture.h"
#include "forms/ScaledPicture.h"

namespace {

bool SamePicture(const zerpo::Picture& a, const zerpo::Picture& b) {
    return a.width == b.width && a.height == b.height && a.mask == b.mask && a.color == b.color;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "zerpo-prepare-picture: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: zerpo-prepare-picture IN.png OUT");
    const std::string in = argv[1], out = argv[2];
    try {
        std::ifstream file(in, std::ios::binary);
        if (!file) return Fail("cannot read " + in);
        const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const zerpo::RgbaImage rendered = zerpo::DecodePng(png);
        const std::vector<std::uint8_t> prepared = zerpo::EncodePreparedPicture(rendered);
        if (zerpo::DecodePreparedRgba(prepared).pixels != rendered.pixels ||
            !SamePicture(zerpo::DecodePreparedPicture(prepared), zerpo::SpritePicture(rendered)))
            return Fail(in + ": the prepared form does not give back the picture");
        std::ofstream result(out, std::ios::binary | std::ios::trunc);
        result.write(reinterpret_cast<const char*>(prepared.data()), static_cast<std::streamsize>(prepared.size()));
        result.close();
        if (!result) {
            std::remove(out.c_str());
            return Fail("cannot write " + out);
        }
    } catch (const std::exception& e) {
        return Fail(in + ": " + e.what());
    }
    return 0;
}
