/*
 * Implements the store that keeps its values only in memory, plus the sorted copy that
 * SqliteStore's entries() returns too.
 */
#include "platform/store/KeyStore.hpp"

#include <algorithm>

namespace platform {

KeyStore::~KeyStore() = default;

namespace {

class MemoryStore final : public KeyStore {
public:
    std::int32_t getInt(std::string_view key) const override {
        const auto it = mValues.find(key);
        return it == mValues.end() ? 0 : it->second;
    }

    void setInt(std::string_view key, std::int32_t value) override {
        // Overwriting a known key builds no string; only the first store of a key copies its bytes
        // into the map.
        if (const auto it = mValues.find(key); it != mValues.end()) {
            it->second = value;
        } else {
            mValues.emplace(std::string(key), value);
        }
    }

    std::vector<std::pair<std::string, std::int32_t>> entries() const override { return sortedEntries(mValues); }

private:
    KeyMap mValues;
};

} // namespace

std::unique_ptr<KeyStore> makeMemoryStore() {
    return std::make_unique<MemoryStore>();
}

std::vector<std::pair<std::string, std::int32_t>> sortedEntries(const KeyMap& map) {
    std::vector<std::pair<std::string, std::int32_t>> result(map.begin(), map.end());
    // Map keys are unique, so no ties arise and the order is fully determined; bytes compare as
    // unsigned, putting "Gold" before "gold".
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

} // namespace platform
