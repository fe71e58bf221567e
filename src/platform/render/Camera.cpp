/*
 * Turns a camera's transform and lens fields into view and projection matrices, and maps world
 * points to pixels with them. viewProjection applies view first and projection second, and
 * worldToScreen divides that result by w. Nothing is cached, so each call follows the current
 * transform and fields. validate returns an empty string when the fields are in range.
 */
#include "platform/render/Camera.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

glm::mat4 Camera::view() const {
    // The world is left-handed (+Z forward); OpenGL's eye space looks down -Z. Mirroring Z here
    // is the one conversion between the two.
    const Transform& t = transform();
    const glm::mat4 worldToCamera =
        glm::inverse(glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation()));
    return glm::scale(glm::mat4(1.0f), Vec3{1.0f, 1.0f, -1.0f}) * worldToCamera;
}

glm::mat4 Camera::projection(float aspect) const {
    // An aspect of zero or less would make the projection divide by zero or flip, so a square view
    // stands in.
    return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::viewProjection(float aspect) const {
    return projection(aspect) * view();
}

Vec3 Camera::worldToScreen(Vec3 world, Vec2 screen) const {
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const glm::vec4 clip = viewProjection(aspect) * glm::vec4(world, 1.0f);
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // A point level with the camera has a w of 0 and no place on screen; the middle is returned
    // instead of dividing by zero.
    if (clip.w == 0.0f) {
        return {screen.x * 0.5f, screen.y * 0.5f, local.z};
    }
    const float ndcX = clip.x / clip.w;
    const float ndcY = clip.y / clip.w;
    // Maps -1..1 to pixels: ndcX 0.5 on a screen 800 pixels wide gives 600.
    return {(ndcX * 0.5f + 0.5f) * screen.x, (ndcY * 0.5f + 0.5f) * screen.y, local.z};
}

std::string Camera::validate() const {
    // The negated comparisons make a NaN fail as well.
    if (!(nearClipPlane > 0.0f) || !(farClipPlane > nearClipPlane) || !(fieldOfView > 0.0f && fieldOfView < 180.0f)) {
        return "needs 0 < near clip < far clip and a field of view between 0 and 180 degrees";
    }
    if (targetWidth < 1 || targetHeight < 1 || targetWidth > 4096 || targetHeight > 4096) {
        return "a target texture is 1 to 4096 pixels wide and high";
    }
    if (targetInterval < 1 || targetInterval > 600) {
        return "targetInterval is 1 to 600 frames";
    }
    return {};
}

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("targetTexture", &Camera::targetTexture)
        .field("targetWidth", &Camera::targetWidth)
        .field("targetHeight", &Camera::targetHeight)
        .field("targetInterval", &Camera::targetInterval);
}

} // namespace platform
