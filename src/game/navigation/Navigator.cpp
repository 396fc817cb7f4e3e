#include "game/navigation/Navigator.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Interpolation.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/NavigatorRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(Navigator, 0x7aa0cb6b, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(Navigator))

void Navigator::tick(double time, double delta) {
    {
        ServerOnlyBlock block;
        if (block.runs()) server_advanceQueue();
    }
    // The previous command is the blend source.
    if (NavCommand* previous = previousCommand.get()) {
        previous->tick(time, delta);
        position = previous->getWorldTarget();
        heading = previous->getWorldAngle();
    }
    // The current command, blended in while its influence grows.
    if (NavCommand* current = currentCommand.get()) {
        current->tick(time, delta);
        // The tick may have let either command go.
        current = currentCommand.get();
        if (current) {
            const Vector target = current->getWorldTarget();
            const float angle = current->getWorldAngle();
            if (current->influenceInterpolation != 0 && previousCommand) {
                interpolateVector(&position, position, target, current->influenceInterpolation, current->influence);
                headingBlend.curve = current->influenceInterpolation;
                headingBlend.setRange(bResetHeadingBlend, heading, angle);
                heading = headingBlend.getValue(current->influence);
            } else {
                position = target;
                heading = angle;
            }
            bResetHeadingBlend = false;
        }
    }
    updateFacing();
}

void Navigator::server_advanceQueue() {
    // A finished command leaves the queue and becomes the previous one.
    NavCommand* current = currentCommand.get();
    if (current && current->bFinished) {
        removeChild(current);
        NavigatorSetPreviousCommandRPC::send(this, current);
        if (!firstChild && loopMode != 0) NavigatorSetPreviousCommandRPC::send(this, nullptr);
    }
    // The first queued command becomes current.
    NavCommand* first = static_cast<NavCommand*>(firstChild);
    if (first != currentCommand.get()) NavigatorSetCurrentCommandRPC::send(this, first);
    // It begins where the previous command left off, in that command's
    // frame, or at the navigator's own outputs.
    current = currentCommand.get();
    if (current && current->bBeginPending) {
        if (NavCommand* previous = previousCommand.get())
            NavBeginRPC::send(current, previous->targetPosition, previous->targetAngle,
                              referenced(previous->pAttachedFormation));
        else
            NavBeginRPC::send(current, position, heading, nullptr);
        current->bBeginPending = false;
    }
}

void Navigator::updateFacing() {
    switch (orientation) {
        case 0: facing = 0.0f; break;
        case 1: facing = -0.5f * std::cos(heading); break;
        case 2: facing = -0.25f * std::cos(heading); break;
        case 3: facing = -0.125f * std::cos(heading); break;
        case 4: facing = -0.0625f * std::cos(heading); break;
        case 5:
        case 6: facing = heading; break;
        case 7: facing = heading + PI; break;
        default: break;
    }
}

float Navigator::getFacing() const {
    if (orientation == 5 || orientation == 7) return facing - HALF_PI;
    return facing;
}

void Navigator::render() {
    if (NavCommand* current = currentCommand.get()) current->render();
}

void Navigator::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    serializeReference(packet, pOwner, rpcargument::classRecordOf<Enemy>());
    headingBlend.serialize(packet);
    serializeReference(packet, previousCommand, &NavCommand::classRecord);
    if (!packet.bWriting && previousCommand) holdPrevious(packet.received.get(), previousCommand.get());
    serializeReference(packet, currentCommand, &NavCommand::classRecord);
    packet.doInt(&loopMode);
    packet.doInt(&orientation);
}

void Navigator::local_setOwner(Enemy* enemy) { pOwner.setTarget(asObject(enemy)); }

void Navigator::local_clearCommands() {
    deleteChildren();
    if (NavCommand* previous = previousCommand.get()) {
        previousCommand = nullptr;
        previous->requestDelete();
    }
    currentCommand = nullptr;
}

void Navigator::local_jumpTo(Enemy* formation, Vector newPosition, float angle) {
    NavigatorClearCommandsRPC::send(this);
    NavStatic* command = createInOrder(new NavStatic(), nullptr,
                                       [&](NavStatic* c) { NavStaticConstructRPC::send(c, newPosition, angle); });
    if (!command) return;
    NavSetAttachedFormationRPC::send(command, formation);
    NavigatorSetPreviousCommandRPC::send(this, command);
}

void Navigator::local_setLoopMode(int32_t mode) { loopMode = mode; }

void Navigator::local_setOrientation(int32_t mode) { orientation = mode; }

void Navigator::local_setCurrentCommand(ReceivedPacket* from, NavCommand* command) {
    if (command && command->parent != this) {
        if (ReceivedPacket::refuse(from, L"current command outside the navigator's queue")) return;
        OQA_FATAL(L"The current command must be queued in its navigator.");
    }
    currentCommand = command;
}

void Navigator::local_appendCommand(NavCommand* command) {
    if (!command) return;
    addChild(command);
    NavSetNavigatorRPC::send(command, this);
    NavRestartRPC::send(command);
}

void Navigator::local_setPreviousCommand(ReceivedPacket* from, NavCommand* command) {
    NavCommand* previous = previousCommand.get();
    if (previous && previous != command) {
        if (loopMode == 1) {
            NavigatorAppendCommandRPC::send(this, previous);
        } else {
            previousCommand = nullptr;
            previous->requestDelete();
            if (loopMode != 0) --loopMode;
        }
    }
    previousCommand = command;
    if (command) holdPrevious(from, command);
    bResetHeadingBlend = true;
}

void Navigator::holdPrevious(ReceivedPacket* from, NavCommand* command) {
    if (command->parent == &previousSlot) return;
    // From a peer, a command that would close a cycle is refused.
    previousSlot.local_addChild(from, command);
}
