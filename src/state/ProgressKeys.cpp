/*
 * Updates stored integers by reading, computing and writing back.
 */
#include "state/ProgressKeys.hpp"

#include "platform/core/Saturate.hpp"

namespace game {

// A stored 5 counts as off and becomes 1.
void toggleKey(platform::KeyStore& store, std::string_view key) {
    store.setInt(key, store.getInt(key) == 1 ? 0 : 1);
}

void addToKey(platform::KeyStore& store, std::string_view key, std::int32_t amount) {
    store.setInt(key, platform::addSaturating(store.getInt(key), amount));
}

} // namespace game
