#pragma once
// The one music object of the menu scenes: it survives scene changes, owns the menu banner and
// removes itself (and the banner) as soon as the loading screen is the active scene.

#include "platform/ads/AdServices.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class Music final : public platform::Behaviour {
public:
    /// The menu banner (a view of the advertising services; not scene data).
    platform::AdBannerView bannerdown;
    /// The kept music object, shared by every instance (empty at first).
    static inline platform::Handle<platform::GameObject> music;

    /// Keeps this object across loads, unless another one is kept already (then this one goes).
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void Rate();
    void RequestBanner();
    void bannerdestroyy();

    static void reflect(platform::TypeBuilder<Music>& t);
};

} // namespace game
