#pragma once
// The level's score read-out: "Score: " followed by the gold collected in the level. Refreshed
// each frame outside free mode, and at once by `UpdateGold` (pop-ups and money pick-ups call it,
// in free mode too).

#include "state/GoldReadout.hpp"

namespace game {

class GoldText final : public GoldReadout {
public:
    void update() override;
    /// Shows the collected gold now, whatever the mode.
    void UpdateGold();

    static void reflect(platform::TypeBuilder<GoldText>& t);

private:
    void showGold();

    std::int32_t mShown = 0;
    bool mDrawn = false;
};

} // namespace game
