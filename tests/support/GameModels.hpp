#pragma once
// The game's models (content/models) for tests that load templates placing them, as the program
// does: one model library for the whole test program, so each file is read once.

#include "platform/data/Content.hpp"
#include "platform/render/ModelLibrary.hpp"

#include <string>

namespace platform::test {

inline void placeGameModels(ContentLibrary& library) {
    static ModelLibrary models(ESCAPADE_SOURCE_DIR "/content/models");
    library.setModelPlacer([](World& world, GameObject& holder, const std::string& name, std::string& error) {
        return models.place(world, holder, name, error);
    });
}

} // namespace platform::test
