#pragma once
// The level's target read-out: "Target Score: " followed by the target, and on a second line the
// wave (survival), the day of a non-stop run, the day past the last story level, or the day and
// the place of a story level ("\n DAY 5 GRANDPA"). Refreshed each frame outside free mode.

#include "state/GoldReadout.hpp"

namespace game {

class Goldtext2 final : public GoldReadout {
public:
    void update() override;

    static void reflect(platform::TypeBuilder<Goldtext2>& t);

    /// The keys the text is made of.
    struct Shown {
        std::int32_t gold = 0;
        std::int32_t survival = 0;
        std::int32_t nonStop = 0;
        std::int32_t level = 0;
        std::int32_t map = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    /// The read-out's text for these keys.
    static std::string targetText(const Shown& keys);

private:
    Shown mShown;
    bool mDrawn = false;
};

} // namespace game
