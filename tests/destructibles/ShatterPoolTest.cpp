/*
 * Checks that breaking a prop reuses pieces and voices of one pool per world instead of creating
 * objects. Tests put a shatter component on a crate, step the world so that the pool exists, then
 * break the crate and look at the pieces found under the pool's object. Pieces fly, shrink over
 * their lifetime and go back to rest, and when all are out the oldest are thrown again. Object and
 * allocation counts are taken after the pool is set up, because its setup is the part that may
 * create things.
 */
#include "AllocationCounter.hpp"
#include "DestructiblesFixture.hpp"

#include "destructibles/MeshShatter.hpp"
#include "destructibles/ShatterPool.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"

#include <algorithm>

namespace destructibles_test {
namespace {

class ShatterPoolTest : public DestructiblesTest {
protected:
    // The lifetime of 1 s lets the tests read run times directly as fractions of a piece's life.
    game::BreakableObject& shatteringCrate(const std::string& name, Vec3 position, int pieces) {
        game::BreakableObject& c = crate(name, position);
        auto& shatter = c.gameObject().add<game::MeshShatter>();
        shatter.pieces = pieces;
        shatter.lifetime = 1.0F;
        return c;
    }
    // Searches the pool's whole hierarchy, so resting pieces are in the list too; callers pick
    // with flying().
    std::vector<game::ShatterPiece*> pieces() {
        return game::ShatterPool::of(world).gameObject().getAllInChildren<game::ShatterPiece>(true);
    }
    /// The pool's pieces that fly now, and where they are.
    std::vector<Vec3> flying() {
        std::vector<Vec3> out;
        for (game::ShatterPiece* p : pieces()) {
            if (p->flying()) {
                out.push_back(p->transform().position());
            }
        }
        return out;
    }
};

TEST_F(ShatterPoolTest, a_break_throws_pieces_of_the_pool_and_creates_no_object) {
    game::BreakableObject& first = shatteringCrate("First", {0.0F, 1.0F, 0.0F}, 10);
    game::BreakableObject& second = shatteringCrate("Second", {6.0F, 1.0F, 0.0F}, 10);
    run(0.04F);
    game::ShatterPool& pool = game::ShatterPool::of(world);
    ASSERT_EQ(pool.pieceCount(), pool.shards) << "made before the first break";
    // Taken once the pool is filled and before either crate breaks, so the pool's own objects
    // cannot blur the comparison.
    const std::size_t before = world.objectCount();
    first.ApplyDamage(1.0F, false);
    second.ApplyDamage(1.0F, false);
    EXPECT_EQ(world.objectCount(), before) << "the crates go at the end of the frame, nothing is made";
    run(0.1F);
    EXPECT_EQ(world.objectCount(), before - 2U);
    const std::vector<Vec3> out = flying();
    ASSERT_EQ(out.size(), 20U);
    EXPECT_EQ(pool.piecesOut(), 20);
    // The crates stand 6 m apart, so circles of 2 m around them cannot overlap. With 20 pieces in
    // all, 10 near the first leaves 10 for the second.
    const auto nearFirst = std::count_if(out.begin(), out.end(), [](Vec3 p) {
        return platform::distance(p, {0.0F, 1.0F, 0.0F}) < 2.0F;
    });
    EXPECT_EQ(nearFirst, 10) << "each crate's pieces fly out from it ";
    for (game::ShatterPiece* p : pieces()) {
        if (p->flying()) {
            // A flying piece must be moved by physics; it turns kinematic again when it rests.
            EXPECT_FALSE(p->gameObject().get<platform::Rigidbody>()->isKinematic());
        }
    }
}

TEST_F(ShatterPoolTest, pieces_shrink_away_and_rest_in_the_pool_again) {
    game::BreakableObject& c = shatteringCrate("Crate", {0.0F, 1.0F, 0.0F}, 6);
    run(0.04F);
    c.ApplyDamage(1.0F, false);
    run(0.5F);
    game::ShatterPiece* piece = nullptr;
    for (game::ShatterPiece* p : pieces()) {
        if (p->flying()) {
            piece = p;
        }
    }
    ASSERT_NE(piece, nullptr);
    // The mesh sits on the piece's first child, and it is this child that shrinks, not the piece.
    const auto* model = piece->transform().children().front()->gameObject().get<platform::MeshRenderer>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->enabled());
    // Half of the life gives a factor of about 0.5; 0.6 leaves room for the steps before and
    // after.
    EXPECT_LT(model->transform().localScale().x, piece->startScale.x * 0.6F) << "half its life: half its size";
    // Makes 1.1 s in total, past the lifetime of 1 s.
    run(0.6F);
    EXPECT_EQ(game::ShatterPool::of(world).piecesOut(), 0);
    EXPECT_FALSE(model->enabled());
    EXPECT_TRUE(piece->gameObject().get<platform::Rigidbody>()->isKinematic());
    EXPECT_LT(piece->transform().position().y, -100.0F) << "resting far below the level";
}

TEST_F(ShatterPoolTest, more_breaks_than_the_pool_holds_reuse_the_oldest_pieces) {
    // Eight crates of 32 pieces each ask for 256 pieces: the scene never holds more than the pool.
    std::vector<game::BreakableObject*> crates;
    for (int i = 0; i < 8; ++i) {
        crates.push_back(&shatteringCrate("Crate" + std::to_string(i), {3.0F * static_cast<float>(i), 1.0F, 0.0F}, 32));
    }
    run(0.04F);
    game::ShatterPool& pool = game::ShatterPool::of(world);
    const std::size_t before = world.objectCount();
    for (game::BreakableObject* c : crates) {
        c->ApplyDamage(1.0F, false);
        // A step between breaks gives the throws different ages. All eight take 0.16 s, far less
        // than the lifetime, so no piece retires by itself and the pool stays fully out.
        run(0.02F);
    }
    EXPECT_EQ(pool.piecesOut(), pool.shards);
    EXPECT_EQ(world.objectCount(), before - crates.size());
    // The last crate's pieces are all out, around it.
    const std::vector<Vec3> out = flying();
    const auto nearLast = std::count_if(out.begin(), out.end(), [](Vec3 p) {
        // The last crate is number 7, at x = 3 x 7 = 21.
        return platform::distance(p, {21.0F, 1.0F, 0.0F}) < 2.5F;
    });
    EXPECT_EQ(nearLast, 32);
}

TEST_F(ShatterPoolTest, a_shatter_and_its_crack_allocate_nothing) {
    game::BreakableObject& c = shatteringCrate("Crate", {0.0F, 1.0F, 0.0F}, 12);
    auto& shatter = *c.gameObject().get<game::MeshShatter>();
    run(0.04F);
    game::ShatterPool& pool = game::ShatterPool::of(world);
    // Made before the counting starts, so that its strings are not counted.
    const platform::AssetRef clip{"clip", "crack"};
    // The first throw of each piece makes its collider once and for all; the second one reuses it.
    for (int i = 0; i < pool.shards / shatter.pieces + 1; ++i) {
        // Called on the component and not through damage, so the crate survives to shatter again
        // and again.
        shatter.Explode();
    }
    run(0.1F);
    const long before = ::platform::test::allocationCount();
    shatter.Explode();
    pool.playAt(clip, Vec3{0.0F}, 1.0F, 1.0F, 1.0F, 1.0F, 40.0F);
    EXPECT_EQ(::platform::test::allocationCount() - before, 0);
}

TEST_F(ShatterPoolTest, the_crack_plays_on_a_voice_of_the_pool_at_the_prop) {
    game::BreakableObject& c = crate("Crate", {4.0F, 1.0F, -2.0F});
    auto& sound = c.gameObject().add<platform::AudioSource>();
    // Keeps the crate's own source silent at the start, so the crack comes from the break.
    sound.playOnEnable = false;
    sound.clip = platform::AssetRef{"clip", "crack"};
    sound.volume = 0.6F;
    run(0.04F);
    const std::size_t before = world.objectCount();
    // The crate is gone after the hit: keep only its address to tell its own source from the pool's.
    const platform::GameObject* crateObject = &c.gameObject();
    c.ApplyDamage(1.0F, false);
    run(0.02F);
    // One object fewer, the crate: the voice was there before and none was made for the sound.
    EXPECT_EQ(world.objectCount(), before - 1U);
    const platform::AudioSource* voice = nullptr;
    for (platform::AudioSource* s :
         game::ShatterPool::of(world).gameObject().getAllInChildren<platform::AudioSource>(true)) {
        if (s->clip.name == "crack" && &s->gameObject() != crateObject) {
            voice = s;
        }
    }
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->gameObject().name(), "Shatter voice");
    EXPECT_THAT(voice->transform().position(), kit_world_test::Vec3Near(Vec3{4.0F, 1.0F, -2.0F}, 1e-4F));
    EXPECT_FLOAT_EQ(voice->volume, 0.6F);
    // The pitch varies from break to break, so the test can only hold it to its range; volume and
    // position are copied exactly.
    EXPECT_GE(voice->pitch, 0.95F);
    EXPECT_LE(voice->pitch, 1.0F);
}

} // namespace
} // namespace destructibles_test
