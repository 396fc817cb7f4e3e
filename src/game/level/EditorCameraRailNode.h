#pragma once
// One point of a level's camera rail, with how the camera behaves on the
// stretch that starts here. The level numbers and measures the nodes after
// loading (nodeIndex, railIndex, segmentLength, railDistance).
#include <cstdint>

#include "game/level/A99Object.h"

class EditorCameraRailNode : public A99Object {
    OQA_DECLARE_CLASS();

public:
    enum NodeType : int32_t { NODE_PLAIN = 0, NODE_STOP = 1, NODE_NEW_RAIL = 2 };

    int32_t nodeType = NODE_PLAIN;
    float cameraSpeed = 25.0f;
    float cameraAcceleration = 25.0f;
    float cameraZoomFactor = 1.0f;
    float cameraZoomTimeFactor = 1.0f;
    // Below -9: along the rail.
    float directionOfTravel = -999.0f;
    // Filled by the level; not saved.
    int32_t nodeIndex = -1;
    int32_t railIndex = -1;
    float segmentLength = 0.0f;
    float railDistance = 0.0f;

    // editorSkin "editor_icons:3".
    EditorCameraRailNode();
    ~EditorCameraRailNode() override;

    // v² / 2a: where the camera comes to rest from cameraSpeed. An
    // acceleration of 0 or less brakes over no distance.
    float getAccelerationDistance() const;

    // Speed and acceleration above 0, not on the point of the next node.
    std::wstring checkLoaded() override;
    // While editing (or with the game-helper debug bit): the view rectangle
    // at the node's zoom, a rail start's circle and number, the arrow to the
    // next node and the band the screen sweeps on the way.
    void render() override;
    // While editing the home list is the level's rail list.
    void netPostReplicate() override;
    // After EditorObject's: nodeType, cameraSpeed, cameraAcceleration,
    // cameraZoomFactor, cameraZoomTimeFactor, directionOfTravel.
    void addPropertiesTo(PropertyContainer* container) override;
};
