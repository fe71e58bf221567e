/*
 * Turns one use message into the right reaction for a piece of furniture, looked up by the
 * object's name. PickUpItem asks kindOf for the kind and, for two-way pieces, the clip names, then
 * plays a clip on a holder above or swaps two children. The open flag is the state that carries
 * over between uses: it picks the direction for two-way pieces and the remote, and blocks a second
 * opening of the book and the closet.
 */
#include "level/opencommode.hpp"

#include "level/UsablePiece.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

#include <array>

namespace game {

namespace {

// Names are matched exactly, case included. The columns are name, close clip, open clip, in the
// order of Row's fields; swapping the last two would make a piece play the wrong clip.
constexpr std::array<opencommode::Row, 9> kTwoWay{{
    {"FPH_Commode_001", "FPH_Commode_Close01", "FPH_Commode_Open01"},
    {"FPH_Commode_002", "FPH_Commode_Close02", "FPH_Commode_Open02"},
    {"FPH_Commode_003", "FPH_Commode_Close03", "FPH_Commode_Open03"},
    {"FPH_BedSideTable_001", "FPH_BedsideTable_Close", "FPH_BedsideTable_Open"},
    {"FPH_BedSideTableTwo_001", "FPH_BedsideTable2up_Close", "FPH_BedsideTable2up_Open"},
    {"FPH_BedSideTableTwo_002", "FPH_BedsideTable2down_Close", "FPH_BedsideTable2down_Open"},
    {"DoorCabinet01", "Cabinetrightclose", "Cabinetrightopen"},
    {"DoorCabinet02", "Cabinetleftclose", "Cabinetleftopen"},
    {"FPH_Closet_002", "closet2close", "closet2open"},
}};

constexpr float kClosetVolume = 1.0F;

} // namespace

// Searches the table first, then the single names. The row pointer is written only for twoWay and
// points into the static table, so it stays valid after the call; a caller that needs only the
// kind may pass null.
opencommode::Kind opencommode::kindOf(std::string_view name, const Row** row) {
    for (const Row& r : kTwoWay) {
        if (r.name == name) {
            if (row != nullptr) {
                *row = &r;
            }
            return Kind::twoWay;
        }
    }
    if (name == "book_open") {
        return Kind::book;
    }
    if (name == "LogHouse_RemoteControl") {
        return Kind::remote;
    }
    if (name == "FPH_Closet_001") {
        return Kind::closet;
    }
    return Kind::none;
}

void opencommode::start() {
    myTransform = platform::Handle<platform::Transform>(&transform());
}

void opencommode::playOnParent(std::string_view clip) {
    // The model that holds the piece; a piece that sits deeper in it (the book on its shelf) uses
    // the nearest holder above.
    for (platform::Transform* up = transform().parent(); up != nullptr; up = up->parent()) {
        // The first ancestor with an animation takes the clip and ends the search, so holders
        // further up are not touched. With none found, the clip is silently skipped.
        if (auto* animation = up->gameObject().get<platform::Animation>()) {
            animation->play(clip);
            return;
        }
    }
}

void opencommode::play(const platform::AssetRef& clip, float volume) {
    playUseSound(world(), clip, transform().position(), volume);
}

void opencommode::showChild(int index, bool shown) {
    const auto& children = transform().children();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An index past the last child does nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < children.size()) {
        children[static_cast<std::size_t>(index)]->gameObject().setActive(shown);
    }
}

void opencommode::PickUpItem() {
    const Row* row = nullptr;
    switch (kindOf(gameObject().name(), &row)) {
    // Here row is set, because kindOf fills it whenever it returns twoWay. The flag is read before
    // it is flipped: a shut piece plays its open clip and pickupSound, and the next use plays the
    // close clip and closeSound.
    case Kind::twoWay: {
        const platform::AssetRef* sound = nullptr;
        if (open) {
            playOnParent(row->close);
            open = false;
            sound = &closeSound;
        } else {
            playOnParent(row->open);
            open = true;
            sound = &pickupSound;
        }
        retard();
        play(*sound, kUseVolume);
        play(fullSound, kUseVolume);
        break;
    }
    case Kind::book:
        // Nothing sets open back for this kind, so later uses do nothing.
        if (!open) {
            playOnParent("Library");
            open = true;
            retard();
            play(pickupSound, kUseVolume);
        }
        break;
    case Kind::remote:
        // Children 0 and 1 are shown in turn: open means child 0 is visible and child 1 hidden.
        // Only switching to open makes a sound.
        if (open) {
            showChild(0, false);
            showChild(1, true);
            open = false;
            retard();
        } else {
            showChild(0, true);
            showChild(1, false);
            open = true;
            retard();
            play(pickupSound, kUseVolume);
        }
        break;
    case Kind::closet:
        if (!open) {
            playOnParent("closet");
            open = true;
            retard();
            play(pickupSound, kClosetVolume);
            // Drops the object's tag, so code that finds usable pieces by tag no longer matches
            // this one.
            gameObject().setTag("Untagged");
        }
        // Outside the test, so it also sounds when a use arrives after the closet is already open.
        play(fullSound, kUseVolume);
        break;
    case Kind::none:
        break;
    }
}

void opencommode::reflect(platform::TypeBuilder<opencommode>& t) {
    t.field("myTransform", &opencommode::myTransform)
        .field("open", &opencommode::open)
        .field("pickupSound", &opencommode::pickupSound)
        .field("fullSound", &opencommode::fullSound)
        .field("closeSound", &opencommode::closeSound);
    t.message("PickUpItem", &opencommode::PickUpItem);
    t.operation("PickUpItem", &opencommode::PickUpItem);
}

} // namespace game
