#include "kit/KitCommands.hpp"

#include "kit/MouseLook.hpp"
#include "platform/app/AutomationSupport.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace kit {

namespace {

using platform::Status;
using platform::Vec3;

constexpr float kDegrees = 180.0F / std::numbers::pi_v<float>;

/// The middle of the object's first collider (its own or a child's), else its origin.
Vec3 centreOf(const platform::GameObject& object) {
    if (const auto* collider = object.getInChildren<platform::Collider>()) {
        return collider->transform().transformPoint(collider->center());
    }
    return object.transform().position();
}

/// The player's view: the MouseLook below the object tagged "Player", else the first in the scene.
MouseLook* playerLook(const platform::World& world) {
    if (const platform::GameObject* player = world.findWithTag("Player")) {
        if (MouseLook* look = player->getInChildren<MouseLook>()) {
            return look;
        }
    }
    return world.findObjectOfType<MouseLook>();
}

Status runAim(platform::Automation& run, const platform::ScriptLine& line) {
    const platform::World& world = run.world();
    const platform::Result<platform::GameObject*> target = platform::automation::findActiveObject(world, line.args[0]);
    if (!target) {
        return target.status();
    }
    MouseLook* look = playerLook(world);
    if (look == nullptr) {
        return Status::error("no MouseLook is active: aim turns the player's view");
    }
    const platform::Camera* camera = look->gameObject().getInChildren<platform::Camera>();
    const platform::Transform& eye = camera != nullptr ? camera->transform() : look->transform();
    const Vec3 centre = centreOf(**target);
    // Pitching the view moves an eye that sits off its pivot: a few rounds settle it.
    for (int round = 0; round < 3; ++round) {
        const Vec3 d = centre - eye.position();
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        if (flat < 1e-4F && std::abs(d.y) < 1e-4F) {
            return Status::error(fmt::format("the view is at the centre of \"{}\"", line.args[0]));
        }
        look->setView(std::atan2(d.x, d.z) * kDegrees, std::atan2(d.y, flat) * kDegrees);
    }
    return {};
}

constexpr platform::automation::CommandEntry kKitCommands[] = {
    {"aim", "aim OBJECT[/Child/Path]", 1, 1, nullptr, runAim},
};

} // namespace

void addKitCommands(platform::CommandTable& table) {
    for (const auto& entry : kKitCommands) {
        table.set(platform::automation::toCommand(entry));
    }
}

} // namespace kit
