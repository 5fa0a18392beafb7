// The PNG decoder and its inflate: they read what libpng, zlib and rsvg-convert write exactly as
// libpng reads it, and refuse every damaged or unsupported file with EInvalidPicture.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/Assets.h"
#include "forms/Exceptions.h"
#include "forms/IconCodec.h"
#include "forms/PngCodec.h"

namespace zerpo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The path is relative to the source tree. A file that can't be opened records a failure without
// stopping the test, and the caller gets an empty vector.
Bytes ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(ZERPO_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    // The iterators can't convert to bytes, so the braces pick the range constructor and not a
    // list of two elements. Binary mode keeps the bytes 13 and 10 apart, which the PNG signature
    // holds as a pair.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ---- Files written by libpng ----

struct Written {
    // Also becomes the last part of the test's name, so it must be unique and hold just letters,
    // digits or underscores. EveryTruncationIsRefused looks up "RgbColourKey" by it.
    const char* name;
    int colorType;  // PNG_COLOR_TYPE_*
    int width, height;
    int filters;  // PNG_FILTER_*
    // Handed to zlib through libpng. Level 0 stores the data uncompressed, and Z_FIXED forbids
    // dynamic Huffman tables, so both decide which firstBlock a row can expect.
    int level, strategy;
    int firstBlock;       // the deflate block type the stream starts with: 0 stored, 1 fixed, 2 dynamic
    bool transparency;    // tRNS: palette alphas, or the grey / RGB colour key
    std::size_t idatSize;  // libpng's buffer, and so the largest IDAT chunk
};

// With every filter in the mask libpng picks one for each row, so a single image can mix them.
constexpr int kAll = PNG_ALL_FILTERS;
// A change of size, level or strategy can change the block type zlib picks, and firstBlock must
// then follow. RgbStoredLarge holds 250 rows of 901 bytes, 225250 in all, which needs at least
// four stored blocks because one holds at most 65535 bytes.
const Written kWritten[] = {
    {"RgbaStoredNoFilter", PNG_COLOR_TYPE_RGBA, 37, 23, PNG_FILTER_NONE, 0, Z_DEFAULT_STRATEGY, 0, false, 8192},
    {"RgbaFixedSub", PNG_COLOR_TYPE_RGBA, 37, 23, PNG_FILTER_SUB, 9, Z_FIXED, 1, false, 8192},
    {"RgbaDynamicUp", PNG_COLOR_TYPE_RGBA, 37, 23, PNG_FILTER_UP, 9, Z_DEFAULT_STRATEGY, 2, false, 8192},
    {"RgbaDynamicAverage", PNG_COLOR_TYPE_RGBA, 37, 23, PNG_FILTER_AVG, 9, Z_DEFAULT_STRATEGY, 2, false, 8192},
    {"RgbaDynamicPaeth", PNG_COLOR_TYPE_RGBA, 37, 23, PNG_FILTER_PAETH, 9, Z_DEFAULT_STRATEGY, 2, false, 8192},
    {"RgbaAdaptiveLargeTinyChunks", PNG_COLOR_TYPE_RGBA, 301, 203, kAll, 9, Z_DEFAULT_STRATEGY, 2, false, 97},
    {"RgbaOnePixel", PNG_COLOR_TYPE_RGBA, 1, 1, kAll, 6, Z_DEFAULT_STRATEGY, 1, false, 8192},
    {"RgbStoredLarge", PNG_COLOR_TYPE_RGB, 300, 250, kAll, 0, Z_DEFAULT_STRATEGY, 0, false, 8192},
    {"RgbHuffmanOnly", PNG_COLOR_TYPE_RGB, 64, 40, kAll, 9, Z_HUFFMAN_ONLY, 2, false, 8192},
    {"RgbRunLengths", PNG_COLOR_TYPE_RGB, 64, 40, kAll, 9, Z_RLE, 2, false, 8192},
    {"RgbColourKey", PNG_COLOR_TYPE_RGB, 33, 9, kAll, 6, Z_DEFAULT_STRATEGY, 1, true, 8192},
    {"Grey", PNG_COLOR_TYPE_GRAY, 45, 17, kAll, 9, Z_FIXED, 1, false, 8192},
    {"GreyColourKey", PNG_COLOR_TYPE_GRAY, 45, 17, kAll, 6, Z_DEFAULT_STRATEGY, 1, true, 8192},
    {"GreyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, 90, 40, kAll, 9, Z_DEFAULT_STRATEGY, 2, false, 8192},
    {"Palette", PNG_COLOR_TYPE_PALETTE, 51, 19, kAll, 9, Z_DEFAULT_STRATEGY, 2, false, 8192},
    {"PaletteWithAlphas", PNG_COLOR_TYPE_PALETTE, 51, 19, PNG_FILTER_PAETH, 0, Z_DEFAULT_STRATEGY, 0, true, 64},
};

// Equals the bytes per pixel, since the files written here use 8 bits per sample. Grey and palette
// images share the default of 1.
int Channels(int colorType) {
    switch (colorType) {
    case PNG_COLOR_TYPE_RGBA: return 4;
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    default: return 1;
    }
}

// Samples with smooth runs, edges and noise, so that every filter and both literals and matches
// have work to do. Palette indices stay below the 40 colours the palette has.
Bytes Samples(const Written& c) {
    const int n = Channels(c.colorType);
    Bytes s;
    std::uint32_t noise = 12345;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < n; ++k) {
                // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same on each run.
                // It advances for every sample, used or not.
                noise = noise * 1103515245u + 12345u;
                // A gradient that differs by channel: x = 7, y = 0, k = 1 gives 21 + 0 + 60 = 81.
                int v = (x * 3 + y * 5 + k * 60) & 0xFF;
                // Tiles of 7 x 5 pixels on every third diagonal become noise, the top left one
                // among them. The top byte is taken because the low bits of such a generator
                // repeat after short periods.
                if ((x / 7 + y / 5) % 3 == 0) v = static_cast<int>(noise >> 24);
                if (c.colorType == PNG_COLOR_TYPE_PALETTE) v %= 40;
                s.push_back(static_cast<std::uint8_t>(v));
            }
    return s;
}

// Encodes 8-bit samples laid out row by row without padding. The result is empty when libpng
// reports an error, which the caller has to check for.
Bytes WriteWithLibpng(const Written& c, const Bytes& samples) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // No error handler was given, so libpng's own one jumps back here on failure and setjmp then
    // returns non-zero. The jump target has to be set before the calls below that can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng failed to write " << c.name;
        return {};
    }
    // A plain C function pointer can't capture `out`, so its address travels as libpng's I/O
    // pointer and is fetched back for each piece of output.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(c.width), static_cast<png_uint_32>(c.height), 8, c.colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    // Palette entries are distinct colours, so a wrong index shows up as a wrong pixel. Entry 2 is
    // (12, 245, 74).
    if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 40; ++i)
            palette.push_back({static_cast<png_byte>(i * 6), static_cast<png_byte>(255 - i * 5),
                               static_cast<png_byte>(i * 37)});
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (c.transparency) {
            for (int i = 0; i < 30; ++i) alphas.push_back(static_cast<png_byte>(i * 8));  // the last 10 stay opaque
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    } else if (c.transparency) {
        // One struct serves both kinds of key: libpng writes the grey field for a grey image and
        // the three colours for RGB. In RGB, samples 3 to 5 are the pixel at x = 1, y = 0, so at
        // least that pixel turns transparent.
        png_color_16 key{};
        key.gray = samples[3];  // a value that occurs
        key.red = samples[3], key.green = samples[4], key.blue = samples[5];
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    // Filters, level, strategy and buffer size have to be in place before the rows are written, as
    // they govern how those rows are encoded.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, c.filters);
    png_set_compression_level(png, c.level);
    png_set_compression_strategy(png, c.strategy);
    png_set_compression_buffer_size(png, c.idatSize);
    png_write_info(png, info);
    // A 37 pixel wide RGBA image has 37 * 4 = 148 bytes per row, so row 2 starts at sample 296.
    const std::size_t stride = static_cast<std::size_t>(c.width * Channels(c.colorType));
    for (int y = 0; y < c.height; ++y)
        png_write_row(png, const_cast<png_bytep>(&samples[static_cast<std::size_t>(y) * stride]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// libpng's own reading, as RGBA.
RgbaImage ReadWithLibpng(const Bytes& file) {
    // libpng's simplified reader wants the struct zeroed and the version filled in before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbaImage out;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        ADD_FAILURE() << "libpng cannot read: " << image.message;
        return out;
    }
    // The first call filled in the size and the file's own format. Overwriting the format asks for
    // a conversion to 8-bit RGBA, and it must come before PNG_IMAGE_SIZE, which computes the
    // buffer size from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, the layout ExpectSamePixels assumes when
    // it turns an index into a position.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        ADD_FAILURE() << "libpng cannot read: " << image.message;
        png_image_free(&image);
    }
    return out;
}

// Bytes 0, 0, 1, 2 give 258. Widening before the shift keeps a first byte of 128 or more out of
// the sign bit of an int, and at() throws if fewer than four bytes are left.
std::uint32_t BigEndian32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 | std::uint32_t{b.at(at + 2)} << 8 |
           b.at(at + 3);
}

// The chunk types of a file in order, and where the first IDAT's data begins.
std::vector<std::string> ChunkTypes(const Bytes& file, std::size_t* firstData = nullptr) {
    std::vector<std::string> types;
    // Starts behind the 8-byte signature. A chunk takes 4 bytes of length, 4 of type, its data and
    // 4 of CRC, so the 13-byte IHDR at 8 leads to the next chunk at 8 + 12 + 13 = 33. CRCs are not
    // checked here.
    for (std::size_t at = 8; at + 12 <= file.size(); at += 12 + BigEndian32(file, at)) {
        types.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
        // Zero stands for "not found yet", so the caller must pass in a zero, and later IDAT
        // chunks leave the first position alone.
        if (firstData && types.back() == "IDAT" && *firstData == 0) *firstData = at + 8;
    }
    return types;
}

// The size checks come first so that the loop can't index past either buffer. A failed ASSERT
// leaves just this function, so the caller goes on, but a wrong picture yields one message and not
// thousands. With a width of 37, index 150 is reported as pixel 0,1 channel 2.
void ExpectSamePixels(const RgbaImage& ours, const RgbaImage& theirs) {
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    ASSERT_EQ(ours.pixels.size(), theirs.pixels.size());
    for (std::size_t i = 0; i < ours.pixels.size(); ++i)
        ASSERT_EQ(int{ours.pixels[i]}, int{theirs.pixels[i]})
            << "pixel " << i / 4 % static_cast<std::size_t>(ours.width) << ","
            << i / 4 / static_cast<std::size_t>(ours.width) << " channel " << i % 4;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Written.
// Without it, failures would show the parameter as raw bytes.
void PrintTo(const Written& c, std::ostream* os) { *os << c.name; }

// Carries one row of kWritten into the test; it needs no set-up of its own.
class WrittenPngTest : public testing::TestWithParam<Written> {};

// libpng serves as both writer and reference reader, so the expected pixels include its handling
// of colour keys and palette alphas and need no second computation here.
TEST_P(WrittenPngTest, DecodesAsLibpngReadsIt) {
    const Written& c = GetParam();
    const Bytes file = WriteWithLibpng(c, Samples(c));
    ASSERT_FALSE(file.empty());
    // The file really is of the kind the case is about.
    std::size_t data = 0;
    // Also sets `data` to where the first IDAT's contents start; it stays 0 if there is none.
    const std::vector<std::string> types = ChunkTypes(file, &data);
    ASSERT_GT(data, 0u);
    // Two bytes of zlib header precede the deflate data. In its first byte bit 0 is the last-block
    // flag and bits 1 and 2 the type: 0x05 shifted right by one is 2, a dynamic block.
    EXPECT_EQ((file[data + 2] >> 1) & 3, c.firstBlock) << "first deflate block type";
    // Offset 25 is 8 of signature, 8 of length and type, 4 of width, 4 of height and 1 of bit
    // depth.
    EXPECT_EQ(file[25], c.colorType);
    // Applies to the rows with buffers of 97 and 64 bytes. PaletteWithAlphas stores 19 rows of 52
    // bytes, 988 in all, so pieces of at most 64 bytes make at least 16 chunks.
    if (c.idatSize < 100) {
        EXPECT_GT(std::count(types.begin(), types.end(), "IDAT"), 10);
    }
    ExpectSamePixels(DecodePng(file), ReadWithLibpng(file));
}

// The generator names each case after its row, as in
// Kinds/WrittenPngTest.DecodesAsLibpngReadsIt/Grey, so that a filter can select it.
INSTANTIATE_TEST_SUITE_P(Kinds, WrittenPngTest, testing::ValuesIn(kWritten),
                         [](const testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

// The expected 79 x 49 agrees with MotionTest, where ImgFish4 waits at left -79 and its top stays
// below 768 - 49.
TEST(PngCodecTest, ReadsWhatRsvgWrites) {
    const Bytes file = ReadSourceFile("tests/unit/rsvg-ImgFish4.png");
    const RgbaImage image = DecodePng(file);
    EXPECT_EQ(image.width, 79);
    EXPECT_EQ(image.height, 49);
    ExpectSamePixels(image, ReadWithLibpng(file));
}

// The stored 2x and 3x pictures: as libpng reads them, exactly 2 and 3 times the 1x size, and built
// in unchanged.
TEST(PngCodecTest, StoredLargerPicturesDecodeAtTheirSizes) {
    for (const char* name : {"ImgFish1", "ImgFish2", "ImgFish3", "ImgFish4", "ImgFish5", "ImgCloud1", "ImgCloud2",
                              "ImgCloud3", "ImgCloud4", "ImgCloud5"}) {
        // The icon supplies the 1x size that the larger pictures are measured against: one 154
        // wide calls for 308 and 462.
        const Picture icon = DecodeIcon(AssetBytes(name));
        for (int k : {2, 3}) {
            // The same name, such as ImgFish1@2x, finds both the file under assets and the
            // built-in copy.
            const std::string set = std::string(name) + "@" + std::to_string(k) + "x";
            // The messages of ExpectSamePixels don't say which picture they concern; the trace
            // adds that.
            SCOPED_TRACE(set);
            const Bytes file = ReadSourceFile("assets/" + set + ".png");
            const auto built = AssetBytes(set);
            // Given both ends, std::equal also compares the lengths, so a cut-off copy fails
            // without being read past its end. After this check `built` and `file` can stand in
            // for each other below.
            ASSERT_TRUE(std::equal(file.begin(), file.end(), built.begin(), built.end()));
            // Exactly three chunks: a picture saved again with metadata, or with its image data
            // split in two, fails here even if its pixels are right.
            EXPECT_EQ(ChunkTypes(file), (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
            EXPECT_EQ(file[25], PNG_COLOR_TYPE_RGBA);
            const RgbaImage image = DecodePng(built);
            EXPECT_EQ(image.width, icon.width * k);
            EXPECT_EQ(image.height, icon.height * k);
            ExpectSamePixels(image, ReadWithLibpng(file));
        }
    }
}

// ---- Hand-made files ----

Bytes Chunk(const std::string& type, const Bytes& body) {
    // The first four bytes are room for the length, filled in big-endian order: a body of 13 bytes
    // gives 0, 0, 0, 13.
    Bytes c(4);
    for (int i = 0; i < 4; ++i) c[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(body.size() >> (24 - 8 * i));
    c.insert(c.end(), type.begin(), type.end());
    c.insert(c.end(), body.begin(), body.end());
    // The CRC covers type and body but not the length, hence the offset of 4. It is computed over
    // whatever body was passed, so a chunk with bad contents still has a correct CRC.
    const auto crc = static_cast<std::uint32_t>(crc32(0, c.data() + 4, static_cast<uInt>(c.size() - 4)));
    for (int i = 0; i < 4; ++i) c.push_back(static_cast<std::uint8_t>(crc >> (24 - 8 * i)));
    return c;
}

// The defaults describe a supported file: RGBA, 8 bits, not interlaced. The parameters are ordered
// by how often tests change them, not as in the file: Header(3, 2, 6, 8, 1) sets interlacing,
// which is the last byte of the body.
Bytes Header(std::uint32_t w, std::uint32_t h, int colorType = 6, int depth = 8, int interlace = 0, int compression = 0,
             int filter = 0) {
    Bytes b;
    for (std::uint32_t v : {w, h})
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (24 - 8 * i)));
    for (int v : {depth, colorType, compression, filter, interlace}) b.push_back(static_cast<std::uint8_t>(v));
    return Chunk("IHDR", b);
}

// On entry `size` is the room in `out`, and compress2 overwrites it with the length really used,
// so the vector has to be cut afterwards. Empty input still yields a complete stream.
Bytes Compress(const Bytes& raw, int level = 9) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level), Z_OK);
    out.resize(size);
    return out;
}

// Rows of `bytesPerRow` sample bytes, each behind filter byte `filter`.
Bytes Rows(int rows, int bytesPerRow, int filter = 0, std::uint8_t value = 7) {
    // Rows(2, 12) gives 26 bytes: twice a filter byte 0 and twelve sevens, which is two rows of
    // three RGBA pixels.
    Bytes raw;
    for (int y = 0; y < rows; ++y) {
        raw.push_back(static_cast<std::uint8_t>(filter));
        raw.insert(raw.end(), static_cast<std::size_t>(bytesPerRow), value);
    }
    return raw;
}

// Joins the chunks as given, with no check of order or completeness, so that faulty files can be
// put together too.
Bytes Png(std::initializer_list<Bytes> chunks) {
    Bytes file = {137, 80, 78, 71, 13, 10, 26, 10};
    for (const Bytes& c : chunks) file.insert(file.end(), c.begin(), c.end());
    return file;
}

// A valid 3 x 2 RGBA file.
const Bytes kIdat = Chunk("IDAT", Compress(Rows(2, 12)));
// With no body the chunk is 12 bytes long, so in GoodFile the byte at size - 13 is the last one of
// the IDAT's CRC. DamagedFiles relies on that.
const Bytes kIend = Chunk("IEND", {});
Bytes GoodFile() { return Png({Header(3, 2), kIdat, kIend}); }

TEST(PngCodecTest, SkipsAncillaryChunksAndJoinsSplitImageData) {
    const Bytes z = Compress(Rows(2, 6, 1, 9));  // grey + alpha, each byte 9 behind the sub filter
    Bytes file = Png({Header(3, 2, 4), Chunk("gAMA", {0, 0, 177, 143}), Chunk("tEXt", {'a', 0, 'b'}),
                      Chunk("zzZz", {1, 2, 3})});
    // One byte per chunk puts a boundary between any two bytes of the stream, even inside the zlib
    // header, the deflate codes and the Adler-32.
    for (std::uint8_t b : z) {
        const Bytes one = Chunk("IDAT", {b});
        file.insert(file.end(), one.begin(), one.end());
    }
    // Png puts a signature in front, which the + 8 drops again, as the file already has its own.
    const Bytes tail = Png({Chunk("tIME", {7, 232, 1, 1, 0, 0, 0}), kIend});
    file.insert(file.end(), tail.begin() + 8, tail.end());
    // A pixel has two bytes here, so the sub filter adds the byte two places back: grey runs 9,
    // 18, 27 and so does alpha. Each row starts afresh at 9, and the grey value fills red, green
    // and blue.
    const RgbaImage image = DecodePng(file);
    ASSERT_EQ(image.width, 3);
    // Each channel adds the same channel of the pixel to its left.
    EXPECT_EQ(image.pixels, (Bytes{9, 9, 9, 9, 18, 18, 18, 18, 27, 27, 27, 27, 9, 9, 9, 9, 18, 18, 18, 18, 27, 27, 27, 27}));
}

// Works on its own copy, so the caller's file stays intact for the next case. The chunk CRC is not
// recomputed.
Bytes WithByte(Bytes b, std::size_t at, std::uint8_t v) {
    b.at(at) = v;
    return b;
}

// A file that must be refused, with the label that is printed if it is not.
struct Damaged {
    const char* what;
    Bytes file;
};

// Chunk computes its CRC after the contents are changed, so cases built through it get past the
// CRC to the check they name. Those that edit finished bytes, with WithByte for example, leave the
// old CRC in place.
std::vector<Damaged> DamagedFiles() {
    const Bytes good = GoodFile();
    // Two colours, so indices 0 and 1 are valid. The pixel rows in `indices` use index 1, which
    // fits this palette but lies outside one with a single colour.
    const Bytes plte = Chunk("PLTE", {1, 2, 3, 4, 5, 6});
    const Bytes indices = Chunk("IDAT", Compress(Rows(2, 3, 0, 1)));
    // 25 bytes where 3 x 2 RGBA needs 26. The stream and its Adler-32 are built from the short
    // data, so just the amount is wrong.
    Bytes shortRows = Rows(2, 12);
    shortRows.pop_back();
    Bytes longChunk = good;
    // The IDAT starts at 33, behind 8 bytes of signature and 25 of IHDR, and + 3 is the low byte
    // of its length. That now claims 240 bytes, more than the rest of the file has.
    longChunk[33 + 3] = 0xF0;  // the IDAT length
    Bytes badAdler = Compress(Rows(2, 12));
    // The stream ends with the Adler-32, so flipping its last bit leaves the decoded rows right
    // and the checksum wrong.
    badAdler.back() ^= 1;
    Bytes dictionary = Compress(Rows(2, 12));
    dictionary[1] = 0xBB;  // the preset dictionary flag set; 0x78BB = 31 * 997 keeps the check right
    return {
        {"not a PNG signature", WithByte(good, 1, 'Q')},
        {"empty file", {}},
        {"IHDR not first", Png({kIdat, Header(3, 2), kIend})},
        {"IHDR too short", Png({Chunk("IHDR", Bytes(12, 1)), kIdat, kIend})},
        {"zero width", Png({Header(0, 2), kIdat, kIend})},
        {"zero height", Png({Header(3, 0), kIdat, kIend})},
        {"width over the limit", Png({Header(8193, 2), kIdat, kIend})},
        {"height over the limit", Png({Header(3, 8193), kIdat, kIend})},
        {"width with the top bit set", Png({Header(0x80000003u, 2), kIdat, kIend})},
        {"16-bit samples", Png({Header(3, 2, 6, 16), kIdat, kIend})},
        {"4-bit palette", Png({Header(3, 2, 3, 4), plte, kIdat, kIend})},
        {"interlaced", Png({Header(3, 2, 6, 8, 1), kIdat, kIend})},
        {"colour type 1", Png({Header(3, 2, 1), kIdat, kIend})},
        {"colour type 5", Png({Header(3, 2, 5), kIdat, kIend})},
        {"compression method 1", Png({Header(3, 2, 6, 8, 0, 1), kIdat, kIend})},
        {"filter method 1", Png({Header(3, 2, 6, 8, 0, 0, 1), kIdat, kIend})},
        {"second IHDR", Png({Header(3, 2), Header(3, 2), kIdat, kIend})},
        {"IDAT CRC", WithByte(good, good.size() - 13, static_cast<std::uint8_t>(good[good.size() - 13] ^ 0x10))},
        {"IHDR CRC", WithByte(good, 29, static_cast<std::uint8_t>(good[29] ^ 1))},
        {"ancillary chunk CRC",
         [&] {
             // Flips a bit of the CRC of a chunk that would otherwise be skipped: being ancillary
             // does not excuse a chunk from the check.
             Bytes text = Chunk("tEXt", {'a', 0, 'b'});
             text.back() ^= 1;
             return Png({Header(3, 2), text, kIdat, kIend});
         }()},
        {"chunk length past the end", longChunk},
        {"unknown critical chunk", Png({Header(3, 2), Chunk("ZRPO", {}), kIdat, kIend})},
        {"chunk type not letters", Png({Header(3, 2), Chunk("tE1t", {}), kIdat, kIend})},
        {"IDAT run broken by another chunk",
         [&] {
             // The two pieces would join to a valid stream, and a tEXt chunk is accepted
             // elsewhere; its place between two IDAT chunks is what must be refused.
             const Bytes z = Compress(Rows(2, 12));
             const Bytes a(z.begin(), z.begin() + 5), b(z.begin() + 5, z.end());
             return Png({Header(3, 2), Chunk("IDAT", a), Chunk("tEXt", {'a', 0}), Chunk("IDAT", b), kIend});
         }()},
        {"no IDAT", Png({Header(3, 2), kIend})},
        {"no IEND", Png({Header(3, 2), kIdat})},
        {"IEND not empty", Png({Header(3, 2), kIdat, Chunk("IEND", {0})})},
        {"data after IEND", [&] { Bytes b = good; b.push_back(0); return b; }()},
        {"a row too few", Png({Header(3, 3), kIdat, kIend})},
        {"a row too many", Png({Header(3, 1), kIdat, kIend})},
        {"a byte too few", Png({Header(3, 2), Chunk("IDAT", Compress(shortRows)), kIend})},
        {"row filter 5", Png({Header(3, 2), Chunk("IDAT", Compress(Rows(2, 12, 5))), kIend})},
        {"Adler-32", Png({Header(3, 2), Chunk("IDAT", badAdler), kIend})},
        {"preset dictionary", Png({Header(3, 2), Chunk("IDAT", dictionary), kIend})},
        {"palette image without PLTE", Png({Header(3, 2, 3), indices, kIend})},
        {"palette index out of range", Png({Header(3, 2, 3), Chunk("PLTE", {1, 2, 3}), indices, kIend})},
        {"PLTE in a grey image", Png({Header(3, 2, 0), plte, Chunk("IDAT", Compress(Rows(2, 3))), kIend})},
        {"PLTE after IDAT", Png({Header(3, 2, 3), indices, plte, kIend})},
        {"PLTE twice", Png({Header(3, 2, 3), plte, plte, indices, kIend})},
        {"PLTE length not a multiple of 3", Png({Header(3, 2, 3), Chunk("PLTE", {1, 2, 3, 4}), indices, kIend})},
        {"PLTE of 257 colours", Png({Header(3, 2, 3), Chunk("PLTE", Bytes(771, 1)), indices, kIend})},
        {"tRNS in an RGBA image", Png({Header(3, 2), Chunk("tRNS", {0, 0, 0, 0, 0, 0}), kIdat, kIend})},
        {"tRNS longer than the palette", Png({Header(3, 2, 3), plte, Chunk("tRNS", {1, 2, 3}), indices, kIend})},
        {"tRNS before PLTE", Png({Header(3, 2, 3), Chunk("tRNS", {1}), plte, indices, kIend})},
        {"tRNS of a grey image too long", Png({Header(3, 2, 0), Chunk("tRNS", {0, 1, 2}), Chunk("IDAT", Compress(Rows(2, 3))), kIend})},
    };
}

TEST(PngCodecTest, DamagedAndUnsupportedFilesAreRefused) {
    // Without this check a decoder that refused everything would pass the loop below.
    ASSERT_NO_THROW(DecodePng(GoodFile()));
    for (const Damaged& d : DamagedFiles()) EXPECT_THROW(DecodePng(d.file), EInvalidPicture) << d.what;
}

TEST(PngCodecTest, EveryTruncationIsRefused) {
    // The result is used without a test for the end, so a row with this name has to stay in
    // kWritten.
    const Written& c = *std::find_if(std::begin(kWritten), std::end(kWritten),
                                     [](const Written& w) { return std::string(w.name) == "RgbColourKey"; });
    const Bytes whole = WriteWithLibpng(c, Samples(c));  // signature, IHDR, tRNS, IDAT, IEND
    ASSERT_NO_THROW(DecodePng(whole));
    // Runs from the empty file up to one byte short of the whole, so cuts fall inside every chunk
    // and also exactly between chunks, where the last one read is still complete.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(DecodePng(cut), EInvalidPicture) << "first " << n << " of " << whole.size() << " bytes";
    }
}

// ---- Inflate on its own ----

TEST(ZlibInflateTest, UndoesZlibAtEveryLevel) {
    // Text-like runs, noise, and repeats from far back (up to the 32 KiB window).
    Bytes data;
    std::uint32_t noise = 1;
    for (int i = 0; i < 70000; ++i) {
        noise = noise * 1664525u + 1013904223u;
        // Blocks of 9000 bytes: 3000 of text, then 6000 of noise. The text has 12 characters, so i
        // % 12 stays clear of the terminating zero.
        data.push_back(i % 9000 < 3000 ? static_cast<std::uint8_t>("flying fish "[i % 12]) : static_cast<std::uint8_t>(noise >> 24));
    }
    // Reads indices 30000 to 69999, all written by the first loop, and brings the data to 110000
    // bytes. That is more than one stored block can hold at level 0.
    for (int i = 0; i < 40000; ++i) data.push_back(data[static_cast<std::size_t>(i) + 30000]);
    // The second argument is the exact size expected of the output; DamagedStreamsAreRefused shows
    // that one more or one fewer is an error.
    for (int level : {0, 1, 6, 9}) EXPECT_EQ(ZlibInflate(Compress(data, level), data.size()), data) << "level " << level;
    EXPECT_EQ(ZlibInflate(Compress({}), 0), Bytes{});
}

// Writes deflate bits: values least significant bit first, Huffman codes most significant first.
class BitWriter {
public:
    // Bits(2, 16) writes 0, 1 and then fourteen zeros. Returning the writer lets calls be chained
    // in stream order.
    BitWriter& Bits(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) Bit((value >> i) & 1u);
        return *this;
    }
    // Code(30, 5) writes 1, 1, 1, 1, 0, the reverse of what Bits would do with the same arguments.
    BitWriter& Code(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
        return *this;
    }
    // A zlib stream around the bits, with the Adler-32 of `content`.
    Bytes Zlib(const Bytes& content) const {
        // The header 0x789C is 31 * 996, as the header check demands. Unused bits of the last byte
        // are zero. The checksum comes from `content` and not from the bits, so for a valid stream
        // the caller must pass exactly what the bits decode to.
        Bytes out = {0x78, 0x9C};
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        const auto adler = static_cast<std::uint32_t>(adler32(1, content.data(), static_cast<uInt>(content.size())));
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(adler >> (24 - 8 * i)));
        return out;
    }

private:
    // Fills each byte from bit 0 upwards and starts a new one when the count reaches a multiple of
    // 8. The bits 1, 1, 0 of a last fixed block give 0x03.
    void Bit(std::uint32_t b) {
        if (used_ % 8 == 0) bytes_.push_back(0);
        bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | b << (used_ % 8));
        ++used_;
    }
    Bytes bytes_;
    // Counts bits over the whole stream, so bytes_ has used_ / 8 bytes, rounded up.
    int used_ = 0;
};

// Fixed-code pieces: a literal below 144, the length codes 257.. and the 5-bit distance codes.
BitWriter& Literal(BitWriter& w, std::uint8_t c) { return w.Code(0x30u + c, 8); }
// Symbols 256 to 279 have 7-bit codes from 0 and 280 to 287 have 8-bit codes from 0xC0, so 258 is
// 2 in 7 bits and 286 is 0xC6 in 8. No extra bits are written; a symbol that needs them has to be
// followed by Bits.
BitWriter& LengthCode(BitWriter& w, int symbol) {
    return symbol < 280 ? w.Code(static_cast<std::uint32_t>(symbol - 256), 7)
                        : w.Code(0xC0u + static_cast<std::uint32_t>(symbol - 280), 8);
}

TEST(ZlibInflateTest, HandMadeStoredAndFixedBlocks) {
    BitWriter stored;
    // Three header bits and five of padding reach the byte boundary a stored block needs. Length 2
    // is followed by its complement 0xFFFD, and the block ends on a boundary, so the next header
    // starts a new byte.
    stored.Bits(0, 1).Bits(0, 2).Bits(0, 5).Bits(2, 16).Bits(0xFFFD, 16).Bits('h', 8).Bits('i', 8);  // not last
    stored.Bits(1, 1).Bits(1, 2);  // last, fixed: a match that overlaps itself
    Literal(stored, '!');
    // The match reaches one byte back but copies four, so each copied '!' is the source of the
    // next. Three bytes plus four make the expected seven.
    LengthCode(stored, 258).Code(0, 5);  // length 4, distance 1
    LengthCode(stored, 256);
    const Bytes text = {'h', 'i', '!', '!', '!', '!', '!'};
    EXPECT_EQ(ZlibInflate(stored.Zlib(text), text.size()), text);
}

// Canonical deflate codes for code lengths.
std::vector<std::uint32_t> Canonical(const std::vector<int>& lengths) {
    // Length 0 means the symbol is unused. It is not counted, because count[0] would shift every
    // code in the loop below.
    std::array<std::uint32_t, 16> count{}, next{};
    for (int l : lengths)
        if (l) ++count[static_cast<std::size_t>(l)];
    std::uint32_t code = 0;
    // First code of each length. Lengths {2, 1, 2} give next[1] = 0 and next[2] = (0 + 1) << 1 =
    // 2, so the codes are 10, 0 and 11 in binary.
    for (std::size_t len = 1; len < 16; ++len) next[len] = code = (code + count[len - 1]) << 1;
    std::vector<std::uint32_t> codes;
    // Symbols of equal length get consecutive codes in symbol order. Over-subscribed sets are not
    // refused: three lengths of 1 give 0, 1 and 2, and the damaged cases need such sets to get
    // through.
    for (int l : lengths) codes.push_back(l ? next[static_cast<std::size_t>(l)]++ : 0);
    return codes;
}

// A dynamic block header: `hlit` and `hdist` as stored (counts minus 257 and 1), the code length
// code's lengths for symbols 0..18, then the given code length symbols with their extra bits.
Bytes DynamicBlock(std::uint32_t hlit, std::uint32_t hdist, const std::vector<int>& codeLengthLengths,
                   const std::vector<std::pair<int, std::uint32_t>>& symbols) {
    // The order in which deflate sends the code length code's lengths. Seldom used lengths come
    // last, so that they can be left off.
    static constexpr int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // Drops zeros from the end but keeps at least four, the fewest the header can express. With
    // lengths for symbols 1 and 18, just symbol 15 is dropped and 18 remain, stored as 14.
    int hclen = 19;
    while (hclen > 4 && codeLengthLengths[static_cast<std::size_t>(kOrder[hclen - 1])] == 0) --hclen;
    BitWriter w;
    // Last block, type 2. The counts go in unchecked, so hlit = 30 announces 287 literal/length
    // codes, one more than allowed.
    w.Bits(1, 1).Bits(2, 2).Bits(hlit, 5).Bits(hdist, 5).Bits(static_cast<std::uint32_t>(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) w.Bits(static_cast<std::uint32_t>(codeLengthLengths[static_cast<std::size_t>(kOrder[i])]), 3);
    const std::vector<std::uint32_t> codes = Canonical(codeLengthLengths);
    for (const auto& [symbol, extra] : symbols) {
        const auto s = static_cast<std::size_t>(symbol);
        w.Code(codes[s], codeLengthLengths[s]);
        // Repeat counts: 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and
        // 18 writes 11 to 138. So {18, 127} stands for 138 zeros.
        if (symbol == 16) w.Bits(extra, 2);
        if (symbol == 17) w.Bits(extra, 3);
        if (symbol == 18) w.Bits(extra, 7);
    }
    // The block stops after its code lengths, with no compressed data, and the checksum is that of
    // empty content.
    return w.Zlib({});
}

std::vector<int> CodeLengthLengths(std::initializer_list<std::pair<int, int>> set) {
    // Symbols that are not listed keep length 0, which means unused.
    std::vector<int> l(19, 0);
    for (const auto& [symbol, length] : set) l[static_cast<std::size_t>(symbol)] = length;
    return l;
}

// A zlib stream with its first two bytes replaced, the header check made right again.
Bytes WithHeader(Bytes stream, std::uint8_t cmf, std::uint8_t flags) {
    stream[0] = cmf;
    // Adds what makes the 16-bit header divisible by 31. 0x78E0 leaves 6, so 25 is added and the
    // flags become 0xF9. The low five bits of `flags` must be zero on entry, or the sum could
    // carry into the dictionary bit.
    stream[1] = static_cast<std::uint8_t>(flags + (31 - (cmf * 256u + flags) % 31) % 31);
    return stream;
}

TEST(ZlibInflateTest, DamagedStreamsAreRefused) {
    const Bytes content = {'f', 'i', 's', 'h', 'f', 'i', 's', 'h'};
    const Bytes good = Compress(content);
    // Shows that the undamaged stream is accepted, so the refusals below come from the changes
    // made to it.
    ASSERT_EQ(ZlibInflate(good, content.size()), content);
    // Wraps the body in a last block with fixed codes. The body writes its own end-of-block symbol
    // 256, which the case about a missing one leaves out. Distance code 1 means distance 2, one
    // too far when a single literal precedes it.
    auto fixed = [](auto&& body) {
        BitWriter w;
        w.Bits(1, 1).Bits(1, 2);
        body(w);
        return w.Zlib({});
    };
    const auto ones = CodeLengthLengths({{1, 1}, {18, 1}});  // lengths 1 and runs of zeros
    // `size` is the output length asked of ZlibInflate. With both stored counts 0 a dynamic block
    // has 257 + 1 = 258 code lengths. "no end-of-block code" writes 2 + 138 + 117 = 257 of them
    // before the distance code, so symbol 256 gets length 0. The over-subscribed case writes one
    // zero fewer, which gives symbol 256 a third 1-bit code where two are the limit.
    const struct {
        const char* what;
        Bytes stream;
        std::size_t size;
    } cases[] = {
        {"one byte more expected", good, content.size() + 1},
        {"one byte fewer expected", good, content.size() - 1},
        {"Adler-32", [&] { Bytes b = good; b.back() ^= 0x40; return b; }(), content.size()},
        {"a byte after the Adler-32", [&] { Bytes b = good; b.push_back(0); return b; }(), content.size()},
        {"method 7", WithHeader(good, 0x77, 0xC0), content.size()},
        {"window of 64 KiB", WithHeader(good, 0x88, 0xC0), content.size()},
        {"preset dictionary", WithHeader(good, 0x78, 0xE0), content.size()},
        {"header check", [&] { Bytes b = good; b[1] ^= 1; return b; }(), content.size()},
        {"block type 3", [] { BitWriter w; w.Bits(1, 1).Bits(3, 2); return w.Zlib({}); }(), 0},
        {"stored length complement", [] { BitWriter w; w.Bits(1, 1).Bits(0, 2).Bits(0, 5).Bits(1, 16).Bits(0xFFFF, 16).Bits(0, 8); return w.Zlib({0}); }(), 1},
        {"stored block past the end", [] { BitWriter w; w.Bits(1, 1).Bits(0, 2).Bits(0, 5).Bits(9, 16).Bits(0xFFF6, 16); return w.Zlib({}); }(), 9},
        {"distance before the start", fixed([](BitWriter& w) { LengthCode(w, 257).Code(0, 5); LengthCode(w, 256); }), 3},
        {"distance one too far", fixed([](BitWriter& w) { Literal(w, 'a'); LengthCode(w, 257).Code(1, 5); LengthCode(w, 256); }), 4},
        {"length symbol 286", fixed([](BitWriter& w) { Literal(w, 'a'); LengthCode(w, 286); }), 4},
        {"distance symbol 30", fixed([](BitWriter& w) { Literal(w, 'a'); LengthCode(w, 257).Code(30, 5); LengthCode(w, 256); }), 4},
        {"no end of block", fixed([](BitWriter& w) { Literal(w, 'a'); }), 1},
        {"more literal/length codes than 286", DynamicBlock(30, 0, ones, {}), 0},
        {"more distance codes than 30", DynamicBlock(0, 30, ones, {}), 0},
        {"incomplete code length code", DynamicBlock(0, 0, CodeLengthLengths({{18, 1}}), {{18, 127}}), 0},
        {"over-subscribed code length code", DynamicBlock(0, 0, CodeLengthLengths({{1, 1}, {18, 1}, {0, 1}}), {{18, 127}}), 0},
        {"repeat with nothing before it", DynamicBlock(0, 0, CodeLengthLengths({{0, 1}, {16, 1}}), {{16, 0}}), 0},
        {"code lengths past their count", DynamicBlock(0, 0, CodeLengthLengths({{0, 1}, {18, 1}}), {{18, 127}, {18, 127}}), 0},
        {"no end-of-block code", DynamicBlock(0, 0, ones, {{1, 0}, {1, 0}, {18, 127}, {18, 106}, {1, 0}}), 0},
        {"over-subscribed literal/length code", DynamicBlock(0, 0, ones, {{1, 0}, {1, 0}, {18, 127}, {18, 105}, {1, 0}, {1, 0}}), 0},
    };
    for (const auto& c : cases) EXPECT_THROW(ZlibInflate(c.stream, c.size), EInvalidPicture) << c.what;
    // Cuts fall in the header, the deflate data and the Adler-32; with all content bytes decoded,
    // a missing checksum byte must still be an error.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(ZlibInflate(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), content.size()),
                     EInvalidPicture)
            << "first " << n << " bytes";
}

}  // namespace
}  // namespace zerpo
