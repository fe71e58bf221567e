#pragma once
// The game's persistent settings and progress: text keys, each naming a signed 32-bit integer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

/// Hashes std::string and std::string_view alike, so a lookup by string_view builds no string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

/// The in-memory copy every store reads from.
using KeyMap = std::unordered_map<std::string, std::int32_t, KeyHash, std::equal_to<>>;

/// Key-to-integer storage. Keys are case-sensitive byte strings ("Gold" and "gold" are two keys);
/// a key that was never stored reads 0, and no key is ever deleted. Reads never touch the disk
/// and never allocate. Not thread-safe: the game uses its store from the main thread only.
class KeyStore {
public:
    virtual ~KeyStore();

    /// The value last stored under `key`, or 0 when nothing ever was.
    virtual std::int32_t getInt(std::string_view key) const = 0;
    /// Stores `value` under `key`; `key` need only live for the call. The next getInt sees it at
    /// once; a persistent store has also handed it to the operating system when this returns, so
    /// it survives the game being killed.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    /// Every stored key with its value, sorted by key bytes. A copy that stays valid after the
    /// store is gone; for debugging and automation, as it copies the whole store.
    virtual std::vector<std::pair<std::string, std::int32_t>> entries() const = 0;
};

/// A store that lives only as long as the returned object: for tests and tools.
std::unique_ptr<KeyStore> makeMemoryStore();

/// `map`'s entries sorted by key, in the shape KeyStore::entries returns.
std::vector<std::pair<std::string, std::int32_t>> sortedEntries(const KeyMap& map);

} // namespace platform
