#pragma once
// A piece of furniture the player uses ("PickUpItem"): drawers, bedside tables, cabinet doors and
// closets that open and close, a bookcase and a closet door that open once, a remote control that
// switches. The object's own name picks what it does (furniture the table does not name does
// nothing); the clips play on the animation of the object's parent, the placed model that holds
// the piece. While a piece moves its collider is off for a second, so it cannot be used again.

#include "level/UsablePiece.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string_view>

namespace platform {
class Transform;
}

namespace game {

class opencommode final : public UsablePiece {
public:
    /// One two-way piece: its name and the clips that close and open it.
    struct Row {
        std::string_view name;
        std::string_view close;
        std::string_view open;
    };
    /// What a name does.
    enum class Kind { none, twoWay, book, remote, closet };

    platform::Handle<platform::Transform> myTransform;
    bool open = false;
    /// Played when the piece opens.
    platform::AssetRef pickupSound;
    /// Played after every use of the two-way pieces and of the closet that opens once.
    platform::AssetRef fullSound;
    /// Played when the piece closes.
    platform::AssetRef closeSound;

    void start() override;

    void PickUpItem();

    /// What the piece named `name` does, and its clips when it opens and closes both ways.
    static Kind kindOf(std::string_view name, const Row** row);

    static void reflect(platform::TypeBuilder<opencommode>& t);

private:
    void playOnParent(std::string_view clip);
    void play(const platform::AssetRef& clip, float volume);
    void showChild(int index, bool shown);
};

} // namespace game
