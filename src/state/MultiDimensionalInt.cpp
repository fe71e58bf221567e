/*
 * Reads one wave from a JSON object, passing each known key to the reader for its list type and
 * stopping at the first failure.
 */
#include "state/MultiDimensionalInt.hpp"

#include "platform/data/Reflect.hpp"

#include <nlohmann/json.hpp>

namespace platform {

void FieldTraits<game::MultiDimensionalInt>::read(game::MultiDimensionalInt& v, const nlohmann::json& j,
                                                  LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.fail("expected " + expected() + ", got " + describeJson(j));
        return;
    }
    // Keys may come in any order, and a list whose key is absent is left untouched.
    for (const auto& [key, value] : j.items()) {
        PointerScope scope(ctx, key);
        if (key == "NpcCounts") {
            FieldTraits<std::vector<std::int32_t>>::read(v.NpcCounts, value, ctx);
        } else if (key == "NpcLoads") {
            FieldTraits<std::vector<std::int32_t>>::read(v.NpcLoads, value, ctx);
        } else if (key == "NpcDelay") {
            FieldTraits<std::vector<float>>::read(v.NpcDelay, value, ctx);
        } else if (key == "NpcTypes") {
            FieldTraits<std::vector<TemplateRef>>::read(v.NpcTypes, value, ctx);
        } else {
            // A misspelt key is reported instead of leaving its list silently empty.
            ctx.fail("unknown list \"" + key + "\" of a wave (NpcCounts, NpcLoads, NpcDelay, NpcTypes)");
        }
        // Also catches failures inside the list readers; lists read earlier stay filled.
        if (ctx.failed()) {
            return;
        }
    }
}

} // namespace platform
