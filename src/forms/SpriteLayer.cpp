// Sprite boxes, their anchors, the re-placement on a change of the scene's size, and the pictures
// for the layer's scale.
#include "SpriteLayer.h"

#include <cmath>

#include "DeviceScale.h"
#include "StartTrace.h"

namespace zerpo {

// Keeps each sprite's logical box and the picture drawn for it in step with the layer's scale,
// layout and scene size. SetDevice and SetPixelLayout lead through RedrawPictures, which either
// calls MakePicture at once or leaves the picture waiting until Bitmap or MakeDeferredPictures
// asks for it. Moves go through MoveTo, which marks the layer's dirty region, and a new logical
// size places anchorless sprites from the centres kept by RecordAnchor.
TImage::TImage(SpriteLayer& layer, std::string name, PictureSource source, std::int32_t left, std::int32_t top,
               TAnchors anchors, bool enabled)
    : Enabled(enabled), layer_(layer), name_(std::move(name)), source_(std::move(source)),
      width_(0), height_(0), bitmap_(Picture{}), left_(left), top_(top), anchors_(anchors) {
    // The logical size comes from the 1x picture at any layer scale, so at another scale the
    // source is asked twice.
    const Picture logical = source_(1.0);
    width_ = logical.width;
    height_ = logical.height;
    bitmap_ = SpriteBitmap(layer.Scale() == 1.0 ? logical : source_(layer.Scale()), layer.Layout());
}

// While a picture waits, bitmap_ can still have the size for the former scale, so the box is
// computed instead: a width of 33 at 1.5 is 49.5, rounded to 50.
TRect TImage::DeviceBox() const {
    const double s = layer_.scale_;
    if (s == 1.0) return Box();
    if (pictureWaiting_) {
        // The size every picture source gives at s (PictureSource), without making the picture.
        return TRect::FromBox(ToDevice(left_, s), ToDevice(top_, s), static_cast<std::int32_t>(std::lround(width_ * s)),
                              static_cast<std::int32_t>(std::lround(height_ * s)));
    }
    return TRect::FromBox(ToDevice(left_, s), ToDevice(top_, s), bitmap_.Width(), bitmap_.Height());
}

const SpriteBitmap& TImage::Bitmap() const {
    if (pictureWaiting_) MakePicture();
    return bitmap_;
}

void TImage::MakePicture() const {
    bitmap_ = SpriteBitmap(source_(layer_.scale_), layer_.layout_);
    pictureWaiting_ = false;
}

void TImage::SetLeft(std::int32_t value) {
    if (value == left_) return;
    MoveTo(value, top_);
    RecordAnchor();
}

void TImage::SetTop(std::int32_t value) {
    if (value == top_) return;
    MoveTo(left_, value);
    RecordAnchor();
}

// The first mark has to come before the assignments, since DeviceBox reads left_ and top_.
void TImage::MoveTo(std::int32_t left, std::int32_t top) {
    layer_.dirty_.Mark(DeviceBox());
    left_ = left;
    top_ = top;
    layer_.dirty_.Mark(DeviceBox());
}

// The half size is truncated: left 10 and width 33 record 26. SetDevice subtracts the same half,
// so rounding here does not shift the sprite.
void TImage::RecordAnchor() {
    if (anchors_ != TAnchors::None) return;
    anchor_ = AnchorRecord{WrapAdd(left_, Width() / 2), WrapAdd(top_, Height() / 2), layer_.width_, layer_.height_};
}

SpriteLayer::SpriteLayer(std::int32_t width, std::int32_t height)
    : width_(width), height_(height), deviceWidth_(width), deviceHeight_(height) {
    dirty_.SetBounds(TRect{0, 0, width, height});
}

TImage& SpriteLayer::Add(std::string name, PictureSource source, std::int32_t left, std::int32_t top,
                         TAnchors anchors, bool enabled) {
    sprites_.push_back(std::make_unique<TImage>(*this, std::move(name), std::move(source), left, top, anchors, enabled));
    TImage& sprite = *sprites_.back();
    sprite.RecordAnchor();
    dirty_.Mark(sprite.DeviceBox());
    return sprite;
}

TImage* SpriteLayer::Find(const std::string& name) const {
    for (const auto& s : sprites_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SpriteLayer::SetDevice(double scale, std::int32_t deviceWidth, std::int32_t deviceHeight) {
    if (scale == scale_ && deviceWidth == deviceWidth_ && deviceHeight == deviceHeight_) return;
    const bool newScale = scale != scale_;
    // Set before RedrawPictures, because MakePicture reads the scale from the layer.
    scale_ = scale;
    deviceWidth_ = deviceWidth;
    deviceHeight_ = deviceHeight;
    dirty_.SetBounds(TRect{0, 0, deviceWidth, deviceHeight});
    dirty_.Clear();
    dirty_.MarkAll();
    if (newScale) RedrawPictures();

    const std::int32_t width = LogicalLength(deviceWidth, scale), height = LogicalLength(deviceHeight, scale);
    // A change of scale alone can end here: 800 device pixels at 1 and 1600 at 2 are both 800
    // logical ones, so no sprite moves.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    for (const auto& s : sprites_) {
        const TImage::AnchorRecord& a = s->anchor_;
        if (s->anchors_ != TAnchors::None || a.sceneWidth == 0 || a.sceneHeight == 0) continue;
        // A centre at 400 in a scene 800 wide goes to 600 when the scene is 1200 wide; a sprite 50
        // wide then has its left at 575.
        const std::int32_t x = WrapSub(MulDiv(a.x, width, a.sceneWidth), s->Width() / 2);
        const std::int32_t y = WrapSub(MulDiv(a.y, height, a.sceneHeight), s->Height() / 2);
        // MoveTo leaves the record alone, so each resize starts from the same recorded centre and
        // rounding does not add up.
        if (x != s->left_ || y != s->top_) s->MoveTo(x, y);
    }
}

void SpriteLayer::SetPixelLayout(PixelLayout layout) {
    if (layout == layout_) return;
    layout_ = layout;
    RedrawPictures();
    dirty_.MarkAll();
}

void SpriteLayer::RedrawPictures() {
    for (const auto& s : sprites_) {
        if (deferring_ && s->deferrable_) {
            s->pictureWaiting_ = true;
        } else {
            s->MakePicture();
        }
    }
}

void SpriteLayer::MakeDeferredPictures() {
    if (!deferring_) return;
    // Nothing sets this back to true, so later calls return at once.
    deferring_ = false;
    bool made = false;
    for (const auto& s : sprites_)
        if (s->pictureWaiting_) s->MakePicture(), made = true;
    if (made) TraceStart("deferred pictures made");
}

// Walks from the front to the back. The box decides, so a transparent pixel inside it counts as a
// hit, while a disabled sprite lets the point through to those behind.
TImage* SpriteLayer::HitTest(std::int32_t deviceX, std::int32_t deviceY) const {
    for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it)
        if ((*it)->Enabled && (*it)->DeviceBox().Contains(deviceX, deviceY)) return it->get();
    return nullptr;
}

}  // namespace zerpo
