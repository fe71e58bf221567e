#pragma once
// The level's page, lying where its pageposition put it: the player takes it with the use action
// ("PickUpItem"), which stores "Page" = 1 and plays the page's sound where it lay; the page is then
// gone. "Page" tells of the running level's page, so the page clears it when the level starts (a
// page taken in an earlier level does not count).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class PagePickup final : public platform::Behaviour {
public:
    /// Played once where the page lay when it is taken.
    platform::AssetRef pickupSound;

    void start() override;
    void PickUpItem();

    static void reflect(platform::TypeBuilder<PagePickup>& t);

private:
    bool mTaken = false;
};

} // namespace game
