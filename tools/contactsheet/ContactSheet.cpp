// Draws every stored picture onto one sheet for review: the ten sprites together at 1x on black and
// on navy, each sprite at 3x on both, and the application icon at both sizes. With --scales, draws
// the given sprites instead as the program shows them at the scale factors of high-DPI screens, one
// row each, on black.
// Usage: zerpo-contactsheet ASSETS_DIR OUTPUT.png
//        zerpo-contactsheet --scales OUTPUT.png SPRITE...
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Font5x7.h"
#include "PngWrite.h"
#include "forms/Exceptions.h"
#include "forms/IconCodec.h"
#include "forms/ScaledPicture.h"

namespace {

constexpr std::uint32_t kSheet = 0x2B2B30, kLabel = 0xD8D8D8, kDim = 0x8A8A8A, kBoxMark = 0x5A5A66;
constexpr std::uint32_t kBlack = 0x000000, kNavy = 0x000080, kGrey = 0xC0C0C0;
constexpr int kGap = 16, kPad = 8;

const char* const kSprites[] = {"ImgFish1",  "ImgFish2",  "ImgFish3",  "ImgFish4",  "ImgFish5",
                                "ImgCloud1", "ImgCloud2", "ImgCloud3", "ImgCloud4", "ImgCloud5"};

class Canvas {
public:
    Canvas(int w, int h, std::uint32_t fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    const std::uint32_t* Data() const { return px_.data(); }

    void Put(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[Index(x, y)] = c;
    }
    std::uint32_t Get(int x, int y) const { return px_[Index(x, y)]; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) + static_cast<std::size_t>(x);
    }
    void Fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
    // A dotted frame just outside a box, to show how much of the box the figure fills.
    void MarkBox(int x, int y, int w, int h) {
        for (int i = x - 1; i <= x + w; i += 2) Put(i, y - 1, kBoxMark), Put(i, y + h, kBoxMark);
        for (int j = y - 1; j <= y + h; j += 2) Put(x - 1, j, kBoxMark), Put(x + w, j, kBoxMark);
    }
    // Draws as the saver does: (below AND mask) XOR colour, each pixel scaled up to a square.
    void Draw(const zerpo::Picture& p, int x, int y, int scale) {
        for (int j = 0; j < p.height; ++j)
            for (int i = 0; i < p.width; ++i) {
                const std::uint32_t mask = p.TransparentAt(i, j) ? 0xFFFFFFu : 0u;
                for (int v = 0; v < scale; ++v)
                    for (int u = 0; u < scale; ++u) {
                        const int cx = x + i * scale + u, cy = y + j * scale + v;
                        if (cx >= 0 && cy >= 0 && cx < w_ && cy < h_) Put(cx, cy, (Get(cx, cy) & mask) ^ p.ColorAt(i, j));
                    }
            }
    }
    void Text(int x, int y, const std::string& s, int scale, std::uint32_t c) {
        for (char ch : s) {
            for (const auto& g : zerpo::font::kGlyphs) {
                if (g.ch != ch) continue;
                for (int r = 0; r < 9 && g.rows[r]; ++r)
                    for (int k = 0; k < 5; ++k)
                        if (g.rows[r][k] == '#') Fill(x + k * scale, y + r * scale, scale, scale, c);
            }
            x += 6 * scale;
        }
    }

private:
    int w_, h_;
    std::vector<std::uint32_t> px_;
};

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw zerpo::EInvalidIcon("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Named {
    std::string name;
    zerpo::Picture picture;
};

// Places pictures left to right, wrapping at `width`; returns each one's position and the height used.
struct Flow {
    std::vector<std::pair<int, int>> at;
    int height = 0;
};
Flow FlowLayout(const std::vector<Named>& items, int width, int labelHeight) {
    Flow f;
    int x = 0, y = 0, rowH = 0;
    for (const auto& it : items) {
        if (x > 0 && x + it.picture.width > width) x = 0, y += rowH + kGap, rowH = 0;
        f.at.emplace_back(x, y);
        x += it.picture.width + kGap;
        rowH = std::max(rowH, it.picture.height + labelHeight);
    }
    f.height = y + rowH;
    return f;
}

// The built-in sprites at 1x and at the usual fractional and whole scales, side by side at 1 : 1.
int ScaleSheet(const std::string& output, const std::vector<std::string>& names) {
    const double scales[] = {1, 1.25, 1.5, 2, 2.5, 3};
    std::vector<std::vector<zerpo::Picture>> rows;
    try {
        for (const std::string& name : names) {
            rows.emplace_back();
            for (double s : scales) rows.back().push_back(zerpo::PictureForScale(name, s));
        }
    } catch (const zerpo::Exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    const int label = 2, lineH = 9 * label + 6, labelW = 6 * label * 6;  // room for "1.25x"
    auto tileW = [&](const zerpo::Picture& p) { return std::max(p.width + 2 * kPad, labelW); };
    int sheetW = 0, sheetH = kGap;
    for (const auto& row : rows) {
        int w = kGap, h = 0;
        for (const auto& p : row) w += tileW(p) + kGap, h = std::max(h, p.height);
        sheetW = std::max(sheetW, w);
        sheetH += 2 * lineH + h + 2 * kPad + kGap;
    }
    Canvas c(sheetW, sheetH, kSheet);
    int y = kGap;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        c.Text(kGap, y, names[r], label, kLabel);
        y += lineH;
        int x = kGap, h = 0;
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const zerpo::Picture& p = rows[r][i];
            char text[32];
            std::snprintf(text, sizeof text, "%gx", scales[i]);
            c.Text(x, y, text, label, kDim);
            c.Fill(x, y + lineH, p.width + 2 * kPad, p.height + 2 * kPad, kBlack);
            c.Draw(p, x + kPad, y + lineH + kPad, 1);
            x += tileW(p) + kGap;
            h = std::max(h, p.height);
        }
        y += lineH + h + 2 * kPad + kGap;
    }
    if (!zerpo::WritePng(output, c.Data(), c.Width(), c.Height(), static_cast<std::size_t>(c.Width()))) {
        std::cerr << output << ": cannot write\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--scales")
        return ScaleSheet(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (argc != 3) {
        std::cerr << "usage: zerpo-contactsheet ASSETS_DIR OUTPUT.png\n"
                     "       zerpo-contactsheet --scales OUTPUT.png SPRITE...\n";
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<Named> sprites;
    std::vector<zerpo::Picture> icon;
    try {
        for (const char* name : kSprites) sprites.push_back({name, zerpo::DecodeIcon(ReadFile(dir + "/" + name + ".ico"))});
        icon = zerpo::DecodeStoredImages(ReadFile(dir + "/MainIcon.ico"));
    } catch (const zerpo::Exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    int maxW = 0;
    for (const auto& s : sprites) maxW = std::max(maxW, s.picture.width);
    const int big = 3, label = 2, lineH = 9 * label + 6;
    const int sheetW = kGap + (maxW * big + 2 * kPad) * 2 + kGap * 2;

    // Section heights first, so the canvas is allocated once.
    const int panelW = (sheetW - 3 * kGap) / 2;
    const Flow flow = FlowLayout(sprites, panelW - 2 * kPad, lineH);
    const int panelH = flow.height + 2 * kPad;
    int bigH = 0;
    for (const auto& s : sprites) bigH += lineH + s.picture.height * big + 2 * kPad + kGap;
    const int iconH = lineH + 32 * 4 + 2 * kPad + kGap;
    const int titleH = 7 * 3 + kGap * 2;
    const int sheetH = titleH + lineH + panelH + kGap * 2 + bigH + lineH + iconH + kGap;

    Canvas c(sheetW, sheetH, kSheet);
    int y = kGap;
    c.Text(kGap, y, "Zerpo pictures", 3, kLabel);
    y += titleH;

    // The set together at 1x, as the saver shows it: black sky, then navy after the catch.
    c.Text(kGap, y, "1x on black and on navy", label, kDim);
    y += lineH;
    for (int panel = 0; panel < 2; ++panel) {
        const int px = kGap + panel * (panelW + kGap);
        c.Fill(px, y, panelW, panelH, panel == 0 ? kBlack : kNavy);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            const int sx = px + kPad + flow.at[i].first, sy = y + kPad + flow.at[i].second;
            c.Draw(sprites[i].picture, sx, sy, 1);
            c.Text(sx, sy + sprites[i].picture.height + 3, sprites[i].name, 1, kDim);
        }
    }
    y += panelH + kGap * 2;

    // Each sprite at 3x, with a dotted mark around its box.
    for (const auto& s : sprites) {
        const zerpo::Picture& p = s.picture;
        c.Text(kGap, y, s.name + "  " + std::to_string(p.width) + "x" + std::to_string(p.height) + "  (3x)", label,
               kLabel);
        y += lineH;
        const int tileW = p.width * big + 2 * kPad, tileH = p.height * big + 2 * kPad;
        for (int panel = 0; panel < 2; ++panel) {
            const int px = kGap + panel * (maxW * big + 2 * kPad + kGap);
            c.Fill(px, y, tileW, tileH, panel == 0 ? kBlack : kNavy);
            c.MarkBox(px + kPad, y + kPad, p.width * big, p.height * big);
            c.Draw(p, px + kPad, y + kPad, big);
        }
        y += tileH + kGap;
    }

    // The application icon at 1x and 4x on black, navy and a light desktop grey.
    c.Text(kGap, y, "MainIcon  32x32 and 16x16  (1x and 4x)", label, kLabel);
    y += lineH;
    int x = kGap;
    for (std::uint32_t bg : {kBlack, kNavy, kGrey}) {
        int tileW = kPad;
        for (const auto& p : icon) tileW += p.width + kPad;
        for (const auto& p : icon) tileW += p.width * 4 + kPad;
        c.Fill(x, y, tileW, 32 * 4 + 2 * kPad, bg);
        int ix = x + kPad;
        for (const auto& p : icon) c.Draw(p, ix, y + kPad, 1), ix += p.width + kPad;
        for (const auto& p : icon) c.Draw(p, ix, y + kPad, 4), ix += p.width * 4 + kPad;
        x += tileW + kGap;
    }

    if (!zerpo::WritePng(argv[2], c.Data(), c.Width(), c.Height(), static_cast<std::size_t>(c.Width()))) {
        std::cerr << argv[2] << ": cannot write\n";
        return 1;
    }
    return 0;
}
