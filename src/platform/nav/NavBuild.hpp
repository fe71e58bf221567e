#pragma once

#include "platform/nav/NavBuildSettings.hpp"
#include "platform/nav/NavGeometry.hpp"
#include "platform/nav/NavMesh.hpp"

#include <string>
#include <variant>

namespace platform::nav {

/// Either a built mesh or the reason it could not be built.
class NavBuildResult {
public:
    explicit NavBuildResult(NavMesh mesh) : mValue(std::move(mesh)) {}
    explicit NavBuildResult(std::string error) : mValue(std::move(error)) {}

    bool ok() const { return std::holds_alternative<NavMesh>(mValue); }
    explicit operator bool() const { return ok(); }
    /// The mesh. Only when ok(); otherwise throws std::bad_variant_access.
    NavMesh& mesh() { return std::get<NavMesh>(mValue); }
    const NavMesh& mesh() const { return std::get<NavMesh>(mValue); }
    /// Why the build failed; empty when ok().
    const std::string& error() const;

private:
    std::variant<NavMesh, std::string> mValue;
};

/// The reason given when no part of the geometry is walkable for the agent (including empty geometry).
inline constexpr const char* kNoWalkableGeometry = "no walkable geometry";

/// Builds a tiled navigation mesh from world-space triangles. Deterministic: the same geometry and
/// settings give the same mesh. Fails with kNoWalkableGeometry when nothing is walkable, or with the
/// reason (bad settings, an index out of range, a map too large for the tile grid, a failed step).
NavBuildResult buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings = {});

} // namespace platform::nav
