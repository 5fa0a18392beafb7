// PNG reading: the chunk layout and its CRCs, zlib inflate, the row filters and the colour types.
#include "PngCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "Exceptions.h"

namespace zerpo {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw EInvalidPicture("invalid picture: " + what); }

void Expect(bool ok, const char* what) {
    if (!ok) Fail(what);
}

// ---- Inflate ----

// Deflate's bits, least significant first. Reading past the end fails; Peek may look at fewer bits
// than asked when the data ends, so that a short last code still decodes.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    std::uint32_t Bits(int n) {  // n from 0 to 16
        while (count_ < n) {
            Expect(pos_ < data_.size(), "compressed data is truncated");
            buffer_ |= std::uint32_t{data_[pos_++]} << count_;
            count_ += 8;
        }
        const std::uint32_t v = buffer_ & ((1u << n) - 1u);
        Drop(n);
        return v;
    }
    int Peek(int n) {
        while (count_ < n && pos_ < data_.size()) {
            buffer_ |= std::uint32_t{data_[pos_++]} << count_;
            count_ += 8;
        }
        return count_;
    }
    std::uint32_t Buffer() const { return buffer_; }
    void Drop(int n) {
        buffer_ >>= n;
        count_ -= n;
    }
    // Goes on at the next byte boundary, giving back the whole bytes already loaded.
    void Align() {
        pos_ -= static_cast<std::size_t>(count_ / 8);
        buffer_ = 0;
        count_ = 0;
    }
    // Whole bytes, after Align.
    std::span<const std::uint8_t> Take(std::size_t n) {
        Expect(n <= data_.size() - pos_, "compressed data is truncated");
        const auto bytes = data_.subspan(pos_, n);
        pos_ += n;
        return bytes;
    }
    std::size_t Remaining() const { return data_.size() - pos_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

constexpr std::size_t kMaxBits = 15, kFastBits = 9;

// A canonical Huffman code: the number of codes of each length and the symbols in code order, plus a
// table that decodes codes of up to kFastBits bits in one look.
struct Huffman {
    std::array<std::uint16_t, kMaxBits + 1> count{};
    std::array<std::uint16_t, 288> symbol{};
    std::array<std::uint16_t, 1u << kFastBits> fast{};  // symbol << 4 | length; 0: a longer code
};

// Builds the code for code lengths[0..n); returns 0 for a complete code (or one with no codes at
// all), the number of unused codes for an incomplete one and -1 for an over-subscribed one.
int Build(Huffman& h, const std::uint8_t* lengths, std::size_t n) {
    h.count.fill(0);
    h.fast.fill(0);
    for (std::size_t s = 0; s < n; ++s) ++h.count[lengths[s]];
    if (h.count[0] == n) return 0;
    int left = 1;
    for (std::size_t len = 1; len <= kMaxBits; ++len) {
        left = 2 * left - h.count[len];
        if (left < 0) return -1;
    }
    std::array<std::uint16_t, kMaxBits + 2> offset{};
    for (std::size_t len = 1; len <= kMaxBits; ++len)
        offset[len + 1] = static_cast<std::uint16_t>(offset[len] + h.count[len]);
    for (std::size_t s = 0; s < n; ++s)
        if (lengths[s] != 0) h.symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
    std::uint32_t code = 0;
    std::size_t index = 0;
    for (std::uint32_t len = 1; len <= kFastBits; ++len) {
        for (std::uint32_t k = 0; k < h.count[len]; ++k, ++code, ++index) {
            std::uint32_t reversed = 0;  // codes are sent first bit first, the reader sees them mirrored
            for (std::uint32_t b = 0; b < len; ++b) reversed |= ((code >> b) & 1u) << (len - 1 - b);
            const auto entry = static_cast<std::uint16_t>(std::uint32_t{h.symbol[index]} << 4 | len);
            for (std::uint32_t at = reversed; at < h.fast.size(); at += 1u << len) h.fast[at] = entry;
        }
        code <<= 1;
    }
    return left;
}

int Decode(BitReader& in, const Huffman& h) {
    const int have = in.Peek(static_cast<int>(kFastBits));
    const std::uint32_t entry = h.fast[in.Buffer() & ((1u << kFastBits) - 1u)];
    if (entry != 0 && static_cast<int>(entry & 15u) <= have) {
        in.Drop(static_cast<int>(entry & 15u));
        return static_cast<int>(entry >> 4);
    }
    // A longer code, or the last bits of the data: one bit at a time.
    int code = 0, first = 0, index = 0;
    for (std::size_t len = 1; len <= kMaxBits; ++len) {
        code |= static_cast<int>(in.Bits(1));
        const int count = h.count[len];
        if (code - count < first) return h.symbol[static_cast<std::size_t>(index + (code - first))];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
    }
    Fail("invalid Huffman code");
}

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                             33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

const Huffman& FixedLiterals() {
    static const Huffman code = [] {
        std::array<std::uint8_t, 288> lengths{};
        for (std::size_t s = 0; s < lengths.size(); ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        Huffman h;
        Build(h, lengths.data(), 288);
        return h;
    }();
    return code;
}

const Huffman& FixedDistances() {
    static const Huffman code = [] {
        std::array<std::uint8_t, 30> lengths{};
        lengths.fill(5);
        Huffman h;
        Build(h, lengths.data(), 30);
        return h;
    }();
    return code;
}

class Inflater {
public:
    Inflater(std::span<const std::uint8_t> deflate, std::vector<std::uint8_t>& out, std::size_t limit)
        : in_(deflate), out_(out), limit_(limit) {}

    // Returns the reader, aligned to the byte after the last block.
    BitReader& Run() {
        bool last = false;
        while (!last) {
            last = in_.Bits(1) != 0;
            switch (in_.Bits(2)) {
            case 0: Stored(); break;
            case 1: Codes(FixedLiterals(), FixedDistances()); break;
            case 2: Dynamic(); break;
            default: Fail("invalid block type");
            }
        }
        in_.Align();
        return in_;
    }

private:
    void Room(std::size_t n) {
        if (n > limit_ - out_.size()) Fail("more image data than the image holds");
    }

    void Stored() {
        in_.Align();
        const auto header = in_.Take(4);
        const std::uint32_t length = header[0] | std::uint32_t{header[1]} << 8;
        const std::uint32_t check = header[2] | std::uint32_t{header[3]} << 8;
        Expect(length == (~check & 0xFFFFu), "stored block length does not match its complement");
        Room(length);
        const auto bytes = in_.Take(length);
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

    void Dynamic() {
        const std::size_t nlen = in_.Bits(5) + 257u, ndist = in_.Bits(5) + 1u, ncode = in_.Bits(4) + 4u;
        Expect(nlen <= 286 && ndist <= 30, "too many length or distance codes");
        static constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        std::array<std::uint8_t, 19> codeLengths{};
        for (std::size_t i = 0; i < ncode; ++i) codeLengths[kOrder[i]] = static_cast<std::uint8_t>(in_.Bits(3));
        Huffman lengthCode;
        Expect(Build(lengthCode, codeLengths.data(), 19) == 0, "invalid code length code");

        std::array<std::uint8_t, 286 + 30> lengths{};
        std::size_t index = 0;
        while (index < nlen + ndist) {
            const int symbol = Decode(in_, lengthCode);
            if (symbol < 16) {
                lengths[index++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            std::size_t times = 0;
            if (symbol == 16) {
                Expect(index > 0, "a repeat with no length before it");
                repeated = lengths[index - 1];
                times = 3 + in_.Bits(2);
            } else if (symbol == 17) {
                times = 3 + in_.Bits(3);
            } else {
                times = 11 + in_.Bits(7);
            }
            Expect(index + times <= nlen + ndist, "code lengths run past their count");
            for (; times > 0; --times) lengths[index++] = repeated;
        }
        Expect(lengths[256] != 0, "no end-of-block code");
        // An incomplete code is allowed only when it is one code of one bit.
        Huffman literals, distances;
        const int litLeft = Build(literals, lengths.data(), nlen);
        Expect(litLeft == 0 || (litLeft > 0 && nlen == literals.count[0] + literals.count[1]),
               "invalid literal/length code");
        const int distLeft = Build(distances, lengths.data() + nlen, ndist);
        Expect(distLeft == 0 || (distLeft > 0 && ndist == distances.count[0] + distances.count[1]),
               "invalid distance code");
        Codes(literals, distances);
    }

    void Codes(const Huffman& literals, const Huffman& distances) {
        for (;;) {
            int symbol = Decode(in_, literals);
            if (symbol < 256) {
                Room(1);
                out_.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return;
            symbol -= 257;
            Expect(symbol < 29, "invalid length code");
            const std::size_t length = kLengthBase[symbol] + in_.Bits(kLengthExtra[symbol]);
            const int d = Decode(in_, distances);
            Expect(d < 30, "invalid distance code");
            const std::size_t distance = kDistanceBase[d] + in_.Bits(kDistanceExtra[d]);
            Expect(distance <= out_.size(), "a distance reaches before the start of the data");
            Room(length);
            const std::size_t from = out_.size() - distance;
            for (std::size_t i = 0; i < length; ++i) {
                const std::uint8_t b = out_[from + i];  // may be a byte this copy has just written
                out_.push_back(b);
            }
        }
    }

    BitReader in_;
    std::vector<std::uint8_t>& out_;
    std::size_t limit_;
};

std::uint32_t Adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1, b = 0;
    std::size_t at = 0;
    while (at < data.size()) {
        const std::size_t end = std::min(data.size(), at + 5552);  // the most bytes before b can overflow
        for (; at < end; ++at) {
            a += data[at];
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
    }
    return b << 16 | a;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// ---- PNG ----

constexpr std::array<std::uint32_t, 256> kCrcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : data) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

struct Header {
    int width = 0, height = 0;
    int colorType = 0;
    std::size_t channels = 0;
};

Header ReadHeader(std::span<const std::uint8_t> body) {
    Expect(body.size() == 13, "IHDR must be 13 bytes");
    const std::uint32_t w = BigEndian32(&body[0]), h = BigEndian32(&body[4]);
    Expect(w >= 1 && h >= 1, "width and height must not be 0");
    Expect(w <= kMaxPictureSide && h <= kMaxPictureSide, "width or height is over the limit");
    Expect(body[8] == 8, "only 8-bit samples are supported");
    Expect(body[10] == 0 && body[11] == 0, "unknown compression or filter method");
    Expect(body[12] == 0, "interlaced images are not supported");
    Header header;
    header.width = static_cast<int>(w);
    header.height = static_cast<int>(h);
    header.colorType = body[9];
    switch (header.colorType) {
    case 0: header.channels = 1; break;  // grey
    case 2: header.channels = 3; break;  // RGB
    case 3: header.channels = 1; break;  // palette
    case 4: header.channels = 2; break;  // grey and alpha
    case 6: header.channels = 4; break;  // RGBA
    default: Fail("unknown colour type");
    }
    return header;
}

std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the row filters in place; each row keeps its filter byte in front.
void Unfilter(std::vector<std::uint8_t>& rows, const Header& header) {
    const std::size_t bpp = header.channels;
    const std::size_t stride = static_cast<std::size_t>(header.width) * bpp;
    for (std::size_t y = 0; y < static_cast<std::size_t>(header.height); ++y) {
        std::uint8_t* row = &rows[y * (stride + 1)];
        std::uint8_t* cur = row + 1;
        const std::uint8_t* up = y > 0 ? cur - (stride + 1) : nullptr;
        auto left = [&](std::size_t i) -> int { return i >= bpp ? cur[i - bpp] : 0; };
        auto above = [&](std::size_t i) -> int { return up ? up[i] : 0; };
        auto upLeft = [&](std::size_t i) -> int { return up && i >= bpp ? up[i - bpp] : 0; };
        switch (row[0]) {
        case 0: break;
        case 1:
            for (std::size_t i = bpp; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + cur[i - bpp]);
            break;
        case 2:
            if (up)
                for (std::size_t i = 0; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + up[i]);
            break;
        case 3:
            for (std::size_t i = 0; i < stride; ++i) cur[i] = static_cast<std::uint8_t>(cur[i] + ((left(i) + above(i)) >> 1));
            break;
        case 4:
            for (std::size_t i = 0; i < stride; ++i)
                cur[i] = static_cast<std::uint8_t>(cur[i] + Paeth(left(i), above(i), upLeft(i)));
            break;
        default: Fail("unknown row filter");
        }
    }
}

}  // namespace

std::vector<std::uint8_t> ZlibInflate(std::span<const std::uint8_t> stream, std::size_t size) {
    Expect(stream.size() >= 2, "compressed data is truncated");
    const std::uint32_t cmf = stream[0], flg = stream[1];
    Expect((cmf & 15u) == 8 && (cmf >> 4) <= 7, "compression must be deflate with a window of at most 32 KiB");
    Expect((cmf << 8 | flg) % 31u == 0, "zlib header check fails");
    Expect((flg & 0x20u) == 0, "a preset dictionary is not supported");
    std::vector<std::uint8_t> out;
    // Grows with what the data really holds rather than with what a header claims.
    out.reserve(std::min<std::size_t>(size, std::size_t{4} << 20));
    Inflater inflater(stream.subspan(2), out, size);
    BitReader& rest = inflater.Run();
    Expect(rest.Remaining() >= 4, "compressed data is truncated");
    Expect(rest.Remaining() == 4, "data follows the end of the compressed stream");
    const auto check = rest.Take(4);
    Expect(out.size() == size, "less image data than the image holds");
    Expect(BigEndian32(check.data()) == Adler32(out), "Adler-32 of the image data does not match");
    return out;
}

RgbaImage DecodePng(std::span<const std::uint8_t> data) {
    static constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    Expect(data.size() >= 8 && std::equal(kSignature, kSignature + 8, data.begin()), "not a PNG file");

    Header header;
    bool haveHeader = false, inData = false, dataEnded = false, haveTransparency = false;
    std::vector<std::uint8_t> compressed;
    std::array<std::uint8_t, 256 * 4> palette{};  // R, G, B, A
    std::size_t paletteSize = 0;
    int keyGrey = -1, keyR = -1, keyG = -1, keyB = -1;  // the colour tRNS makes transparent, if any
    std::size_t at = 8;
    for (;;) {
        Expect(data.size() - at >= 12, "file is truncated");
        const std::uint32_t length = BigEndian32(&data[at]);
        Expect(length <= 0x7FFFFFFFu, "chunk length is over the limit");
        Expect(length <= data.size() - at - 12, "file is truncated");
        const auto type = data.subspan(at + 4, 4);
        for (const std::uint8_t c : type)
            Expect((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'), "chunk type is not four letters");
        const std::string name(type.begin(), type.end());
        const auto body = data.subspan(at + 8, length);
        Expect(Crc32(data.subspan(at + 4, length + 4)) == BigEndian32(&data[at + 8 + length]),
               "chunk CRC does not match");
        at += 12 + std::size_t{length};

        if (!haveHeader) {
            Expect(name == "IHDR", "the first chunk must be IHDR");
            header = ReadHeader(body);
            haveHeader = true;
            continue;
        }
        if (name == "IDAT") {
            Expect(!dataEnded, "IDAT chunks must follow one another");
            compressed.insert(compressed.end(), body.begin(), body.end());
            inData = true;
            continue;
        }
        if (inData) dataEnded = true;
        if (name == "IEND") {
            Expect(length == 0, "IEND must be empty");
            Expect(at == data.size(), "data follows IEND");
            break;
        }
        if (name == "PLTE") {
            Expect(paletteSize == 0 && !inData, "PLTE must come once, before the image data");
            Expect(header.colorType != 0 && header.colorType != 4, "a grey image has no palette");
            Expect(length >= 3 && length <= 768 && length % 3 == 0, "PLTE must hold 1 to 256 colours");
            paletteSize = length / 3;
            for (std::size_t i = 0; i < paletteSize; ++i) {
                std::copy_n(&body[3 * i], 3, &palette[4 * i]);
                palette[4 * i + 3] = 255;
            }
            continue;
        }
        if (name == "tRNS") {
            Expect(!haveTransparency && !inData, "tRNS must come once, before the image data");
            haveTransparency = true;
            auto sample = [&](std::size_t i) { return static_cast<int>(body[2 * i] << 8 | body[2 * i + 1]); };
            switch (header.colorType) {
            case 3:
                Expect(paletteSize > 0 && length <= paletteSize, "tRNS must follow PLTE and fit it");
                for (std::size_t i = 0; i < length; ++i) palette[4 * i + 3] = body[i];
                break;
            case 0:
                Expect(length == 2, "tRNS of a grey image must be 2 bytes");
                keyGrey = sample(0);
                break;
            case 2:
                Expect(length == 6, "tRNS of an RGB image must be 6 bytes");
                keyR = sample(0), keyG = sample(1), keyB = sample(2);
                break;
            default: Fail("an image with an alpha channel has no tRNS");
            }
            continue;
        }
        Expect(name != "IHDR", "IHDR comes more than once");
        if ((type[0] & 0x20u) == 0) Fail("unknown critical chunk " + name);
        // Ancillary chunks (gamma, text, time...) change nothing we draw.
    }
    Expect(inData, "no image data");
    Expect(header.colorType != 3 || paletteSize > 0, "a palette image without PLTE");

    const auto w = static_cast<std::size_t>(header.width), h = static_cast<std::size_t>(header.height);
    const std::size_t stride = w * header.channels;
    std::vector<std::uint8_t> rows = ZlibInflate(compressed, h * (stride + 1));
    std::vector<std::uint8_t>().swap(compressed);
    Unfilter(rows, header);

    RgbaImage image;
    image.width = header.width;
    image.height = header.height;
    if (header.colorType == 6) {
        // Already RGBA: drop the filter bytes in place rather than hold a second copy.
        for (std::size_t y = 0; y < h; ++y) std::memmove(&rows[y * stride], &rows[y * (stride + 1) + 1], stride);
        rows.resize(h * stride);
        image.pixels = std::move(rows);
        return image;
    }
    image.pixels.resize(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* src = &rows[y * (stride + 1) + 1];
        std::uint8_t* dst = &image.pixels[y * w * 4];
        for (std::size_t x = 0; x < w; ++x, dst += 4) {
            switch (header.colorType) {
            case 0:
                dst[0] = dst[1] = dst[2] = src[x];
                dst[3] = src[x] == keyGrey ? 0 : 255;
                break;
            case 2: {
                const std::uint8_t* p = &src[3 * x];
                std::copy_n(p, 3, dst);
                dst[3] = p[0] == keyR && p[1] == keyG && p[2] == keyB ? 0 : 255;
                break;
            }
            case 3:
                Expect(src[x] < paletteSize, "a palette index is out of range");
                std::copy_n(&palette[4 * std::size_t{src[x]}], 4, dst);
                break;
            case 4:
                dst[0] = dst[1] = dst[2] = src[2 * x];
                dst[3] = src[2 * x + 1];
                break;
            }
        }
    }
    return image;
}

}  // namespace zerpo
