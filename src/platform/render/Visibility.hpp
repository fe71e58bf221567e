#pragma once
// What a view leaves out besides what lies outside its frustum: meshes too far away (past the fog,
// or too small for their distance to show as more than a speck) and rooms that cannot be seen from
// the room the camera is in. A scene sets it in its "render" settings under "cull":
//
//   "cull": {"distance": 90, "detailPixels": 3.5,
//            "rooms": [{"name": "hall", "box": [x0, y0, z0, x1, y1, z1], "sees": ["kitchen", "outside"]}]}

#include "platform/core/Math.hpp"
#include "platform/render/Frustum.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct RenderSettings;

/// A room of an indoor map: a box, and the rooms seen from inside it through its doorways and
/// windows (always itself; "outside" is everywhere no room's box holds).
struct VisibilityRoom {
    std::string name;
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    /// Bit i: room i shows from this one; bit kOutsideBit: the space outside every room does.
    std::uint64_t sees = 0;
};

/// Where a view is seen from, worked out once per view.
struct ViewPoint {
    Vec3 eye{0.0f};
    /// The room holding the eye, or Visibility::kOutside.
    int room = -1;
    /// Nothing whose nearest point lies farther is drawn; 0 or less: no limit.
    float distance = 0.0f;
    /// A mesh is drawn up to this many times its bounding radius away (where its radius spans the
    /// scene's detailPixels); 0: however small.
    float sizeRatio = 0.0f;
};

class Visibility {
public:
    static constexpr int kMaxRooms = 63;
    static constexpr int kOutsideBit = 63;
    /// In no room's box.
    static constexpr int kOutside = -1;
    /// Reaching over several rooms (a floor, a long wall, a character walking about): never left
    /// out because of rooms.
    static constexpr int kAnyRoom = -2;
    /// A mesh counts as in a room while its bounds stick out of the box by no more than this
    /// (furniture against a wall, a lamp in the ceiling).
    static constexpr float kRoomSlack = 0.5f;

    /// Reads a scene's "cull" settings (null: none); a bad entry is logged with its key and skipped.
    void load(const nlohmann::json* cull);

    /// The distance set by the scene, 0 when it leaves it to the fog.
    float distance() const { return mDistance; }
    /// A mesh is drawn while its bounding radius spans at least this many pixels of the view; 0:
    /// however small.
    float detailPixels() const { return mDetailPixels; }
    const std::vector<VisibilityRoom>& rooms() const { return mRooms; }

    /// The room whose box holds `point` (the first listed), or kOutside.
    int roomAt(Vec3 point) const;
    /// The room a mesh of these world bounds is in: the one holding its centre when the bounds
    /// stay within its box give or take kRoomSlack; kOutside when no box comes near it; kAnyRoom
    /// when it reaches over a room's edge.
    int roomHolding(const BoundingSphere& bounds) const;
    /// Whether what is in room `to` can show to an eye in room `from`.
    bool sees(int from, int to) const;
    /// The bit of a mesh's room in a light's rooms (LightReach::rooms): kOutsideBit for kOutside,
    /// 0 for kAnyRoom (lit by every light).
    static std::uint64_t roomBit(int room);
    /// The rooms a light at `position` lights: those seen from its room (all when the scene lists
    /// no rooms).
    std::uint64_t litFrom(Vec3 position) const;

    /// The view from `eye`: its room, the scene's distance or else the fog's end (where everything
    /// has turned to the fog's colour), and the size ratio for a view of `pixelsPerRadian` (its
    /// height in pixels over its field of view: a zoomed or sharper view keeps more detail).
    ViewPoint viewFrom(Vec3 eye, const RenderSettings& look, float pixelsPerRadian) const;
    /// Pixels per radian at the middle of a view `height` pixels high with that vertical field of
    /// view (degrees).
    static float pixelsPerRadian(float height, float fieldOfView);
    /// Whether a mesh of world bounds `bounds` in `room` (from roomHolding) may show from `view`:
    /// not past the view's distance, nor past its own `drawDistance` (0: the view's size ratio times its
    /// radius), nor in a room the view's room does not see.
    bool shows(const ViewPoint& view, const BoundingSphere& bounds, int room, float drawDistance) const;

private:
    float mDistance = 0.0f;
    float mDetailPixels = 0.0f;
    std::vector<VisibilityRoom> mRooms;
};

} // namespace platform
