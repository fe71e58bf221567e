/*
 * Decides whether a mesh can be left out of a view because of its distance, its size on screen or
 * the room it is in. load turns the scene's settings into limits and a list of boxes, each with a
 * 64-bit mask of what it sees, and the other methods only read that state. roomHolding gives a
 * mesh its room and viewFrom prepares the eye's side once, then shows compares the two. Room
 * numbers are positions in mRooms, so numbers and masks taken before another load no longer apply
 * after it.
 */
#include "platform/render/Visibility.hpp"

#include "platform/core/Log.hpp"
#include "platform/render/RenderSystem.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace platform {

namespace {

// i must be 0 to 63, as a shift by 64 or more is undefined; callers check the range first.
constexpr std::uint64_t bit(int i) {
    return std::uint64_t{1} << static_cast<unsigned>(i);
}

// Faces count as inside. A negative slack shrinks the box, which roomHolding uses to keep a sphere
// clear of the walls.
bool holds(const VisibilityRoom& room, Vec3 p, float slack) {
    return p.x >= room.min.x - slack && p.x <= room.max.x + slack && p.y >= room.min.y - slack &&
           p.y <= room.max.y + slack && p.z >= room.min.z - slack && p.z <= room.max.z + slack;
}

/// A non-negative number at `key`, or `fallback` (logged when present but not one).
float readDistance(const nlohmann::json& j, const char* key, float fallback) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return fallback;
    }
    // The type check must come first, because get<float> throws on a value such as a string.
    if (!it->is_number() || it->get<float>() < 0.0f) {
        log::warning("scene render setting \"cull/{}\": expected a number of at least 0", key);
        return fallback;
    }
    return it->get<float>();
}

} // namespace

// Starts from a blank object so that nothing of an earlier scene survives. The distances are read
// before the rooms and stay in force even when the room list is rejected.
void Visibility::load(const nlohmann::json* cull) {
    *this = Visibility{};
    if (cull == nullptr) {
        return;
    }
    if (!cull->is_object()) {
        log::warning("scene render setting \"cull\": expected an object");
        return;
    }
    mDistance = readDistance(*cull, "distance", 0.0f);
    mDetailPixels = readDistance(*cull, "detailPixels", 0.0f);
    const auto rooms = cull->find("rooms");
    if (rooms == cull->end()) {
        return;
    }
    if (!rooms->is_array()) {
        log::warning("scene render setting \"cull/rooms\": expected a list of rooms");
        return;
    }
    // First the boxes, so a room may see one listed after it.
    std::vector<const nlohmann::json*> seen;
    for (std::size_t i = 0; i < rooms->size(); ++i) {
        const nlohmann::json& r = (*rooms)[i];
        const auto name = r.find("name");
        const auto box = r.find("box");
        const bool boxOk = box != r.end() && box->is_array() && box->size() == 6 &&
                           std::all_of(box->begin(), box->end(), [](const nlohmann::json& v) { return v.is_number(); });
        // "outside" is refused as a name because "sees" lists use it for the space beyond the
        // rooms. The lookups above may run before the is_object test, since find on any other JSON
        // value returns end().
        if (!r.is_object() || name == r.end() || !name->is_string() || name->get<std::string>() == "outside" ||
            !boxOk) {
            log::warning("scene render setting \"cull/rooms/{}\": expected {{\"name\": NAME (not \"outside\"), "
                         "\"box\": [x0, y0, z0, x1, y1, z1], \"sees\": [NAME, ...]}}; the room is left out",
                         i);
            continue;
        }
        // Rooms take bits 0 to 62, leaving bit 63 for the outside.
        if (mRooms.size() >= static_cast<std::size_t>(kMaxRooms)) {
            log::warning("scene render setting \"cull/rooms/{}\": at most {} rooms; the rest are left out", i,
                         kMaxRooms);
            break;
        }
        VisibilityRoom& room = mRooms.emplace_back();
        room.name = name->get<std::string>();
        const Vec3 a{(*box)[0].get<float>(), (*box)[1].get<float>(), (*box)[2].get<float>()};
        const Vec3 b{(*box)[3].get<float>(), (*box)[4].get<float>(), (*box)[5].get<float>()};
        // Sorting each axis lets a scene give any two opposite corners: x values 5 and 1 become
        // min 1 and max 5.
        room.min = glm::min(a, b);
        room.max = glm::max(a, b);
        room.sees = bit(static_cast<int>(mRooms.size() - 1));
        seen.push_back(&r);
    }
    // What one room sees through a doorway sees it back.
    for (std::size_t i = 0; i < mRooms.size(); ++i) {
        const auto list = seen[i]->find("sees");
        if (list == seen[i]->end()) {
            continue;
        }
        if (!list->is_array()) {
            log::warning("scene render setting \"cull/rooms\" room \"{}\": \"sees\" expected a list of room names",
                         mRooms[i].name);
            continue;
        }
        for (const nlohmann::json& other : *list) {
            const std::string otherName = other.is_string() ? other.get<std::string>() : std::string{};
            if (otherName == "outside") {
                mRooms[i].sees |= bit(kOutsideBit);
                continue;
            }
            const auto found = std::find_if(mRooms.begin(), mRooms.end(),
                                            [&](const VisibilityRoom& r) { return r.name == otherName; });
            if (found == mRooms.end()) {
                log::warning("scene render setting \"cull/rooms\" room \"{}\" sees {}: no room of that name (expected "
                             "a listed room or \"outside\")",
                             mRooms[i].name, other.dump());
                continue;
            }
            const auto j = static_cast<std::size_t>(found - mRooms.begin());
            // Both masks are set, so listing a pair once is enough: if room 0 names room 1, both
            // end up with bits 0 and 1. Sight is not passed on, so a room visible through a second
            // one must be listed itself.
            mRooms[i].sees |= bit(static_cast<int>(j));
            mRooms[j].sees |= bit(static_cast<int>(i));
        }
    }
}

int Visibility::roomAt(Vec3 point) const {
    for (std::size_t i = 0; i < mRooms.size(); ++i) {
        if (holds(mRooms[i], point, 0.0f)) {
            return static_cast<int>(i);
        }
    }
    return kOutside;
}

int Visibility::roomHolding(const BoundingSphere& bounds) const {
    if (mRooms.empty()) {
        return kAnyRoom;
    }
    // How far inside each face the centre must lie. A radius of 0.75 gives 0.25; at 0.5 or less
    // the centre alone decides.
    const float reach = bounds.radius - kRoomSlack;
    bool touches = false;
    for (std::size_t i = 0; i < mRooms.size(); ++i) {
        const VisibilityRoom& room = mRooms[i];
        if (holds(room, bounds.centre, 0.0f) && (reach <= 0.0f || holds(room, bounds.centre, -reach))) {
            return static_cast<int>(i);
        }
        // Only remembered, not returned, because a later room may still hold the whole mesh. Slack
        // is applied per axis, so near corners this leans towards kAnyRoom, which never hides
        // anything.
        touches = touches || holds(room, bounds.centre, bounds.radius + kRoomSlack);
    }
    return touches ? kAnyRoom : kOutside;
}

bool Visibility::sees(int from, int to) const {
    if (to == kAnyRoom || from == kAnyRoom || from == to) {
        return true;
    }
    const auto count = static_cast<int>(mRooms.size());
    // The outside has no mask of its own, so the question is turned round and the target room is
    // asked whether it sees out.
    if (from == kOutside) {
        return to >= 0 && to < count && (mRooms[static_cast<std::size_t>(to)].sees & bit(kOutsideBit)) != 0;
    }
    // An eye in an unknown room hides nothing.
    if (from < 0 || from >= count) {
        return true;
    }
    const int b = to == kOutside ? kOutsideBit : to;
    return b >= 0 && b < 64 && (mRooms[static_cast<std::size_t>(from)].sees & bit(b)) != 0;
}

std::uint64_t Visibility::roomBit(int room) {
    if (room == kOutside) {
        return bit(kOutsideBit);
    }
    return room >= 0 && room < kMaxRooms ? bit(room) : 0;
}

std::uint64_t Visibility::litFrom(Vec3 position) const {
    if (mRooms.empty()) {
        return ~std::uint64_t{0};
    }
    const int room = roomAt(position);
    if (room >= 0) {
        return mRooms[static_cast<std::size_t>(room)].sees;
    }
    // From outside, light reaches the outside itself and each room whose mask has the outside bit.
    std::uint64_t lit = bit(kOutsideBit);
    for (std::size_t i = 0; i < mRooms.size(); ++i) {
        if ((mRooms[i].sees & bit(kOutsideBit)) != 0) {
            lit |= bit(static_cast<int>(i));
        }
    }
    return lit;
}

// A ratio of 0 switches the size limit off. At 935 pixels per radian and 3.5 detailPixels it is
// about 267, so a mesh of radius 0.1 is kept up to about 26.7 units away.
ViewPoint Visibility::viewFrom(Vec3 eye, const RenderSettings& look, float pixelsPerRadian) const {
    return {eye, roomAt(eye),
            mDistance > 0.0f ? mDistance
            : look.fog       ? look.fogEnd
                             : 0.0f,
            mDetailPixels > 0.0f && pixelsPerRadian > 0.0f ? pixelsPerRadian / mDetailPixels : 0.0f};
}

float Visibility::pixelsPerRadian(float height, float fieldOfView) {
    // The clamp keeps the tangent away from 0, which would divide by zero, and from its pole at
    // 180 degrees. A height of 1080 at 90 degrees gives 540.
    const float t = std::tan(glm::radians(std::clamp(fieldOfView, 0.1f, 179.0f)) * 0.5f);
    return height * 0.5f / t;
}

bool Visibility::shows(const ViewPoint& view, const BoundingSphere& bounds, int room, float drawDistance) const {
    // Negative when the eye is inside the bounds, so neither distance limit can then hide the
    // mesh.
    const float nearest = glm::length(bounds.centre - view.eye) - bounds.radius;
    if (view.distance > 0.0f && nearest > view.distance) {
        return false;
    }
    // A mesh's own distance replaces the size rule but not the view's limit above. With no own
    // distance, a zero radius gives 0 here and so no limit.
    const float own = drawDistance > 0.0f ? drawDistance : view.sizeRatio * bounds.radius;
    if (own > 0.0f && nearest > own) {
        return false;
    }
    return sees(view.room, room);
}

} // namespace platform
