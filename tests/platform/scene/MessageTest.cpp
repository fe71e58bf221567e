// Messages by name: to one object, up through its ancestors, down through its descendants.

#include "SceneTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scene_test;
using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Builds small object trees whose recorders write "label: text" when a handler runs, sends a
// message by name through the world and compares the notes left behind. The lifecycle hooks write
// to the same log as "label.hook", so the expectations read it through notes(), which drops those
// entries. Objects come from listener(), awake with one recorder, or from dormantWithRecorders(),
// which the tests wake before sending.
class Messages : public SceneTest {
protected:
    Recorder& listener(std::string name, GameObject* parent = nullptr) {
        return spawn(std::move(name), {}, parent != nullptr ? &parent->transform() : nullptr);
    }
    // Tells handler notes from hook entries by the ": " separator: "Player: Hit 5" is kept,
    // "Player.awake" is dropped. A label that itself contains ": " would let its hook entries
    // through.
    Log notes() const {
        Log out;
        for (const std::string& e : mLog) {
            if (e.find(": ") != std::string::npos) {
                out.push_back(e);
            }
        }
        return out;
    }
};

TEST_F(Messages, sendMessageReachesEveryComponentWithTheHandlerInComponentOrder) {
    // With a count of 1 the label is plain "Player", without "#1". The recorder added below needs
    // its own label, or the two notes could not be told apart.
    GameObject& player = dormantWithRecorders("Player", 1);
    player.add<Marker>(); // no handler: skipped
    player.add<Recorder>().label = "Player#2";
    world().wake(player);

    world().sendMessage(player, "Hit", 5);

    EXPECT_THAT(notes(), ElementsAre("Player: Hit 5", "Player#2: Hit 5"));
}

TEST_F(Messages, aMessageWithoutAReceiverIsFine) {
    GameObject& empty = world().createObject("Empty");
    Recorder& deaf = listener("Deaf");

    world().sendMessage(empty, "Hit", 5);
    // The recorder type registers only Hit, Ping and Die, so this name finds a component but no
    // handler, while "Empty" above has no component at all.
    world().sendMessage(deaf.gameObject(), "NoSuchHandler");
    world().broadcastMessage(deaf.gameObject(), "NoSuchHandler");

    EXPECT_THAT(notes(), IsEmpty());
}

TEST_F(Messages, aHandlerWithoutAParameterIsStillCalledWhenAnArgumentIsSent) {
    Recorder& door = listener("Door");

    world().sendMessage(door.gameObject(), "Ping", 3);
    world().sendMessage(door.gameObject(), "Ping");

    EXPECT_THAT(notes(), ElementsAre("Door: Ping", "Door: Ping"));
}

TEST_F(Messages, sendMessageUpwardsReachesTheObjectThenEachAncestor) {
    Recorder& root = listener("Root");
    Recorder& parent = listener("Parent", &root.gameObject());
    Recorder& used = listener("Used", &parent.gameObject());
    // Sibling and Below lie off the path from Used to the root. ElementsAre matches the whole
    // list, so a note from either would fail the test.
    listener("Sibling", &parent.gameObject());
    listener("Below", &used.gameObject());

    world().sendMessageUpwards(used.gameObject(), "Hit", 1);

    EXPECT_THAT(notes(), ElementsAre("Used: Hit 1", "Parent: Hit 1", "Root: Hit 1"));
}

TEST_F(Messages, broadcastMessageReachesTheObjectAndAllItsDescendants) {
    Recorder& above = listener("Above");
    Recorder& prop = listener("Prop", &above.gameObject());
    Recorder& shard = listener("Shard", &prop.gameObject());
    listener("Splinter", &shard.gameObject());
    listener("Piece", &prop.gameObject());

    world().broadcastMessage(prop.gameObject(), "Ping");

    // Fixes who is reached but not the order of the walk. Above must be missing, since a broadcast
    // does not go up.
    EXPECT_THAT(notes(), UnorderedElementsAre("Prop: Ping", "Shard: Ping", "Splinter: Ping", "Piece: Ping"));
}

TEST_F(Messages, inactiveObjectsReceiveNothing) {
    Recorder& prop = listener("Prop");
    Recorder& hidden = listener("Hidden", &prop.gameObject());
    listener("HiddenChild", &hidden.gameObject());
    listener("Shown", &prop.gameObject());
    // Only Hidden's own flag changes, yet HiddenChild must stay silent too, because its ancestor
    // is inactive.
    hidden.gameObject().setActive(false);

    world().broadcastMessage(prop.gameObject(), "Ping");
    world().sendMessage(hidden.gameObject(), "Ping");

    EXPECT_THAT(notes(), UnorderedElementsAre("Prop: Ping", "Shown: Ping"));
}

TEST_F(Messages, aHandlerThatDestroysItsObjectEndsTheDelivery) {
    GameObject& npc = dormantWithRecorders("NPC", 2);
    world().wake(npc);

    // Both recorders have a Die handler. The first one notes and then calls destroyNow() on the
    // object, so the second must not be called.
    world().sendMessage(npc, "Die");

    EXPECT_THAT(notes(), ElementsAre("NPC#1: Die"));
}

TEST_F(Messages, callOperationCallsTheFirstComponentOfThatType) {
    GameObject& button = dormantWithRecorders("Button", 2);
    world().wake(button);

    // Operations are looked up by type name and then by operation name, apart from messages. Both
    // recorders have Fire, but the single note from Button#1 shows that the call stops at the
    // first.
    EXPECT_TRUE(world().callOperation(button, "Recorder", "Fire"));
    EXPECT_FALSE(world().callOperation(button, "Recorder", "Reload"));
    EXPECT_FALSE(world().callOperation(button, "Weapon", "Fire"));
    EXPECT_THAT(notes(), ElementsAre("Button#1: Fire"));
}

} // namespace
