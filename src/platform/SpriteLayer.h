// The sprites of a form: pictures in boxes, in stacking order, with their anchors, enabled flags and
// click handlers. Moving a sprite marks its old and new box for repainting; a change of the
// scene's size re-places the anchorless sprites by their recorded centres.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DirtyRegion.h"
#include "Forms.h"
#include "Geometry.h"
#include "Picture.h"
#include "SpriteBitmap.h"

namespace zerpo {

class SpriteLayer;

enum class TAnchors { None, LeftTop };

// A sprite: what the form description calls an image component.
class TImage : public TObject {
public:
    TImage(SpriteLayer& layer, std::string name, const Picture& picture, std::int32_t left,
           std::int32_t top, TAnchors anchors, bool enabled);

    const std::string& Name() const { return name_; }
    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return bitmap_.Width(); }
    std::int32_t Height() const { return bitmap_.Height(); }
    TRect Box() const { return TRect::FromBox(left_, top_, Width(), Height()); }
    TAnchors Anchors() const { return anchors_; }

    // An assignment of the value it already has does nothing; any other marks the old and the new
    // box and, for an anchorless sprite, records the new centre with the scene's size.
    void SetLeft(std::int32_t value);
    void SetTop(std::int32_t value);

    bool Enabled;
    // The click handler; the argument is the sender.
    std::function<void(TObject* sender)> OnClick;

    const SpriteBitmap& Bitmap() const { return bitmap_; }

    struct AnchorRecord {
        std::int32_t x = 0, y = 0, sceneWidth = 0, sceneHeight = 0;
    };
    const AnchorRecord& Anchor() const { return anchor_; }

private:
    friend class SpriteLayer;
    void MoveTo(std::int32_t left, std::int32_t top);
    void RecordAnchor();

    SpriteLayer& layer_;
    std::string name_;
    SpriteBitmap bitmap_;
    std::int32_t left_, top_;
    TAnchors anchors_;
    AnchorRecord anchor_;
};

class SpriteLayer {
public:
    SpriteLayer(std::int32_t width, std::int32_t height);
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    // Adds a sprite in front of all others; anchorless ones record their design centre and the
    // present scene size.
    TImage& Add(std::string name, const Picture& picture, std::int32_t left, std::int32_t top,
                TAnchors anchors, bool enabled);

    // Back to front.
    const std::vector<std::unique_ptr<TImage>>& Sprites() const { return sprites_; }
    TImage* Find(const std::string& name) const;

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    // A change of size marks the whole scene and re-places every anchorless sprite whose record
    // has a non-zero scene size.
    void Resize(std::int32_t width, std::int32_t height);

    // The front-most enabled sprite whose box holds the point, or null.
    TImage* HitTest(std::int32_t x, std::int32_t y) const;

    DirtyRegion& Dirty() { return dirty_; }
    const DirtyRegion& Dirty() const { return dirty_; }

private:
    friend class TImage;
    std::int32_t width_, height_;
    std::vector<std::unique_ptr<TImage>> sprites_;
    DirtyRegion dirty_;
};

}  // namespace zerpo
