#pragma once
// What the kit reads and writes of the game's `WaveManager`: the spawn points add to its kill
// count while the reference to it is set and the component is enabled. The game's WaveManager
// derives from this class and registers the field in its reflection with reflectLink(t).

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace kit {

class WaveLink : public platform::Behaviour {
public:
    /// NPCs of the wave killed so far; raised by the spawn points.
    int killedNpcs = 0;

    template <typename T>
    static void reflectLink(platform::TypeBuilder<T>& t) {
        t.field("killedNpcs", &WaveLink::killedNpcs);
    }

protected:
    WaveLink() = default;
};

} // namespace kit
