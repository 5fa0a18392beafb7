// The prepared pictures' byte form. The pixels are a stream of one-byte operations against the
// previous pixel and a table of 64 recently seen ones (a run of the previous pixel, a table hit, a
// small or a middling colour step, a literal colour or colour with alpha): the sprites' large
// transparent and flat areas come out small, and decoding touches every byte once. After the
// pixels, the edge changes, each a gap from the last changed position and the new mask bit, plus
// its colour when it joins the figure.
//
//   "ZPP1"  width:u16  height:u16  codeLength:u32  code[codeLength]  changeCount:u32  changes
//
// Numbers are little-endian; the gaps are LEB128 varints of (gap << 1 | transparent).
#include "PreparedPicture.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "Exceptions.h"
#include "PngCodec.h"
#include "ScaledPicture.h"

namespace zerpo {
namespace {

constexpr std::uint8_t kMagic[4] = {'Z', 'P', 'P', '1'};
constexpr std::size_t kHeaderSize = 12;

// The operations: the top two bits choose one, except the two full-byte literals.
constexpr std::uint8_t kOpIndex = 0x00, kOpDiff = 0x40, kOpLuma = 0x80, kOpRun = 0xC0;
constexpr std::uint8_t kOpRgb = 0xFE, kOpRgba = 0xFF;
constexpr int kMaxRun = 62;  // 0xC0 + 61 = 0xFD; 0xFE and 0xFF are the literals

struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Pixel&) const = default;
};

int Slot(const Pixel& p) { return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) % 64; }

[[noreturn]] void Fail(const std::string& what) { throw EInvalidPicture("invalid prepared picture: " + what); }

// Reads forward through the data, refusing to pass its end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::size_t Left() const { return data_.size() - at_; }
    std::uint8_t Byte() {
        if (at_ == data_.size()) Fail("it is truncated");
        return data_[at_++];
    }
    std::uint32_t U16() {
        const std::uint32_t low = Byte();
        return low | std::uint32_t{Byte()} << 8;
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | U16() << 16;
    }
    std::uint64_t Varint() {
        std::uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const std::uint8_t b = Byte();
            value |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) return value;
        }
        Fail("a number is too long");
    }
    std::span<const std::uint8_t> Take(std::size_t n) {
        if (n > Left()) Fail("it is truncated");
        const auto part = data_.subspan(at_, n);
        at_ += n;
        return part;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

struct Parts {
    int width = 0, height = 0;
    std::span<const std::uint8_t> code;
    Reader changes{{}};
};

Parts Split(std::span<const std::uint8_t> data) {
    Reader in(data);
    if (in.Left() < kHeaderSize || !std::equal(kMagic, kMagic + 4, data.begin())) Fail("no prepared picture header");
    in.Take(4);
    Parts parts;
    parts.width = static_cast<int>(in.U16());
    parts.height = static_cast<int>(in.U16());
    if (parts.width < 1 || parts.height < 1 || parts.width > kMaxPictureSide || parts.height > kMaxPictureSide)
        Fail("its size " + std::to_string(parts.width) + " x " + std::to_string(parts.height) + " is out of range");
    parts.code = in.Take(in.U32());
    parts.changes = in;
    return parts;
}

// Calls put(pixel, n) for each run of n equal pixels, in order, count pixels in all.
template <typename Sink>
void DecodePixels(std::span<const std::uint8_t> code, std::size_t count, Sink&& put) {
    std::array<Pixel, 64> seen{};
    Pixel p;
    std::size_t at = 0, i = 0;
    auto next = [&] {
        if (at == code.size()) Fail("its pixels are truncated");
        return code[at++];
    };
    while (i < count) {
        const std::uint8_t op = next();
        std::size_t repeat = 1;
        if (op == kOpRgb) {
            p.r = next(), p.g = next(), p.b = next();
        } else if (op == kOpRgba) {
            p.r = next(), p.g = next(), p.b = next(), p.a = next();
        } else if ((op & 0xC0) == kOpIndex) {
            p = seen[op];
        } else if ((op & 0xC0) == kOpDiff) {
            p.r = static_cast<std::uint8_t>(p.r + ((op >> 4) & 3) - 2);
            p.g = static_cast<std::uint8_t>(p.g + ((op >> 2) & 3) - 2);
            p.b = static_cast<std::uint8_t>(p.b + (op & 3) - 2);
        } else if ((op & 0xC0) == kOpLuma) {
            const int dg = (op & 0x3F) - 32;
            const std::uint8_t rb = next();
            p.r = static_cast<std::uint8_t>(p.r + dg + (rb >> 4) - 8);
            p.g = static_cast<std::uint8_t>(p.g + dg);
            p.b = static_cast<std::uint8_t>(p.b + dg + (rb & 0x0F) - 8);
        } else {
            repeat = static_cast<std::size_t>(op & 0x3F) + 1;
            if (repeat > count - i) Fail("a run passes the last pixel");
        }
        seen[static_cast<std::size_t>(Slot(p))] = p;
        put(p, repeat);
        i += repeat;
    }
    if (at != code.size()) Fail("bytes follow its last pixel");
}

std::size_t PixelCount(const Parts& parts) {
    return static_cast<std::size_t>(parts.width) * static_cast<std::size_t>(parts.height);
}

RgbaImage DecodeRgba(const Parts& parts) {
    RgbaImage image;
    image.width = parts.width;
    image.height = parts.height;
    image.pixels.resize(PixelCount(parts) * 4);
    std::uint8_t* out = image.pixels.data();
    DecodePixels(parts.code, PixelCount(parts), [&out](const Pixel& p, std::size_t n) {
        for (; n > 0; --n, out += 4) out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = p.a;
    });
    return image;
}

// Straight to the mask rule, as PictureFromRgba(DecodeRgba(parts)) but without the RGBA pixels.
Picture DecodeMasked(const Parts& parts) {
    Picture picture;
    picture.width = parts.width;
    picture.height = parts.height;
    picture.color.resize(PixelCount(parts));
    picture.mask.resize(PixelCount(parts));
    std::uint32_t* color = picture.color.data();
    std::uint8_t* mask = picture.mask.data();
    DecodePixels(parts.code, PixelCount(parts), [&](const Pixel& p, std::size_t n) {
        const bool figure = p.a >= kOpaqueAlpha;
        std::fill_n(color, n, figure ? std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b : 0u);
        std::fill_n(mask, n, static_cast<std::uint8_t>(figure ? 0 : 1));
        color += n;
        mask += n;
    });
    return picture;
}

// Byte by byte: GCC 12 at -O3 sees an inserted list as writing past a small vector's end.
void Put(std::vector<std::uint8_t>& out, std::initializer_list<std::uint32_t> bytes) {
    for (const std::uint32_t b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) { Put(out, {v, v >> 8}); }
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) { PutU16(out, v & 0xFFFFu), PutU16(out, v >> 16); }
void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (; v >= 0x80; v >>= 7) out.push_back(static_cast<std::uint8_t>(v | 0x80));
    out.push_back(static_cast<std::uint8_t>(v));
}

void EncodePixels(const RgbaImage& image, std::vector<std::uint8_t>& out) {
    std::array<Pixel, 64> seen{};
    Pixel prev;
    int run = 0;
    const std::size_t count = image.pixels.size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* px = &image.pixels[4 * i];
        const Pixel p{px[0], px[1], px[2], px[3]};
        if (p == prev) {
            if (++run == kMaxRun) out.push_back(static_cast<std::uint8_t>(kOpRun | (run - 1))), run = 0;
            continue;
        }
        if (run > 0) out.push_back(static_cast<std::uint8_t>(kOpRun | (run - 1))), run = 0;
        const int slot = Slot(p);
        if (seen[static_cast<std::size_t>(slot)] == p) {
            out.push_back(static_cast<std::uint8_t>(kOpIndex | slot));
        } else if (p.a != prev.a) {
            Put(out, {kOpRgba, p.r, p.g, p.b, p.a});
        } else {
            // Differences wrap around 256, as the decoder adds them.
            const int dr = static_cast<std::int8_t>(p.r - prev.r), dg = static_cast<std::int8_t>(p.g - prev.g),
                      db = static_cast<std::int8_t>(p.b - prev.b);
            const int rg = dr - dg, bg = db - dg;
            if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                out.push_back(static_cast<std::uint8_t>(kOpDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
            } else if (dg >= -32 && dg <= 31 && rg >= -8 && rg <= 7 && bg >= -8 && bg <= 7) {
                out.push_back(static_cast<std::uint8_t>(kOpLuma | (dg + 32)));
                out.push_back(static_cast<std::uint8_t>((rg + 8) << 4 | (bg + 8)));
            } else {
                Put(out, {kOpRgb, p.r, p.g, p.b});
            }
        }
        seen[static_cast<std::size_t>(slot)] = p;
        prev = p;
    }
    if (run > 0) out.push_back(static_cast<std::uint8_t>(kOpRun | (run - 1)));
}

// Reads the edge changes of a picture of `size` pixels, and applies them to `picture` unless null.
void ApplyEdgeChanges(Reader& in, std::size_t size, Picture* picture) {
    const std::uint32_t count = in.U32();
    std::size_t next = 0;  // the first position the next gap counts from
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint64_t v = in.Varint();
        if ((v >> 1) >= size - next) Fail("an edge change lies outside the picture");
        const std::size_t at = next + static_cast<std::size_t>(v >> 1);
        const bool transparent = (v & 1) != 0;
        std::uint32_t color = 0;
        if (!transparent) {
            const auto rgb = in.Take(3);
            color = std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
        }
        if (picture) picture->mask[at] = transparent ? 1 : 0, picture->color[at] = color;
        next = at + 1;
    }
    if (in.Left() != 0) Fail("bytes follow its last edge change");
}

}  // namespace

std::vector<std::uint8_t> EncodePreparedPicture(const RgbaImage& rendered) {
    if (rendered.width < 1 || rendered.height < 1 || rendered.width > kMaxPictureSide ||
        rendered.height > kMaxPictureSide ||
        rendered.pixels.size() != static_cast<std::size_t>(rendered.width) * static_cast<std::size_t>(rendered.height) * 4)
        throw EInvalidPicture("a picture to prepare must be 1 to " + std::to_string(kMaxPictureSide) +
                              " pixels wide and high, with four bytes a pixel");
    std::vector<std::uint8_t> out;
    out.reserve(rendered.pixels.size() / 4);
    Put(out, {kMagic[0], kMagic[1], kMagic[2], kMagic[3]});
    PutU16(out, static_cast<std::uint32_t>(rendered.width));
    PutU16(out, static_cast<std::uint32_t>(rendered.height));
    const std::size_t lengthAt = out.size();
    PutU32(out, 0);
    EncodePixels(rendered, out);
    const auto codeLength = static_cast<std::uint32_t>(out.size() - lengthAt - 4);
    for (int k = 0; k < 4; ++k) out[lengthAt + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(codeLength >> (8 * k));

    const Picture plain = PictureFromRgba(rendered), cleaned = SpritePicture(rendered);
    std::vector<std::uint8_t> changes;
    std::uint32_t count = 0;
    std::size_t next = 0;  // the first position the next gap counts from
    for (std::size_t i = 0; i < cleaned.mask.size(); ++i) {
        if (cleaned.mask[i] == plain.mask[i] && cleaned.color[i] == plain.color[i]) continue;
        const bool transparent = cleaned.mask[i] != 0;
        PutVarint(changes, std::uint64_t{i - next} << 1 | (transparent ? 1u : 0u));
        if (!transparent) {
            const std::uint32_t c = cleaned.color[i];
            Put(changes, {c >> 16, c >> 8, c});
        }
        next = i + 1;
        ++count;
    }
    PutU32(out, count);
    out.insert(out.end(), changes.begin(), changes.end());
    return out;
}

PictureSize PreparedPictureSize(std::span<const std::uint8_t> data) {
    const Parts parts = Split(data);
    return {parts.width, parts.height};
}

RgbaImage DecodePreparedRgba(std::span<const std::uint8_t> data) {
    Parts parts = Split(data);
    RgbaImage image = DecodeRgba(parts);
    // Not needed here, but damaged data is refused whatever is read of it.
    ApplyEdgeChanges(parts.changes, image.pixels.size() / 4, nullptr);
    return image;
}

Picture DecodePreparedPicture(std::span<const std::uint8_t> data) {
    Parts parts = Split(data);
    Picture p = DecodeMasked(parts);
    ApplyEdgeChanges(parts.changes, p.mask.size(), &p);
    return p;
}

}  // namespace zerpo
