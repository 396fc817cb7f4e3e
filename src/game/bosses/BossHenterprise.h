#pragma once
// The Henterprise battleship's body: one huge hit area behind the bow, a
// backdrop picture in the lower effects layer that follows it, an engine
// loop that revs while the ship moves, equal damage stages, and the twelve
// attacks its fights send. It sits at the middle of one play-field edge (the
// face signs) with its bow, where every gun sits, turned to the centre (the
// facing angle, the group's angle offset). The minions it launches become
// its children and go with it.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "game/effects/LoopingSound.h"
#include "game/enemies/EnemyGroupDamageStage.h"
#include "game/vocabulary/DamageType.h"
#include "game/vocabulary/PlayLayer.h"

class BossHenterpriseBackdrop;
class Skin;

class BossHenterprise : public EnemyGroupDamageStage {
    OQA_DECLARE_CLASS();

public:
    // Two mirrored rows of four cannon mounts along the bow.
    static constexpr int MOUNTS = 4;
    static constexpr int AIM_OFFSETS = 16;
    // Attack kinds 0 to 11; any other does nothing.
    static constexpr int32_t ATTACK_KINDS = 12;
    // The hit area in the ship's frame.
    static constexpr float CIRCLE_Y = 600.0f;
    static constexpr float CIRCLE_RADIUS = 700.0f;
    // Damage-type bit of the hits that do 0.85 times their damage.
    static constexpr int32_t RESISTANT_MASK = DAMAGE_NEUTRON;
    // Launches of one launch state, each after the repeat interval.
    static constexpr int32_t LAUNCHES = 8;
    // Seconds between sweep attacks of each kind.
    static constexpr double EGG_INTERVAL = 0.25;
    static constexpr double BOLT_INTERVAL = 1.5;
    // The shudder of a fight that moves between edges: a wide figure gone in a second.
    static constexpr float LONG_SHUDDER_SIZE = 9.0f;
    static constexpr float LONG_SHUDDER_LOOP_RATE = 1.0f;
    // Entries of a face-sign table, one per damage stage.
    static constexpr int32_t FACE_STAGES = 5;
    // The background's turn when the ship changes edge (the controller's speed).
    static constexpr float SCROLL_TURN_SPEED = 0.25f;

    // Per mount and side, index 2 x mount + side: radians off straight ahead.
    float aimOffsets[AIM_OFFSETS] = {};
    // Cycles the mounts of the eggs and the tapered beams.
    int32_t attackCounter = 0;
    // The edge the ship sits at: (0, 1) top, (-1, 0) left, (0, -1) bottom, (1, 0) right.
    int32_t faceSignX = 0;
    int32_t faceSignY = 0;
    LoopingSound engineSound;
    bool bEngineRevved = false;
    Skin* pSkinFront = nullptr;
    ObjectRef<BossHenterpriseBackdrop> pBackdrop{this};
    // Game time of the fight's next sweep attack (server).
    double nextAttackTime = 0.0;

    // Blocks the wave end and counts in the statistics; lives on without
    // members; draws its minions first; one damage stage.
    BossHenterprise();
    // Server: the backdrop's deletion reaches every peer.
    ~BossHenterprise() override;

    // At the top or bottom edge.
    bool isFacingVertically() const { return faceSignX == 0; }
    // The facing angle (the group's angle offset).
    float facing() const { return angleOffset; }
    // Straight ahead of the bow.
    float forward() const;

    // Sender of local_construct on every peer.
    void construct();
    // Every peer: the enemy's set-up, the backdrop, the scale (the zoom),
    // the navigator's orientation 0, the hit area; then the fight's entry.
    void local_construct(ReceivedPacket* from) override;
    // The edge and facing of the current damage stage; the body alone keeps
    // what it has.
    virtual void updateFaceSigns() {}
    // Sender of local_attack on every peer (position as halves, z 0).
    void attack(int32_t kind, const Vector& where);
    // Every peer: one of the twelve attacks (see the kinds below); the
    // position only places the sounds of kinds 3, 5 and 6.
    void local_attack(ReceivedPacket* from, const Vector& where, int32_t kind) override;

    // The group's tick, then the backdrop follows, then the engine loop;
    // then the fight's sweep and exit.
    void tick(double time, double delta) override;
    // The fight's shared steps; the body alone runs the group's.
    void local_onStateChange(ReceivedPacket* from) override;
    // The damage-stage group's state, the backdrop, the facing angle as a raw
    // float, the counter and face signs, the sixteen aim offsets as halves.
    void netSerializeState(Packet& packet) override;
    // The stage shown, then the engine loop starts (clients; a later state
    // copy does not restart it).
    void netPostReplicate() override;
    void local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead,
                             const Vector& hitPosition) override;
    // The enemy's death, the engine's fade, then every enemy bullet in play goes.
    void local_onDeath(ReceivedPacket* from, GameObject* killer) override;
    // Six bursts along the bow's rim, a blast, suspense and a shake (clients).
    void onDamageStageChanged() override;

    // A point of the ship's frame (y < 0 towards the bow) in the world.
    Vector shipPoint(float x, float y) const;
    // Mount 0-3 on side index 0 (-x) or 1 (+x), in the ship's frame.
    static Vector mountOffset(int mount, int side);
    // Where mount i of side k fires: forward plus its aim offset.
    float mountAim(int mount, int side) const;
    // The counter's mount, never negative.
    static int mountOf(int64_t count);
    // The point at angle a (ship frame) of the launch ellipse.
    static Vector launchOffset(float a);
    // The point d units beyond the middle of the ship's edge.
    Vector edgePoint(float d) const;

protected:
    // The fights' moves and steps. Movement commands are made in the
    // creation order, so inside a call that runs on every peer they are
    // made alike everywhere.
    // Seconds between the passes of a repeated state.
    static constexpr double REPEAT_INTERVAL = 0.25;
    // Where a fight enters and leaves, and where it sweeps, beyond its edge.
    static constexpr float ENTRY_DISTANCE = 550.0f;
    static constexpr float SWEEP_DISTANCE = 256.0f;
    // The holds' influence curves: the approach, the pull-back, the exit.
    static constexpr int32_t APPROACH_CURVE = 3;
    static constexpr int32_t PULL_BACK_CURVE = 6;
    static constexpr int32_t EXIT_CURVE = 2;
    // What a fight makes of the steps all three share: its state numbers
    // (-1 for a step it lacks) and the values that set them apart.
    struct Fight {
        int32_t hitPoints;
        int32_t approach, charge, arc, pullBack, sweep, pause, launch, flock, exit, nextEdge;
        // The state the arc leads to.
        int32_t afterArc;
        float sweepSpeed, sweepReach;
        // The sweep's attack and the seconds between two.
        int32_t sweepAttackKind;
        double sweepAttackInterval;
        // The launch's attack; a shudder with each launch or the first only.
        int32_t launchAttackKind;
        bool bShudderEveryLaunch;
        float shudderSize, shudderLoopRate;
        // The flock's delay after the last launch.
        double flockDelay;
    };
    // The fight this ship runs; none for the body alone.
    virtual const Fight* fight() const { return nullptr; }
    // Every peer: the fight's edge and facing, its hit points, the jump
    // beyond the edge, then the approach.
    void enterFight(const Fight& fight);
    // Every peer: the step of the current state if the fights share it;
    // false for a state the fight runs itself.
    bool runSharedStep(const Fight& fight);
    // Server, in the sweep: its attack when due, the pause once the moves
    // are done; in the exit: the next edge once the moves are done.
    void tickFight(double time, const Fight& fight);
    // Server: the fight's sweep attack when due.
    virtual void sweepAttack(double time, const Fight& fight);
    // Server: the attack at the ship's place if the time is past the next
    // attack time, which moves on by the interval.
    void attackWhenDue(double time, int32_t kind, double interval);
    // The current damage stage held to a face-sign table's entries; more
    // stages than the table holds is fatal.
    int32_t faceStage() const;
    // Every peer: the stage's drops, the exit if the ship moves, suspense
    // and a shake, the body's bow explosions.
    void changeStage(bool bMove, const Fight& fight);
    // Beaten: a power-up and a gift; the server leaves a retreating wreck.
    void leaveBeaten();
    // A held place and angle, blended in over 4 s with the curve, for 4 s.
    void hold(const Vector& where, float angle, int32_t curve);
    // Along the edge to a point reach x the half extent off its middle, and
    // back to the sweep line's middle, at the speed.
    void sweep(float speed, float reach);
    // A small figure in place that dies out at the loop rate.
    void shudder(float size, float loopRate);
    // Server: the attack at the ship's place.
    void serverAttack(int32_t kind);
    // State 0 now, the state again after the repeat interval, so that its
    // entry runs once more.
    void again(int32_t which);
    // Server: the wreck at the ship's place; a retreating one drifts out
    // beyond the edge at 50 units a second and is removed there.
    void leaveWreck(bool bFinal);
    // Every peer, from the shared generator: a power-up, three gifts and a
    // satellite at the ship's place.
    void dropStageSpoils();

    // The attacks, each on every peer.
    void attackArc();
    void attackFeathers(ReceivedPacket* from);
    void attackEggs(const Vector& where);
    void attackBolts();
    void attackChicks(ReceivedPacket* from, const Vector& where);
    void attackMetalChickens(ReceivedPacket* from, const Vector& where);
    void attackWarnings(bool bStaggered);
    void attackTaperedBeam(int mount, int side);
    void attackCannon();
    // (hw, hh): half the play field at the current zoom.
    void halfExtents(float* hw, float* hh) const;

    // The running game's layer, NULL without one.
    static OqaBase* layerOf(PlayLayer which);
    // The named sound at the point, pitch offsets from .. to.
    static void playNamed(const wchar_t* name, const Vector& at, float from, float to);
    static void shake(float strength, float seconds);
    // The zoom the ship is built to: 3 on an open-space planet, 1 on a
    // planet with a scenery level or without a game.
    static float zoomNow();
    // The effects layer or the lower one, even odds from the program's generator.
    static OqaBase* eitherEffectsLayer();
};
