#pragma once
// What every broken prop of a scene throws and sounds: `shards` pieces and `voices` sound sources,
// made once when the first prop that needs them starts (as the scene loads) and reused, so that a
// break, however many at once in a chain of blasts, creates nothing. A break takes the pieces that
// have flown longest; the scene never holds more than `shards` of them.
//
// A piece is a body with a box collider of the prop's piece size and, under it, a cube model that
// shrinks away over the piece's life. At rest in the pool it keeps its body and collider
// (kinematic, each at its own spot far below the level), so that launching it needs no new
// physics object: it only turns dynamic and moves.

#include "platform/core/Math.hpp"
#include "platform/data/FieldTraits.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class AudioSource;
class World;
} // namespace platform

namespace game {

class MeshShatter;
class ShatterPiece;

class ShatterPool : public platform::Behaviour {
public:
    int shards = 96;
    int voices = 8;

    void awake() override;

    /// The scene's pool, made (and filled) on first use.
    static ShatterPool& of(platform::World& world);

    /// Throws `look.pieces` pieces (at most `shards`) out from `centre` in the look's colour.
    void shatter(const MeshShatter& look, platform::Vec3 centre);
    /// Plays `clip` once at `position` on the voice that played longest ago.
    void playAt(const platform::AssetRef& clip, platform::Vec3 position, float volume, float spatialBlend, float pitch,
                float minDistance, float maxDistance);

    /// Pieces flying or lying in the level now.
    int piecesOut() const;
    int pieceCount() const { return static_cast<int>(mPieces.size()); }

    std::string validate() const;
    static void reflect(platform::TypeBuilder<ShatterPool>& t);

private:
    void build();

    std::vector<platform::Handle<ShatterPiece>> mPieces;
    std::vector<platform::Handle<platform::AudioSource>> mVoices;
    int mNextPiece = 0;
    int mNextVoice = 0;
};

} // namespace game
