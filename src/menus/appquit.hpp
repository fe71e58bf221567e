#pragma once
// One kept object that ends the game as soon as it is sent to the background (the window is
// minimised or hidden).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class appquit final : public platform::Behaviour {
public:
    bool forceExit = false;
    /// The kept object, shared by every instance (empty at first).
    static inline platform::Handle<platform::GameObject> appquitonpause;

    void awake() override;
    void onApplicationPause(bool paused) override;
    void update() override;

    static void reflect(platform::TypeBuilder<appquit>& t);
};

} // namespace game
