// Icon file reading and writing for the stored picture form.
#include "IconCodec.h"

#include <string>

#include "Exceptions.h"

namespace zerpo {
namespace {

// Converts between icon file bytes and Picture values, accepting and producing one strict 24-bit
// layout. Reading walks the directory in step with the image data: each entry's image must begin
// where the previous one ended, and the file must end with the last. Reads of file fields go
// through a bounds-checked reader, and a failed check throws EInvalidIcon, so the caller gets
// either complete pictures or none. Writing emits the whole directory first, with offsets computed
// ahead, then the images in the same order, which gives a layout the reading side accepts.
constexpr std::size_t kDirectoryHeader = 6, kDirectoryEntry = 16, kBitmapHeader = 40;

// Little-endian reads that refuse to go past the end of the data.
class Reader {
public:
    // Holds only a view, so the bytes must outlive the reader.
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    std::uint32_t U8(std::size_t at) const {
        Need(at, 1);
        return data_[at];
    }
    std::uint32_t U16(std::size_t at) const {
        Need(at, 2);
        return std::uint32_t{data_[at]} | (std::uint32_t{data_[at + 1]} << 8);
    }
    std::uint32_t U32(std::size_t at) const {
        Need(at, 4);
        // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or
        // more would be shifted into the sign bit.
        return std::uint32_t{data_[at]} | (std::uint32_t{data_[at + 1]} << 8) |
               (std::uint32_t{data_[at + 2]} << 16) | (std::uint32_t{data_[at + 3]} << 24);
    }
    void Need(std::size_t at, std::size_t n) const {
        // Testing `at` first keeps the subtraction from wrapping, and no sum at + n is formed that
        // could overflow. With 62 bytes, at 60 and n 4, 4 > 2 throws.
        if (at > data_.size() || n > data_.size() - at) throw EInvalidIcon("icon file is truncated");
    }
    std::span<const std::uint8_t> Data() const { return data_; }

private:
    std::span<const std::uint8_t> data_;
};

void Expect(bool ok, const std::string& what) {
    if (!ok) throw EInvalidIcon("invalid icon: " + what);
}

// `entry` is the position of the 16-byte directory entry. The entry is checked first, then the
// image's own header against it, and only then are the pixels read.
Picture DecodeImage(const Reader& r, std::size_t entry) {
    const int w = static_cast<int>(r.U8(entry + 0));
    const int h = static_cast<int>(r.U8(entry + 1));
    Expect(w != 0 && h != 0, "width and height must be 1 to 255");
    Expect(r.U8(entry + 2) == 0, "palette colours must be 0");
    Expect(r.U8(entry + 3) == 0, "reserved entry byte must be 0");
    Expect(r.U16(entry + 4) == 1, "colour planes must be 1");
    Expect(r.U16(entry + 6) == 24, "bits per pixel must be 24");
    const std::uint32_t bytes = r.U32(entry + 8);
    const std::uint32_t offset = r.U32(entry + 12);
    // The size must equal the computed one because the row positions below are derived from w and
    // h. A 5 by 2 image has 16-byte colour rows and 4-byte mask rows: 40 + 2 * (16 + 4) = 80.
    Expect(bytes == IconImageBytes(w, h), "image byte count does not match its size");
    // Covers the whole image at once; the pixel loop reads through raw pointers and relies on this
    // check.
    r.Need(offset, bytes);

    Expect(r.U32(offset + 0) == kBitmapHeader, "header size must be 40");
    Expect(r.U32(offset + 4) == static_cast<std::uint32_t>(w), "header width disagrees with the directory");
    // The header's height counts the colour rows and the mask rows together.
    Expect(r.U32(offset + 8) == static_cast<std::uint32_t>(2 * h), "header height must be twice the height");
    Expect(r.U16(offset + 12) == 1, "header planes must be 1");
    Expect(r.U16(offset + 14) == 24, "header bits per pixel must be 24");
    Expect(r.U32(offset + 16) == 0, "compression is not supported");
    Expect(r.U32(offset + 32) == 0, "a colour table is not supported");

    const std::size_t x = IconColorStride(w), m = IconMaskStride(w);
    const std::size_t colorRows = offset + kBitmapHeader;
    const std::size_t maskRows = colorRows + static_cast<std::size_t>(h) * x;
    const auto data = r.Data();
    Picture p;
    p.width = w;
    p.height = h;
    p.color.resize(static_cast<std::size_t>(w * h));
    p.mask.resize(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        const std::size_t stored = static_cast<std::size_t>(h - 1 - y);  // bottom row first
        const std::uint8_t* c = data.data() + colorRows + stored * x;
        const std::uint8_t* k = data.data() + maskRows + stored * m;
        for (int i = 0; i < w; ++i) {
            const std::size_t at = static_cast<std::size_t>(y * w + i);
            const std::size_t ci = static_cast<std::size_t>(i) * 3;
            // Stored bytes run blue, green, red, so 10 20 30 (hex) becomes 0x302010.
            p.color[at] = std::uint32_t{c[ci]} | (std::uint32_t{c[ci + 1]} << 8) | (std::uint32_t{c[ci + 2]} << 16);
            // The leftmost pixel is the highest bit: pixel 10 is in byte 1, shifted right by 5. A
            // result of 1 marks a transparent pixel.
            p.mask[at] = static_cast<std::uint8_t>((std::uint32_t{k[i / 8]} >> (7 - i % 8)) & 1u);
        }
    }
    return p;
}

// otherForms: images in another form than the stored one are passed over instead of refused.
std::vector<Picture> Decode(std::span<const std::uint8_t> data, bool exactlyOne, bool otherForms = false) {
    const Reader r(data);
    Expect(r.U16(0) == 0, "reserved field must be 0");
    Expect(r.U16(2) == 1, "resource type must be 1 (icon)");
    const std::uint32_t count = r.U16(4);
    if (exactlyOne) Expect(count == 1, "a sprite picture holds exactly one image");
    Expect(count >= 1, "no images");
    // Serves as the required offset of the next image and, after the loop, as the required file
    // length. One 5 by 2 image starts at 22 and ends the file at 102.
    std::size_t expectedLength = kDirectoryHeader + count * kDirectoryEntry;
    std::vector<Picture> pictures;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectoryHeader + i * kDirectoryEntry;
        Expect(r.U32(entry + 12) == expectedLength, "images must follow the directory in order");
        if (otherForms && r.U16(entry + 6) != 24) {
            // Only the extent of a passed-over image is checked, not its content; its size still
            // counts towards the next offset.
            r.Need(expectedLength, r.U32(entry + 8));
        } else {
            pictures.push_back(DecodeImage(r, entry));
        }
        expectedLength += r.U32(entry + 8);
    }
    Expect(data.size() == expectedLength, "file length does not match its images");
    return pictures;
}


}  // namespace

// The picture is moved out of the temporary vector before that is destroyed; the count check
// ensures there is a first element.
Picture DecodeIcon(std::span<const std::uint8_t> data) { return std::move(Decode(data, true).front()); }

std::vector<Picture> DecodeIconGroup(std::span<const std::uint8_t> data) { return Decode(data, false); }

// The result is empty when no image has 24 bits per pixel. One that does must still meet every
// rule of the layout.
std::vector<Picture> DecodeStoredImages(std::span<const std::uint8_t> data) { return Decode(data, false, true); }

std::vector<std::uint8_t> EncodeIcon(const std::vector<Picture>& pictures) {
    std::vector<std::uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(pictures.size()));
    std::size_t offset = kDirectoryHeader + pictures.size() * kDirectoryEntry;
    for (const Picture& p : pictures) {
        // Sizes are checked before the directory entry is written, since each side has a single
        // byte there.
        Expect(p.width >= 1 && p.width <= 255 && p.height >= 1 && p.height <= 255,
               "width and height must be 1 to 255");
        Expect(p.color.size() == static_cast<std::size_t>(p.width * p.height) && p.mask.size() == p.color.size(),
               "pixel data does not match the size");
        const std::size_t bytes = IconImageBytes(p.width, p.height);
        out.push_back(static_cast<std::uint8_t>(p.width));
        out.push_back(static_cast<std::uint8_t>(p.height));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 24);
        Put32(out, static_cast<std::uint32_t>(bytes));
        Put32(out, static_cast<std::uint32_t>(offset));
        offset += bytes;
    }
    for (const Picture& p : pictures) {
        const int w = p.width, h = p.height;
        Put32(out, kBitmapHeader);
        Put32(out, static_cast<std::uint32_t>(w));
        Put32(out, static_cast<std::uint32_t>(2 * h));
        Put16(out, 1);
        Put16(out, 24);
        // Six zero fields complete the header: 16 bytes so far plus 24 make 40.
        for (int i = 0; i < 6; ++i) Put32(out, 0);
        const std::size_t x = IconColorStride(w), m = IconMaskStride(w);
        for (int y = h - 1; y >= 0; --y) {
            std::size_t written = 0;
            for (int i = 0; i < w; ++i) {
                const std::size_t at = static_cast<std::size_t>(y * w + i);
                // Colour under the mask is not kept, so decoding the result gives 0 there.
                const std::uint32_t c = p.mask[at] ? 0u : p.color[at];
                out.push_back(static_cast<std::uint8_t>(c));
                out.push_back(static_cast<std::uint8_t>(c >> 8));
                out.push_back(static_cast<std::uint8_t>(c >> 16));
                written += 3;
            }
            // Pads the row to its stride: 5 pixels take 15 bytes, so one zero follows.
            out.insert(out.end(), x - written, 0);
        }
        for (int y = h - 1; y >= 0; --y) {
            std::vector<std::uint8_t> row(m, 0xFF);  // padding bits stay set
            // Bits are cleared for opaque pixels only; pixel 10 clears 0x20 in byte 1.
            for (int i = 0; i < w; ++i)
                if (!p.mask[static_cast<std::size_t>(y * w + i)])
                    row[static_cast<std::size_t>(i / 8)] &= static_cast<std::uint8_t>(~(0x80u >> (i % 8)));
            out.insert(out.end(), row.begin(), row.end());
        }
    }
    return out;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // The low half goes first, so 0x12345678 is written as 78 56 34 12.
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

}  // namespace zerpo
