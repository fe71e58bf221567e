// Furniture, doors and their templates: every piece the furniture table names opens and closes
// with its own clips on the model that holds it, cannot be used again while it moves, and the
// special pieces (the book, the closet that opens once, the remote) do what they say; doors open
// and shut, locked ones only rattle.

#include "InteractablesFixture.hpp"

#include "level/opencommode.hpp"
#include "level/opendoor.hpp"
#include "platform/anim/Animation.hpp"

#include <gmock/gmock.h>

namespace interactables_test {
namespace {

using game::opencommode;
using testing::ElementsAre;

// Starts at the piece's parent, so an Animation on the piece itself is never found, and the
// nearest ancestor that has one wins. Returns null when the walk passes the root; callers that
// dereference the result directly rely on the piece having such a holder.
platform::Animation* holderAnimation(GameObject& piece) {
    for (platform::Transform* up = piece.transform().parent(); up != nullptr; up = up->parent()) {
        if (auto* a = up->gameObject().get<platform::Animation>()) {
            return a;
        }
    }
    return nullptr;
}

// `templ` is the template name given to place(), and `path` leads from that template's root to the
// piece, with a slash for each level down.
struct Piece {
    const char* templ;
    const char* path;
};

// Every usable piece the templates ship.
constexpr Piece kPieces[] = {
    {"props/commode", "FPH_Commode_001"},
    {"props/commode", "FPH_Commode_002"},
    {"props/commode", "FPH_Commode_003"},
    {"props/bedsidetable", "FPH_BedSideTable_001"},
    {"props/bedsidetable2", "FPH_BedSideTableTwo_001"},
    {"props/bedsidetable2", "FPH_BedSideTableTwo_002"},
    {"props/cabinet", "DoorCabinet01"},
    {"props/cabinet", "DoorCabinet02"},
    {"props/wardrobe", "FPH_Closet_002"},
    {"props/wardrobe", "FPH_Closet_001"},
    {"props/bookshelf", "Shelf/book_open"},
};

// The pieces that open and close both ways.
constexpr Piece kTwoWayPieces[] = {
    {"props/commode", "FPH_Commode_001"},
    {"props/commode", "FPH_Commode_002"},
    {"props/commode", "FPH_Commode_003"},
    {"props/bedsidetable", "FPH_BedSideTable_001"},
    {"props/bedsidetable2", "FPH_BedSideTableTwo_001"},
    {"props/bedsidetable2", "FPH_BedSideTableTwo_002"},
    {"props/cabinet", "DoorCabinet01"},
    {"props/cabinet", "DoorCabinet02"},
    {"props/wardrobe", "FPH_Closet_002"},
};

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so
// "Shelf/book_open" becomes "Shelf_book_open". The template is left out of the name, so two
// entries of one table must not share a path, even when they come from different templates.
std::string pieceName(const testing::TestParamInfo<Piece>& info) {
    std::string name = info.param.path;
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

class FurnitureTest : public PropsTest, public testing::WithParamInterface<Piece> {};
// A separate suite, because a parameter list is bound to a suite: it inherits the fixture but not
// the FurnitureTest cases, and gets only the two-way table.
class TwoWayFurnitureTest : public FurnitureTest {};

TEST_P(FurnitureTest, PieceIsUsableAndItsHolderHasItsClips) {
    GameObject& root = place(GetParam().templ);
    GameObject* piece = child(root, GetParam().path);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->compareTag("Usable"));
    EXPECT_NE(piece->get<platform::Collider>(), nullptr);
    ASSERT_NE(piece->get<opencommode>(), nullptr);
    platform::Animation* animation = holderAnimation(*piece);
    ASSERT_NE(animation, nullptr);
    const opencommode::Row* row = nullptr;
    // kindOf decides by the object's name and hands back the table row through the pointer. The
    // row is read only in the two-way case; the book and the closet are checked against fixed clip
    // names instead.
    switch (opencommode::kindOf(piece->name(), &row)) {
    case opencommode::Kind::twoWay:
        EXPECT_TRUE(animation->hasState(row->open)) << row->open;
        EXPECT_TRUE(animation->hasState(row->close)) << row->close;
        break;
    case opencommode::Kind::book:
        EXPECT_TRUE(animation->hasState("Library"));
        break;
    case opencommode::Kind::closet:
        EXPECT_TRUE(animation->hasState("closet"));
        break;
    default:
        ADD_FAILURE() << piece->name() << " is not a piece of the furniture table";
    }
}

TEST_P(TwoWayFurnitureTest, OpensThenClosesAndRestsASecondBetween) {
    GameObject& root = place(GetParam().templ);
    GameObject* piece = child(root, GetParam().path);
    ASSERT_NE(piece, nullptr);
    const opencommode::Row* row = nullptr;
    // Must stay a fatal assertion: the clip names below are read through `row`, which is null
    // until kindOf finds the piece in the table.
    ASSERT_EQ(opencommode::kindOf(piece->name(), &row), opencommode::Kind::twoWay);
    frame();
    auto& furniture = *piece->get<opencommode>();
    platform::Animation& animation = *holderAnimation(*piece);
    const platform::Collider& collider = *piece->get<platform::Collider>();

    world.sendMessageUpwards(*piece, "PickUpItem");
    EXPECT_TRUE(furniture.open);
    EXPECT_TRUE(animation.isPlaying(row->open));
    EXPECT_FALSE(collider.enabled()) << "the use ray finds nothing while the piece moves";
    // Comparing the whole list, not just its last entry, also proves that one use starts exactly
    // one sound.
    EXPECT_EQ(oneShots(), std::vector<std::string>{furniture.pickupSound.name});
    // At 0.02 s a step this is 49 steps, and the 0.04 s below adds 2 more. The collider is
    // therefore still off after 0.98 s and back on by 1.02 s, which pins the rest to one second
    // within a step or so.
    run(0.98F);
    EXPECT_FALSE(collider.enabled());
    run(0.04F);
    EXPECT_TRUE(collider.enabled());

    // The second use comes only after the collider is back, as it would in play, and has to flip
    // `open` back and pick the row's other clip.
    world.sendMessageUpwards(*piece, "PickUpItem");
    EXPECT_FALSE(furniture.open);
    EXPECT_TRUE(animation.isPlaying(row->close));
}

INSTANTIATE_TEST_SUITE_P(Templates, FurnitureTest, testing::ValuesIn(kPieces), pieceName);
INSTANTIATE_TEST_SUITE_P(Templates, TwoWayFurnitureTest, testing::ValuesIn(kTwoWayPieces), pieceName);

TEST_F(PropsTest, ClosetOpensOnceWithTwoSoundsAndIsThenUntagged) {
    GameObject& wardrobe = place("props/wardrobe");
    GameObject& door = *child(wardrobe, "FPH_Closet_001");
    auto& closet = *door.get<opencommode>();
    // Give the second sound a clip the fixture has registered and that differs from the opening
    // sound, so the list below shows both sounds and their order.
    closet.fullSound = platform::AssetRef{"clip", "cash"};
    frame();
    world.sendMessageUpwards(door, "PickUpItem");
    EXPECT_TRUE(closet.open);
    EXPECT_TRUE(holderAnimation(door)->isPlaying("closet"));
    EXPECT_THAT(oneShots(), ElementsAre("door_open", "cash"));
    EXPECT_TRUE(door.compareTag("Untagged")) << "the use action ignores it from now on";
    run(1.0F);
    // Without this stop, a clip still running from the first use could not be told from one
    // started again by the second.
    holderAnimation(door)->stop();
    // The message goes straight to the door and so passes by the tag check; the piece itself has
    // to refuse. `open` staying true shows that the use did not toggle it.
    world.sendMessageUpwards(door, "PickUpItem");
    EXPECT_TRUE(closet.open);
    EXPECT_FALSE(holderAnimation(door)->isPlaying("closet"));
}

TEST_F(PropsTest, BookSwingsTheShelfOpenOnce) {
    GameObject& shelf = place("props/bookshelf");
    GameObject& book = *child(shelf, "Shelf/book_open");
    frame();
    world.sendMessageUpwards(book, "PickUpItem");
    // The book sits two levels down, but the Animation that plays is the one on the shelf's root.
    platform::Animation& animation = *shelf.get<platform::Animation>();
    EXPECT_TRUE(animation.isPlaying("Library"));
    EXPECT_THAT(oneShots(), ElementsAre("door_open"));
    run(3.0F);
    // Clears the clip of the first use, so that "Library" playing afterwards could only come from
    // the second.
    animation.stop();
    world.sendMessageUpwards(book, "PickUpItem");
    EXPECT_FALSE(animation.isPlaying("Library")) << "later uses do nothing";
}

// Built by hand, with no Animation above it: the remote works by swapping which of its children is
// active. `On` is created first and starts inactive, so the first use has a visible change to make
// in both children.
TEST_F(PropsTest, RemoteControlSwitchesItsTwoChildren) {
    GameObject& remote = object("LogHouse_RemoteControl", Vec3{0.0F});
    remote.add<platform::BoxCollider>();
    auto& piece = remote.add<opencommode>();
    piece.pickupSound = platform::AssetRef{"clip", "click_dry"};
    GameObject& on = world.createObject("On", &remote.transform());
    GameObject& off = world.createObject("Off", &remote.transform());
    on.setActive(false);
    frame();
    piece.PickUpItem();
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    EXPECT_THAT(oneShots(), ElementsAre("click_dry"));
    // Long enough for the click of the first use to have died away; were it still sounding, the
    // empty list below could not show that the second use is silent.
    run(1.1F);
    piece.PickUpItem();
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
    EXPECT_TRUE(oneShots().empty()) << "switching off is silent";
}

// The name has two digits, "FPH_Commode_01", where the table's pieces have three, as in
// "FPH_Commode_001". The holder does carry a clip, so the refusal comes from the name and not from
// a missing Animation.
TEST_F(PropsTest, PieceWithAnotherNameDoesNothing) {
    GameObject& holder = object("Holder", Vec3{0.0F});
    auto& animation = holder.add<platform::Animation>();
    platform::AnimationClip clip;
    clip.name = "FPH_Commode_Open01";
    animation.addClip(clip);
    GameObject& drawer = world.createObject("FPH_Commode_01", &holder.transform());
    auto& collider = drawer.add<platform::BoxCollider>();
    auto& piece = drawer.add<opencommode>();
    piece.pickupSound = platform::AssetRef{"clip", "drawer_open"};
    frame();
    piece.PickUpItem();
    EXPECT_FALSE(piece.open);
    EXPECT_TRUE(collider.enabled());
    EXPECT_TRUE(oneShots().empty());
}

struct DoorCase {
    const char* name;
    bool key;
    bool code;
    // Rattles expected from a single use, one for each lock that is set: 0 for an open door, 1 for
    // a key or a code, 2 for both.
    int lockedSounds;
};

class DoorTest : public PropsTest, public testing::WithParamInterface<DoorCase> {};

TEST_P(DoorTest, LockedDoorsNeverMoveAndRattleOncePerLock) {
    GameObject& door = place("props/door");
    auto& d = *door.get<game::opendoor>();
    // Both flags are overwritten before the first step, so one template serves all four cases
    // whatever locks it ships with.
    d.key = GetParam().key;
    d.code = GetParam().code;
    frame();
    platform::Animation& animation = *door.get<platform::Animation>();
    GameObject& leaf = *child(door, "Door");
    // Two uses, so that an unlocked door goes through opening (use 0) and closing (use 1), and a
    // locked one is shown to refuse again.
    for (int use = 0; use < 2; ++use) {
        // Sent to the leaf, while the door's logic sits on the root: the message has to climb to
        // reach it.
        world.sendMessageUpwards(leaf, "PickUpItem");
        const bool locked = d.key || d.code;
        if (locked) {
            EXPECT_FALSE(d.open);
            EXPECT_FALSE(animation.isPlaying());
            // The count-and-value constructor builds the expected list; with both locks it is
            // "click_dry" twice. The same count must hold on the second use, so earlier rattles
            // have to be over by then.
            EXPECT_EQ(oneShots(), std::vector<std::string>(GetParam().lockedSounds, "click_dry"));
        } else {
            EXPECT_EQ(d.open, use == 0);
            EXPECT_TRUE(animation.isPlaying(use == 0 ? "FPH_Door_Open" : "FPH_Door_Close"));
            EXPECT_EQ(oneShots().back(), use == 0 ? "door_open" : "door_close");
            EXPECT_FALSE(leaf.get<platform::Collider>()->enabled());
        }
        // A hundred steps, so the next use begins with the sounds of this one finished.
        run(2.0F);
    }
}

INSTANTIATE_TEST_SUITE_P(Locks, DoorTest,
                         testing::Values(DoorCase{"Open", false, false, 0}, DoorCase{"Key", true, false, 1},
                                         DoorCase{"Code", false, true, 1}, DoorCase{"KeyAndCode", true, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropsTest, LockedDoorTemplateIsLocked) {
    // No step is needed: the lock has to come from the template's own data.
    GameObject& door = place("props/doorLocked");
    EXPECT_TRUE(door.get<game::opendoor>()->key);
}

} // namespace
} // namespace interactables_test
