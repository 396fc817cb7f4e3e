#pragma once
// Drives an enemy by a queue of navigation commands: its children are the
// commands still to run, the first being the current one. Every frame it
// turns the current and previous commands into a world position, a heading
// and a facing. Only the server finishes commands, picks the next one and
// begins it; every peer ticks the running ones and computes the outputs.
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/core/object/OqaBase.h"
#include "fx/InterpolatedAngle.h"

class Enemy;
class NavCommand;
class ReceivedPacket;

class Navigator : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    // Outputs: blended world target, the angle to draw the owner at, and
    // the blended world angle of the running commands.
    Vector position;
    float facing = 0.0f;
    float heading = 0.0f;
    // The last finished command: out of the queue, still ticked as the
    // blend source.
    ObjectRef<NavCommand> previousCommand{this};
    ObjectRef<NavCommand> currentCommand{this};
    // How facing follows heading (see getFacing).
    int32_t orientation = 5;
    ObjectRef<Enemy> pOwner{this};
    // 0: run once; 1: repeat; N > 1: drop N - 1 commands, repeat the rest;
    // negative: counted down, never repeats.
    int32_t loopMode = 0;
    // Blends headings from the previous to the current command.
    InterpolatedAngle headingBlend{1, true};
    bool bResetHeadingBlend = true;
    // Holds the previous command as its child, so that it is deleted with
    // the navigator and is never a parentless object that a role going
    // away would delete a second time.
    OqaBase previousSlot;

    Navigator() = default;
    // The previous command goes with previousSlot, the queued ones as children.
    ~Navigator() override = default;

    // Called by the owner once per frame before it reads the outputs.
    void tick(double time, double delta) override;
    // The current command only (debug path drawing).
    void render() override;
    // The queue, owner, heading blend, previous and current commands, loop
    // mode and orientation.
    void netSerializeState(Packet& packet) override;

    // The owner's rotation about z for the orientation mode.
    float getFacing() const;

    // Handlers of the records in NavigatorRPCs.h.
    void local_setOwner(Enemy* enemy);
    void local_clearCommands();
    void local_jumpTo(Enemy* formation, Vector position, float angle);
    void local_setLoopMode(int32_t mode);
    void local_setOrientation(int32_t mode);
    void local_setCurrentCommand(ReceivedPacket* from, NavCommand* command);
    void local_appendCommand(NavCommand* command);
    void local_setPreviousCommand(ReceivedPacket* from, NavCommand* command);

private:
    // The server's part of the tick: finish, pick and begin commands.
    void server_advanceQueue();
    // The previous command becomes previousSlot's child.
    void holdPrevious(ReceivedPacket* from, NavCommand* command);
    // facing from heading by the orientation mode.
    void updateFacing();
};
