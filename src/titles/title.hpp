#pragma once
// Typed titles: an object named "title1", "title2" or "title3" types its title letter by letter,
// a copy of the letter template every 0.1 s, each title after its own delay. Objects with other
// names type nothing.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace game {

class title final : public platform::Behaviour {
public:
    /// The three titles split into characters, shared by every instance.
    static inline std::string characters1;
    static inline std::string characters2;
    static inline std::string characters3;

    std::string title1 = "YOUR FIRST TITLE";
    std::string title2 = "YOUR SECOND TITLE";
    std::string title3 = "ADD AS MANY TITLES, AS YOU NEED";
    /// The letter template.
    platform::TemplateRef t_l;
    float t = 0.0f;
    float t_general = 0.0f;
    int let_n = 0;
    float delay = 3.0f;
    bool t1_stop = false;
    bool t2_stop = false;
    bool t3_stop = false;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<title>& t);

private:
    /// Types the next letter of `characters` when its 0.1 s are up; sets `stop` after the last.
    void type(const std::string& characters, float spacing, bool& stop);
};

} // namespace game
