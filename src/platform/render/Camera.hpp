#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Renderers.hpp"

#include <string>

namespace platform {

/// A view of the world. The main camera is the enabled one tagged "MainCamera".
class Camera final : public RenderComponent {
public:
    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Cameras draw in order of depth; the highest is on top.
    float depth = 0.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Render texture name; empty renders to the screen. Materials show it as "rt:NAME".
    std::string targetTexture;
    /// The render texture's size in pixels.
    int targetWidth = 256;
    int targetHeight = 256;
    /// A render texture is drawn again every this many frames (a monitor need not run at the
    /// screen's rate); 1 draws it every frame.
    int targetInterval = 1;

    float fov() const { return fieldOfView; }
    void setFov(float degrees) { fieldOfView = degrees; }
    float nearClip() const { return nearClipPlane; }
    void setTargetTexture(std::string name) { targetTexture = std::move(name); }

    /// Pixels with the origin at the bottom left and y up; z is the distance in front of the
    /// camera (negative behind it). `screen` is the viewport size in pixels.
    Vec3 worldToScreen(Vec3 world, Vec2 screen) const;
    /// World to clip space for a viewport of that aspect ratio (OpenGL conventions: the one place
    /// the left-handed world meets the right-handed clip space).
    glm::mat4 viewProjection(float aspect) const;
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;

    std::string validate() const;
    static void reflect(TypeBuilder<Camera>& t);
};

} // namespace platform
