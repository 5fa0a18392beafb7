// The sprite pictures' mask rule, edge cleaning and resampling.
#include "ScaledPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Exceptions.h"
#include "PngCodec.h"

namespace zerpo {
namespace {

// The source pixels one destination pixel covers along one axis, with their shares. Lengths are
// counted in 1/dst of a source pixel, so that every share is a whole number and the shares of one
// destination pixel add up to src.
struct Taps {
    std::vector<std::size_t> first, count;  // per destination pixel, into weight
    std::vector<std::uint64_t> weight;
    std::vector<std::size_t> source;
};

Taps MakeTaps(std::uint64_t src, std::uint64_t dst) {
    Taps t;
    t.first.reserve(dst);
    t.count.reserve(dst);
    for (std::uint64_t d = 0; d < dst; ++d) {
        const std::uint64_t lo = d * src, hi = lo + src;
        t.first.push_back(t.weight.size());
        for (std::uint64_t i = lo / dst; i * dst < hi; ++i) {
            t.weight.push_back(std::min((i + 1) * dst, hi) - std::max(i * dst, lo));
            t.source.push_back(static_cast<std::size_t>(i));
        }
        t.count.push_back(t.weight.size() - t.first.back());
    }
    return t;
}

void CheckSize(int width, int height, const char* what) {
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide)
        throw EInvalidPicture(std::string(what) + " must be 1 to " + std::to_string(kMaxPictureSide) +
                              " pixels wide and high");
}

}  // namespace

Picture PictureFromRgba(const RgbaImage& image) {
    Picture p;
    p.width = image.width;
    p.height = image.height;
    const std::size_t n = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    p.color.assign(n, 0);
    p.mask.assign(n, 1);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* px = &image.pixels[4 * i];
        if (px[3] < kOpaqueAlpha) continue;
        p.mask[i] = 0;
        p.color[i] = std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2];
    }
    return p;
}

int CleanMaskEdges(Picture& p, const RgbaImage& source) {
    const auto w = static_cast<std::size_t>(p.width), h = static_cast<std::size_t>(p.height);
    // A pixel's verdict depends only on its own mask bit and its four neighbours': after the first
    // pass over every pixel, each pass looks only where the last one changed something.
    std::vector<std::size_t> look, changedAt;
    std::vector<std::uint8_t> queued(w * h, 0);
    int changes = 0;
    for (int pass = 0; pass < 8 && (pass == 0 || !look.empty()); ++pass) {
        changedAt.clear();
        std::vector<std::uint8_t> next = p.mask;
        auto visit = [&](std::size_t at, std::size_t x, std::size_t y) {
            std::uint32_t count = 0, r = 0, g = 0, b = 0;
            auto neighbour = [&](std::size_t n) {
                if (p.mask[n]) return;
                ++count;
                r += p.color[n] >> 16, g += (p.color[n] >> 8) & 0xFFu, b += p.color[n] & 0xFFu;
            };
            if (x > 0) neighbour(at - 1);
            if (x + 1 < w) neighbour(at + 1);
            if (y > 0) neighbour(at - w);
            if (y + 1 < h) neighbour(at + w);
            if (!p.mask[at] && count <= 1) {
                next[at] = 1;
                changedAt.push_back(at);
            } else if (p.mask[at] && count >= 3) {
                next[at] = 0;
                changedAt.push_back(at);
                const std::uint8_t* px = &source.pixels[4 * at];
                p.color[at] = px[3] != 0 ? std::uint32_t{px[0]} << 16 | std::uint32_t{px[1]} << 8 | px[2]
                                         : (r / count) << 16 | (g / count) << 8 | (b / count);
            }
        };
        if (pass == 0) {
            for (std::size_t y = 0, at = 0; y < h; ++y)
                for (std::size_t x = 0; x < w; ++x, ++at) visit(at, x, y);
        } else {
            for (const std::size_t at : look) visit(at, at % w, at / w);
        }
        p.mask = std::move(next);
        changes += static_cast<int>(changedAt.size());
        // The next pass: every changed pixel and its neighbours, each once, in the order of the image.
        look.clear();
        auto queue = [&](std::size_t n) {
            if (!queued[n]) queued[n] = 1, look.push_back(n);
        };
        for (const std::size_t at : changedAt) {
            const std::size_t x = at % w, y = at / w;
            queue(at);
            if (x > 0) queue(at - 1);
            if (x + 1 < w) queue(at + 1);
            if (y > 0) queue(at - w);
            if (y + 1 < h) queue(at + w);
        }
        std::sort(look.begin(), look.end());
        for (const std::size_t at : look) queued[at] = 0;
    }
    for (std::size_t i = 0; i < p.mask.size(); ++i)
        if (p.mask[i]) p.color[i] = 0;  // what the mask hides is black, so AND-then-XOR drawing shows the sky
    return changes;
}

Picture SpritePicture(const RgbaImage& image) {
    Picture p = PictureFromRgba(image);
    CleanMaskEdges(p, image);
    return p;
}

RgbaImage ResampleImage(const RgbaImage& image, int width, int height) {
    CheckSize(image.width, image.height, "a picture to resample");
    CheckSize(width, height, "a resampled picture");
    const auto sw = static_cast<std::uint64_t>(image.width), sh = static_cast<std::uint64_t>(image.height);
    const Taps tx = MakeTaps(sw, static_cast<std::uint64_t>(width));
    const Taps ty = MakeTaps(sh, static_cast<std::uint64_t>(height));
    // Every new pixel covers sw x sh units; the sums stay below sw * sh * 255 * 255 < 2^42.
    const std::uint64_t area = sw * sh;

    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::uint8_t* dst = out.pixels.data();
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x, dst += 4) {
            std::uint64_t a = 0, r = 0, g = 0, b = 0;  // premultiplied
            for (std::size_t j = ty.first[y]; j < ty.first[y] + ty.count[y]; ++j) {
                const std::uint8_t* row = &image.pixels[ty.source[j] * stride];
                for (std::size_t i = tx.first[x]; i < tx.first[x] + tx.count[x]; ++i) {
                    const std::uint8_t* px = row + tx.source[i] * 4;
                    const std::uint64_t wa = ty.weight[j] * tx.weight[i] * px[3];
                    a += wa;
                    r += wa * px[0];
                    g += wa * px[1];
                    b += wa * px[2];
                }
            }
            if (a == 0) continue;  // nothing covers it: transparent black
            auto mean = [a](std::uint64_t sum) { return static_cast<std::uint8_t>((2 * sum + a) / (2 * a)); };
            dst[0] = mean(r);
            dst[1] = mean(g);
            dst[2] = mean(b);
            dst[3] = static_cast<std::uint8_t>((2 * a + area) / (2 * area));
        }
    return out;
}

Picture ResampleRgba(const RgbaImage& image, int width, int height) {
    return PictureFromRgba(ResampleImage(image, width, height));
}

}  // namespace zerpo
