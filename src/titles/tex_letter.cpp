#include "titles/tex_letter.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

#include <cmath>

namespace game {

void tex_letter::start() {
    platform::Random& random = world().random();
    if (auto* sparkle = gameObject().get<platform::ParticleEmitter>()) {
        sparkle->setStartDelay(random.rangeClosed(0.0f, 2.0f));
    }
    transform().translate({0.0f, random.rangeClosed(-1.5f, 1.5f), 0.0f}, platform::Space::world);
    name = random.rangeInclusive(0, 25);
    // The texture list is scene data: a letter without its texture keeps the material it has. A
    // sprite drawn as a 3D text shows the letter itself.
    if (name < static_cast<int>(tex.size())) {
        if (auto* renderer = gameObject().get<platform::MeshRenderer>()) {
            renderer->material().setTexture("_MainTex", tex[static_cast<std::size_t>(name)]);
        }
    }
    const char letter[2] = {static_cast<char>('A' + name), '\0'};
    titles::setText(gameObject(), letter);
    pos = transform().position();
    rand = random.rangeClosed(0.5f, 2.0f);
}

void tex_letter::update() {
    t += world().clock().deltaTime();
    transform().setPosition(pos + platform::Vec3{0.0f, 3.0f * std::sin(t * rand), 0.0f});
}

void tex_letter::reflect(platform::TypeBuilder<tex_letter>& t) {
    t.field("tex", &tex_letter::tex)
        .field("name", &tex_letter::name)
        .field("pos", &tex_letter::pos)
        .field("rand", &tex_letter::rand)
        .field("t", &tex_letter::t);
}

} // namespace game
