#pragma once
// What a camera's onRenderImage hook works with: the picture the camera has rendered so far (the
// source) and the one the next step reads or the screen shows (the destination).

#include "platform/render/Material.hpp"

namespace platform {

/// Draws a full-screen pass: the renderer behind a RenderImage.
class ImageBlitter {
public:
    virtual ~ImageBlitter() = default;
    /// Source to destination through the material's shader (the source is its "_MainTex"); null
    /// copies the source as it is.
    virtual void blit(const Material* material) = 0;
};

/// Given to onRenderImage. A hook that draws nothing into the destination leaves the picture as
/// the source has it.
struct RenderImage {
    RenderImage(ImageBlitter& blitter, int width, int height) : mBlitter(&blitter), width(width), height(height) {}

    /// Draws the source through the material into the destination. Later blits in the same hook
    /// read what the earlier ones drew.
    void blit(const Material& material) {
        mBlitter->blit(&material);
        mBlits += 1;
    }
    /// Copies the source into the destination.
    void copy() {
        mBlitter->blit(nullptr);
        mBlits += 1;
    }
    int blits() const { return mBlits; }

private:
    ImageBlitter* mBlitter;
    int mBlits = 0;

public:
    /// The picture's size in pixels.
    int width;
    int height;
};

} // namespace platform
