#pragma once
// One wave of a WaveManager: entry i of each list belongs to spawn point i of the manager's
// NpcSpawners. In scene data a wave is an object: {"NpcCounts": [4, 4], "NpcDelay": [2, 3]};
// lists left out are empty.

#include "platform/data/FieldTraits.hpp"
#include "platform/data/LoadContext.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct MultiDimensionalInt {
    /// NPCs each spawn point creates.
    std::vector<std::int32_t> NpcCounts;
    /// Not used.
    std::vector<std::int32_t> NpcLoads;
    /// Seconds between two spawns of each spawn point.
    std::vector<float> NpcDelay;
    /// Not used here (the spawn points have their own templates).
    std::vector<platform::TemplateRef> NpcTypes;
};

} // namespace game

namespace platform {

template <>
struct FieldTraits<game::MultiDimensionalInt> {
    static std::string expected() { return "a wave {\"NpcCounts\": [...], \"NpcDelay\": [...]}"; }
    static void read(game::MultiDimensionalInt& v, const nlohmann::json& j, LoadContext& ctx);
    static void copy(game::MultiDimensionalInt& dst, const game::MultiDimensionalInt& src, const RemapTable&) {
        dst = src;
    }
    static std::string text(const game::MultiDimensionalInt& v) {
        return "{NpcCounts " + FieldTraits<std::vector<std::int32_t>>::text(v.NpcCounts) + ", NpcDelay " +
               FieldTraits<std::vector<float>>::text(v.NpcDelay) + "}";
    }
};

} // namespace platform
