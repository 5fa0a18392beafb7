// The sprites of a form: pictures in boxes, in stacking order, with their anchors, enabled flags and
// click handlers. Boxes are logical; each sprite is drawn in device pixels from a picture made for
// the layer's scale. Moving a sprite marks its old and new device box for repainting; a change of
// the scene's size re-places the anchorless sprites by their recorded centres.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DirtyRegion.h"
#include "FrameBuffer.h"
#include "Forms.h"
#include "Geometry.h"
#include "Picture.h"
#include "SpriteBitmap.h"

namespace zerpo {

class SpriteLayer;

enum class TAnchors { None, LeftTop };

// A sprite's picture at a scale: at 1 its logical picture, at s one of lround(w*s) x lround(h*s).
using PictureSource = std::function<Picture(double scale)>;

// A sprite: what the form description calls an image component.
class TImage : public TObject {
public:
    TImage(SpriteLayer& layer, std::string name, PictureSource source, std::int32_t left, std::int32_t top,
           TAnchors anchors, bool enabled);

    const std::string& Name() const { return name_; }
    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    TRect Box() const { return TRect::FromBox(left_, top_, width_, height_); }
    // Where the sprite is drawn: its corner at the nearest device pixel, its picture's size.
    TRect DeviceBox() const;

    // An assignment of the value it already has does nothing; any other marks the old and the new
    // box and, for an anchorless sprite, records the new centre with the scene's size.
    void SetLeft(std::int32_t value);
    void SetTop(std::int32_t value);

    bool Enabled;
    // The click handler; the argument is the sender.
    std::function<void(TObject* sender)> OnClick;

    // The picture in device pixels, in the layer's pixel layout; a deferred one is made here if it
    // is still waiting.
    const SpriteBitmap& Bitmap() const;

    // For a sprite out of sight at the start (a dash fish): while the layer defers pictures (from
    // its creation until MakeDeferredPictures), a new scale or layout leaves this sprite's picture
    // to be made later, by MakeDeferredPictures or when it is first drawn. Its device box does not
    // wait: it has the size the picture source promises.
    void DeferPicture() { deferrable_ = true; }

    struct AnchorRecord {
        std::int32_t x = 0, y = 0, sceneWidth = 0, sceneHeight = 0;
    };
    const AnchorRecord& Anchor() const { return anchor_; }

private:
    friend class SpriteLayer;
    void MoveTo(std::int32_t left, std::int32_t top);
    void RecordAnchor();
    void MakePicture() const;

    SpriteLayer& layer_;
    std::string name_;
    PictureSource source_;
    std::int32_t width_, height_;
    // Made on demand from a const accessor: the picture for the layer's present scale and layout.
    mutable SpriteBitmap bitmap_;
    mutable bool pictureWaiting_ = false;
    bool deferrable_ = false;
    std::int32_t left_, top_;
    TAnchors anchors_;
    AnchorRecord anchor_;
};

class SpriteLayer {
public:
    // A layer at scale 1, its device size equal to its logical size.
    SpriteLayer(std::int32_t width, std::int32_t height);
    SpriteLayer(const SpriteLayer&) = delete;
    SpriteLayer& operator=(const SpriteLayer&) = delete;

    // Adds a sprite in front of all others; anchorless ones record their design centre and the
    // present scene size.
    TImage& Add(std::string name, PictureSource source, std::int32_t left, std::int32_t top, TAnchors anchors,
                bool enabled);

    // Back to front.
    const std::vector<std::unique_ptr<TImage>>& Sprites() const { return sprites_; }
    TImage* Find(const std::string& name) const;

    // The logical size, which the scene's logic reads.
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::int32_t DeviceWidth() const { return deviceWidth_; }
    std::int32_t DeviceHeight() const { return deviceHeight_; }
    double Scale() const { return scale_; }
    PixelLayout Layout() const { return layout_; }

    // The drawing area in device pixels and the scale. Any change marks the whole area; a new scale
    // draws every picture anew; a new logical size (the device size over the scale, rounded)
    // re-places every anchorless sprite whose record has a non-zero scene size.
    void SetDevice(double scale, std::int32_t deviceWidth, std::int32_t deviceHeight);
    void SetPixelLayout(PixelLayout layout);

    // Makes the pictures that DeferPicture left waiting, and from then on makes every picture at
    // once on a change of scale or layout.
    void MakeDeferredPictures();

    // The front-most enabled sprite drawn over the device pixel, or null.
    TImage* HitTest(std::int32_t deviceX, std::int32_t deviceY) const;

    // Device pixels.
    DirtyRegion& Dirty() { return dirty_; }
    const DirtyRegion& Dirty() const { return dirty_; }

private:
    friend class TImage;
    void RedrawPictures();

    std::int32_t width_, height_;
    std::int32_t deviceWidth_, deviceHeight_;
    double scale_ = 1.0;
    PixelLayout layout_ = PixelLayout::Xrgb;
    bool deferring_ = true;
    std::vector<std::unique_ptr<TImage>> sprites_;
    DirtyRegion dirty_;
};

}  // namespace zerpo
