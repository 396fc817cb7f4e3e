#include "game/controller/CameraRail.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Camera.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/ContextBlender.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/framework/PresentationBlock.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/vocabulary/ControllerState.h"
#include "game/waves/Wave.h"
#include "platform/WideText.h"

EditorCameraRailNode* CameraRail::nodeAt(const EditorLevel* level, int32_t index) {
    const OqaBase* list = level ? level->cameraRailNodeList.get() : nullptr;
    if (!list || index < 0) return nullptr;
    BasicLink* link = list->firstChild;
    for (int32_t i = 0; link && i < index; i++) link = link->next;
    return dynamic_cast<EditorCameraRailNode*>(link);
}

void CameraRail::restart() {
    distance = acceleration = speed = targetSpeed = segmentDistance = 0.0f;
    node = 0;
}

int32_t CameraRail::waveNumber(int32_t railNode) const {
    const EditorCameraRailNode* rail = nodeAt(gc.getSceneryLevel(), railNode);
    // No rail node holds nothing back.
    return rail ? rail->railIndex : INT32_MIN;
}

void CameraRail::serialize(Packet& packet) {
    packet.doInt(&node);
    packet.doHalf(&segmentDistance);
    packet.doHalf(&distance);
    // Read as full floats, a non-finite speed marks the packet malformed.
    packet.doFloat(&speed);
    packet.doFloat(&targetSpeed);
    packet.doFloat(&acceleration);
    packet.doBool(&bStopping);
}

bool CameraRail::hasFiniteDistances() const { return std::isfinite(segmentDistance) && std::isfinite(distance); }

void CameraRail::tick(double delta) {
    EditorLevel* level = gc.getSceneryLevel();
    EditorCameraRailNode* cur = nodeAt(level, node);
    if (!cur) return;
    EditorCameraRailNode* next = nodeAt(level, node + 1);
    const Camera* camera = gc.getPlayfieldBlender() ? gc.getPlayfieldBlender()->pCamera : nullptr;
    const float cameraZ = camera ? camera->eye.z : 0.0f;
    // Without a next node the camera rests on the last one.
    if (!next) {
        level->setCameraPosition(cur->position.x, cur->position.y, cameraZ);
        return;
    }
    // The segment; one of no length keeps no direction.
    const float dx = next->position.x - cur->position.x;
    const float dy = next->position.y - cur->position.y;
    const float dz = next->position.z - cur->position.z;
    const float segLen = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float dirX = segLen > 0.0f ? dx / segLen : 0.0f;
    const float dirY = segLen > 0.0f ? dy / segLen : 0.0f;
    // Server: stop at a stop node while the wave is being fought.
    serverOnly([&] {
        Wave* wave = gc.getCurrentWave();
        const OqaBase* holder = gc.getDeferredEnemies();
        const bool bHold = (next->nodeType == EditorCameraRailNode::NODE_STOP ||
                            next->nodeType == EditorCameraRailNode::NODE_NEW_RAIL) &&
                           gc.state == GC_PLAY && wave && !(wave->isFinished() && !(holder && holder->firstChild));
        const float brake = std::max(cur->getAccelerationDistance(), 0.0f);
        if (segmentDistance > segLen - brake) {
            if (bHold && !bStopping)
                setPosition(node, segmentDistance, distance, targetSpeed, true);
            else if (!bHold && bStopping)
                setPosition(node, segmentDistance, distance, targetSpeed, false);
        }
        if (!bHold && segmentDistance > segLen) {
            setPosition(node + 1, 0.0f, distance, targetSpeed, false);
            cur = next;
        }
    });
    // The speed, in double precision.
    const bool bWasMoving = speed > 0.0f;
    double newSpeed = speed;
    const double step = static_cast<double>(acceleration) * delta;
    if (bStopping)
        newSpeed = std::max(newSpeed - step, 0.0);
    else if (newSpeed < targetSpeed)
        newSpeed = std::min(newSpeed + step, static_cast<double>(targetSpeed));
    else
        newSpeed = std::max(newSpeed - step, static_cast<double>(targetSpeed));
    speed = static_cast<float>(newSpeed);
    // Its rest at a stop named in the log, on the program's clock that
    // names the pictures: a still picture cannot tell a waiting camera from
    // a program that drew no frame.
    if (bStopping && bWasMoving && speed <= 0.0f)
        presentationOnly([&] {
            const double t = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : 0.0;
            OQA_LOG(L"Camera rail waits before node %d at t=%.3lf.", static_cast<int>(node + 1), t);
        });
    // At most 1 unit past the next node.
    const float moved = static_cast<float>(static_cast<double>(speed) * delta);
    segmentDistance += moved;
    distance += moved;
    if (segmentDistance > segLen + 1.0f) {
        const float excess = segmentDistance - (segLen + 1.0f);
        segmentDistance -= excess;
        distance -= excess;
    }
    // The camera at its place on the segment.
    level->setCameraPosition(cur->position.x + dirX * segmentDistance, cur->position.y + dirY * segmentDistance,
                             cameraZ);
}

void CameraRail::setPosition(int32_t railNode, float segment, float railDistance, float newSpeed, bool bBraking) {
    // The statement text stays the one the logs have always named.
    if (!nodeAt(gc.getSceneryLevel(), railNode))
        oqaAssertFailed(L"Assertion failed.", "nodeAt(gc.sceneryLevel, railNode)!=NULL", __func__, __FILE__, __LINE__);
    GameControllerSetCameraRailPositionRPC::send(&gc, railNode, segment, railDistance, newSpeed, bBraking);
}

void CameraRail::local_setPosition(int32_t railNode, float segment, float railDistance, float newSpeed,
                                   bool bBraking, ReceivedPacket* received) {
    // A host's node outside this peer's rail is dropped, not fatal.
    EditorCameraRailNode* current = nodeAt(gc.getSceneryLevel(), railNode);
    if (!current) {
        ReceivedPacket::payloadLine(received, L"local_setPosition",
                                    formatString(L"GameController: rail node %d dropped.", railNode));
        return;
    }
    // The position on the rail.
    node = railNode;
    segmentDistance = segment;
    distance = railDistance;
    speed = newSpeed;
    bStopping = bBraking;

    // The neighbours; node 0 is its own predecessor.
    EditorCameraRailNode* before = nodeAt(gc.getSceneryLevel(), railNode <= 0 ? 0 : railNode - 1);
    EditorCameraRailNode* after = nodeAt(gc.getSceneryLevel(), railNode + 1);
    targetSpeed = current->cameraSpeed;
    acceleration = current->cameraAcceleration;

    // Below -9 the direction follows the rail.
    float direction = current->directionOfTravel;
    if (direction < -9.0f) {
        const Vector& from = after ? current->position : (before ? before->position : current->position);
        const Vector& to = after ? after->position : current->position;
        direction = std::atan2(to.y - from.y, to.x - from.x);
    }

    // The scrolling direction and the zoom of the node.
    GameControllerSetScrollDirectionRPC::send(&gc, direction, 1.0f);
    GameControllerSetZoomRPC::send(&gc, current->cameraZoomFactor, current->cameraZoomTimeFactor);
}

void CameraRail::rewind(int32_t waveInPlanet, double seconds) {
    // The statement text stays the one the logs have always named.
    if (!gc.getSceneryLevel())
        oqaAssertFailed(L"Assertion failed.", "gc.sceneryLevel!=NULL", __func__, __FILE__, __LINE__);
    GameControllerRewindCameraRailRPC::send(&gc, waveInPlanet, seconds);
}

void CameraRail::local_rewind(double seconds, ReceivedPacket* from) {
    // The node of the current wave; without one the call is dropped.
    EditorCameraRailNode* target =
        gc.getSceneryLevel() ? gc.getSceneryLevel()->findCameraRailNode(gc.getWaveInPlanet()) : nullptr;
    if (!target) {
        ReceivedPacket::payloadLine(from, L"local_rewind", L"GameController: rewind without a camera rail dropped.");
        return;
    }
    float position = target->railDistance;
    EditorCameraRailNode* start = nullptr;

    // Back along the rail until the time runs out.
    double left = seconds;
    EditorCameraRailNode* after = target;
    for (BasicLink* link = target->prev; link; link = link->prev) {
        auto* railNode = dynamic_cast<EditorCameraRailNode*>(link);
        if (!railNode) break;
        const double segmentTime = static_cast<double>(railNode->segmentLength / railNode->cameraSpeed);
        if (segmentTime > left) {
            position = after->railDistance - static_cast<float>(railNode->cameraSpeed * left);
            start = railNode;
            break;
        }
        left -= segmentTime;
        after = railNode;
    }
    if (!start) position = after->railDistance;

    // The server moves the camera unless it is at most 200 units short.
    serverOnly([&] {
        const bool bClose = position <= distance && distance - position <= 200.0f;
        GameControllerResetLevelTriggersRPC::send(&gc);
        if (start && !bClose) {
            // The child number of the start node in its list.
            int32_t index = 0;
            for (const BasicLink* link = start->prev; link; link = link->prev) index++;
            setPosition(index, position - start->railDistance, position, targetSpeed, false);
        }
    });
}
