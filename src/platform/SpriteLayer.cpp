// Sprite boxes, their anchors and the re-placement on a change of the scene's size.
#include "SpriteLayer.h"

namespace zerpo {

// Holds the sprites in stacking order and reports each change of their boxes to the layer's dirty
// region, which decides what is redrawn. Setters and Resize both move a sprite through MoveTo, but
// only the setters and Add renew its anchor record. Resize works from that record, so rounding
// does not build up over repeated size changes.
TImage::TImage(SpriteLayer& layer, std::string name, const Picture& picture, std::int32_t left,
               std::int32_t top, TAnchors anchors, bool enabled)
    : Enabled(enabled), layer_(layer), name_(std::move(name)), bitmap_(picture), left_(left), top_(top),
      anchors_(anchors) {}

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

// Marks the box before and after the change: the first mark erases the sprite from its old place,
// the second draws it at the new one.
void TImage::MoveTo(std::int32_t left, std::int32_t top) {
    layer_.dirty_.Mark(Box());
    left_ = left;
    top_ = top;
    layer_.dirty_.Mark(Box());
}

void TImage::RecordAnchor() {
    if (anchors_ != TAnchors::None) return;
    anchor_ = AnchorRecord{WrapAdd(left_, Width() / 2), WrapAdd(top_, Height() / 2), layer_.width_, layer_.height_};
}

SpriteLayer::SpriteLayer(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
    dirty_.SetBounds(TRect{0, 0, width, height});
}

TImage& SpriteLayer::Add(std::string name, const Picture& picture, std::int32_t left, std::int32_t top,
                         TAnchors anchors, bool enabled) {
    sprites_.push_back(std::make_unique<TImage>(*this, std::move(name), picture, left, top, anchors, enabled));
    TImage& sprite = *sprites_.back();
    sprite.RecordAnchor();
    dirty_.Mark(sprite.Box());
    return sprite;
}

TImage* SpriteLayer::Find(const std::string& name) const {
    for (const auto& s : sprites_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SpriteLayer::Resize(std::int32_t width, std::int32_t height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    // The bounds must be the new ones before MarkAll, and the old marks go because they belong to
    // the former size.
    dirty_.SetBounds(TRect{0, 0, width, height});
    dirty_.Clear();
    dirty_.MarkAll();
    for (const auto& s : sprites_) {
        const TImage::AnchorRecord& a = s->anchor_;
        if (s->anchors_ != TAnchors::None || a.sceneWidth == 0 || a.sceneHeight == 0) continue;
        // Scales the recorded centre, then steps back half the width. A sprite 100 wide centred at
        // 400 in a scene of 800 gets 600 - 50 = 550 at a width of 1200.
        const std::int32_t x = WrapSub(MulDiv(a.x, width, a.sceneWidth), s->Width() / 2);
        const std::int32_t y = WrapSub(MulDiv(a.y, height, a.sceneHeight), s->Height() / 2);
        if (x != s->left_ || y != s->top_) s->MoveTo(x, y);
    }
}

TImage* SpriteLayer::HitTest(std::int32_t x, std::int32_t y) const {
    // Add appends at the front of the stack, so the search runs from the end of the list.
    for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it)
        if ((*it)->Enabled && (*it)->Box().Contains(x, y)) return it->get();
    return nullptr;
}

}  // namespace zerpo
