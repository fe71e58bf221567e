#pragma once

#include "platform/ads/AdServices.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {

/// The top banner: one object kept across scene changes (a copy brought by a later scene
/// destroys itself as it is created), whose banner lives until bannerdestroyy.
class BannerToppp : public platform::Behaviour {
public:
    /// The SDK's banner view; empty until requested. Not scene data (see InterstitialAds.inter).
    platform::AdBannerView banner;
    /// The one kept banner object, shared by every instance.
    static platform::Handle<platform::GameObject> BannerGameobject;

    void awake() override;
    void start() override;
    /// The banner goes with its object.
    void onDestroy() override;

    /// Creates a top banner for the top banner unit, loads it and keeps it in `banner` (a banner
    /// requested before is destroyed first).
    void RequestBanner();
    void bannerdestroyy();

    static void reflect(platform::TypeBuilder<BannerToppp>& t);
};

} // namespace game
