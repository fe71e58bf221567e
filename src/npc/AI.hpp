#pragma once
// The mind of every NPC: zombies, robots, Vorna, companions and hunters are this one component
// with different settings. It spawns once (by itself 3 s after waking, or when its spawner calls
// SpawnNPC), tunes its speeds to the level, perceives through the kit's FactionRoster and its own
// sight and hearing test, and runs the watch, patrol and attack routines on its navigation agent.
// Vorna's melee, spray and taser actions (Shoot, taserlunch) hand the blow to NPCAttack.

#include "kit/NpcLink.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include <vector>

namespace platform {
class Animation;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class Rigidbody;
class Transform;
} // namespace platform

namespace kit {
class FactionRoster;
class FootstepSounds;
class PlayerMotor;
} // namespace kit

namespace game {

class CharacterDamage;
class FPSPlayer;
class NPCAttack;

class AI : public kit::NpcLink {
public:
    // ---- references found on enable -------------------------------------------------------
    platform::Handle<platform::GameObject> playerObj;
    platform::Handle<platform::Transform> playerTransform;
    platform::Handle<kit::PlayerMotor> FPSWalker;
    platform::Handle<FPSPlayer> playerHub;
    platform::Handle<NPCAttack> NPCAttackComponent;
    platform::Handle<CharacterDamage> CharacterDamageComponent;
    platform::Handle<kit::FactionRoster> NPCRegistryComponent;
    platform::Handle<platform::NavMeshAgent> agent;
    platform::Handle<platform::Animation> AnimationComponent;
    platform::Handle<platform::Transform> objectWithAnims;
    bool collisionState = false;

    // ---- tuning -----------------------------------------------------------------------------
    float randomSpawnChance = 1.0F;
    float runSpeed = 6.0F;
    float walkSpeed = 1.0F;
    float walkAnimSpeed = 1.0F;
    float runAnimSpeed = 1.0F;
    float speedAmt = 1.0F;
    float lastRunTime = 0.0F;
    float idleYaw = 0.0F;
    float movingYaw = 0.0F;
    float yawAmt = 0.0F;
    bool ignoreFriendlyFire = false;
    bool playerAttacked = false;
    float attackedTime = -16.0F;
    platform::Vec3 upVec{0.0F, 1.0F, 0.0F};
    bool patrolOnce = false;
    platform::Handle<platform::Transform> curWayPoint;
    bool orderedMove = false;
    float commandedTime = 0.0F;
    float talkedTime = 0.0F;
    bool countBackwards = false;
    float pickNextDestDist = 2.5F;
    platform::Vec3 startPosition{0.0F};
    float spawnTime = 0.0F;
    int jokeActivate = 33;
    float jokePlaying = -100.0F;
    int jokeCount = 0;
    /// Length of the joke line, s (0: the NPC has no joke).
    float jokeLength = 0.0F;
    /// Times the joke has played (read by tests and the voice player).
    int jokesPlayed = 0;
    float walkStepTime = 1.0F;
    float runStepTime = 1.0F;
    float stepInterval = -1.0F;
    float attackRange = 30.0F;
    float listenRange = 30.0F;
    float shotDuration = 0.0F;
    float shootAnimSpeed = 1.0F;
    float attackRangeAmt = 30.0F;
    float shootAngle = 3.0F;
    float delayShootTime = 0.35F;
    float randShotDelay = 0.75F;

    // ---- voice and footsteps ------------------------------------------------------------------
    float vocalVol = 0.7F;
    float footStepVol = 0.5F;
    /// Lines while attacking (a zombie's groans), at most one per tauntDelay, by chance.
    std::vector<platform::AssetRef> tauntSnds;
    float tauntDelay = 2.0F;
    float tauntChance = 0.5F;
    float tauntVol = 0.7F;
    float lastTauntTime = 0.0F;
    /// One of these when an attack begins.
    std::vector<platform::AssetRef> alertSnds;
    float alertVol = 0.7F;
    bool alertTaunt = false;
    /// The two sources added to the NPC the first time it is enabled (then reused).
    platform::Handle<platform::AudioSource> footstepsFx;
    platform::Handle<platform::AudioSource> vocalFx;
    /// Says a line on the voice source, at a pitch a little below 1.
    void speak(const platform::AssetRef& clip, float volume);
    /// A random one of `clips` (none when empty).
    const platform::AssetRef* pick(const std::vector<platform::AssetRef>& clips);

    // ---- perception -------------------------------------------------------------------------
    bool targetVisible = false;
    platform::Vec3 targetPos{0.0F};
    float attackTime = -16.0F;
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;
    float targetDistance = 0.0F;
    platform::Vec3 targetDirection{0.0F, 0.0F, 1.0F};
    bool sightBlocked = false;
    bool pursueTarget = false;
    float timeout = 0.0F;
    bool heardTarget = false;
    bool damaged = false;
    platform::LayerMask searchMask{0};

    // ---- kinds ------------------------------------------------------------------------------
    bool robot = false;
    bool alien = false;
    bool vorna = false;
    bool tarvik = false;
    bool golfcar = false;
    platform::Handle<platform::GameObject> lifebarobj;
    platform::Handle<platform::GameObject> lifevorna;
    platform::Handle<platform::GameObject> vornabat;
    platform::Handle<platform::GameObject> vornaspray;
    platform::Handle<platform::GameObject> taser;
    platform::Handle<platform::GameObject> taserwire;
    bool taserbool = false;
    bool vornabatbool = false;
    bool vornaspraybool = false;
    bool gethitvorna = false;
    int gethitvornanumber = 0;
    bool havetaser = false;
    bool havehandweapon = false;
    bool havespray = false;
    /// Fill of Vorna's life bars (hit points over initial hit points), 0 once destroyed.
    float lifeFill = 1.0F;

    // ---- operations -------------------------------------------------------------------------
    void SpawnNPC() override;
    void GoToPosition(platform::Vec3 position, bool runToPos) override;
    void CommandNPC() override;
    float npcHitPoints() const override;
    bool npcUnhurtable() const override { return tarvik; }
    void TravelToPoint(platform::Vec3 position);
    void SetSpeed(float speed);
    void ChangeFaction(int factionChange);
    void destroybar();
    /// The sight and hearing test.
    void CanSeeTarget();
    void SearchTarget();
    /// The next waypoint after number `n` (from 0) walking the route back and forth.
    platform::Transform* PickNextWaypoint(int n);
    /// Looks the player up again (the object tagged "Player"), as on enable.
    void refreshPlayer();
    /// Whether SpawnNPC has taken effect (it does so once per NPC).
    bool hasSpawned() const { return mSpawnDone; }
    /// Speeds and hit points as configured in the scene data, before level tuning.
    float baseWalkSpeed() const { return mBaseWalk; }
    float baseRunSpeed() const { return mBaseRun; }

    platform::Routine StandWatch();
    platform::Routine Patrol();
    platform::Routine AttackTarget();
    platform::Routine RotateTowards(platform::Vec3 position, float turnTime, bool attacking);
    platform::Routine UpdateModelYaw();
    platform::Routine PlayFootSteps();
    platform::Routine Shoot();
    platform::Routine taserlunch();
    /// Hit boxes away from the line of the player's view and not close by follow the bones only
    /// every few physics steps: no shot of the player goes there, and a crowd costs far less.
    platform::Routine watchHitBoxes();
    /// Physics steps between two moves of the hit boxes of an NPC the player is not aiming at.
    static constexpr int kUnaimedFollowSteps = 4;
    /// Vorna's spray: the mist from the can's nozzle (its first child) on or off.
    void setSprayMist(bool on);
    /// Turns the nozzle, and so the mist, towards the spot she aims at (targetPos).
    void aimSprayMist();
    /// The golf car's wheels roll and steer as it moves.
    platform::Routine turnWheels(platform::Handle<platform::Transform> wheels);
    /// Ends a running taser shot at once (death, or the routine stopped): re-attaches and hides
    /// the wire, clears taserbool and the player's hittaser.
    void taserCleanup();
    /// Stops every routine of the NPC, cleaning up a taser shot in flight.
    void stopAll();

    void awake() override;
    void onEnable() override;
    void start() override;
    /// The player's pee knocks the NPC down (unless it is down or falling already).
    void onTriggerEnter(platform::Collider& other) override;

    static constexpr int kExecutionOrder = 0;
    static void reflect(platform::TypeBuilder<AI>& t);

private:
    platform::Routine delayspawn();
    platform::Routine lifebar();
    bool targetIsPlayer() const;
    bool targetIsLean() const;
    bool targetNpcEnabled() const;
    float now() const;
    void setTargetPlayer();
    void stopMoving();
    void crossFade(const char* clip);
    /// Vorna's hands: shows the one weapon she uses now (or none), hides the others and
    /// sets taserbool, vornabatbool and vornaspraybool to match.
    void holdVornaWeapon(bool bat, bool spray, bool taserOn);
    /// Loops by default; the attacks play once; idle, walk and run lie under everything else;
    /// speeds from the tuning.
    void setUpClips(platform::Animation& anim) const;
    /// Steps shared by watch and patrol (range in force, collisions, sight, roster search):
    /// true when the NPC should attack now.
    bool perceive();
    int waypointNumber(const platform::Transform* point) const;
    /// Shows a life bar's fill: a screen image's fill amount, or a bar in the world shortened.
    void showFill(platform::GameObject& bar, float fill);

    float mBaseWalk = 1.0F;
    float mBaseRun = 6.0F;
    bool mBaseKept = false;
    bool mSpawnDone = false;
    bool mFootstepsRunning = false;
    bool mYawRunning = false;
    bool mHitBoxesWatched = false;
    /// The kinematic bodies of the body parts (found when first watched).
    std::vector<platform::Handle<platform::Rigidbody>> mHitBodies;
    bool mHitBodiesFound = false;
    platform::Handle<platform::Transform> mCamera;
    /// A use press has been counted for the joke.
    bool mTalked = false;
    platform::Handle<kit::FootstepSounds> mSteps;
    // The floating bar's strip at full length.
    bool mStripKept = false;
    platform::Vec3 mStripScale{1.0F};
    platform::Vec3 mStripPosition{0.0F};
    std::vector<platform::RaycastHit> mHits;
};

} // namespace game
