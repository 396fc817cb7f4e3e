#pragma once
// The play-field camera on the scenery level's rail: the node it is on, how
// far along that node's segment and along the whole rail, its speed and the
// speed it eases towards. Every peer moves it each frame; the server decides
// where it stops, goes on and is put back, through the controller's records.
#include <cstdint>

class EditorCameraRailNode;
class EditorLevel;
class GameController;
class Packet;
class ReceivedPacket;

class CameraRail {
public:
    int32_t node = 0;
    float segmentDistance = 0.0f;
    float distance = 0.0f;
    float speed = 0.0f;
    float targetSpeed = 0.0f;
    float acceleration = 0.0f;
    bool bStopping = false;

    explicit CameraRail(GameController& owner) : gc(owner) {}
    CameraRail(const CameraRail&) = delete;
    CameraRail& operator=(const CameraRail&) = delete;

    // Back to the rail's start at rest; bStopping keeps its value.
    void restart();
    // Moves the camera along the scenery level's rail (a level is loaded).
    void tick(double delta);
    // The wave number of a rail node of the scenery level; INT32_MIN
    // without one, so that no node holds a wave back.
    int32_t waveNumber(int32_t railNode) const;
    // The node, the two distances (half floats), the three speeds and the
    // braking flag, in that order.
    void serialize(Packet& packet);
    // Whether the two distances read are finite.
    bool hasFiniteDistances() const;

    // Places the camera on the scenery level's rail and takes the node's
    // speed, acceleration, direction and zoom.
    void setPosition(int32_t railNode, float segment, float railDistance, float newSpeed, bool bBraking);
    // A node of no rail is dropped with a line (from a peer, of the received
    // packet's budget); so is a rewind without a rail.
    void local_setPosition(int32_t railNode, float segment, float railDistance, float newSpeed, bool bBraking,
                           ReceivedPacket* received = nullptr);
    // Puts the camera where it is `seconds` before the current wave's rail
    // node, unless it is at most 200 units short of it; resets the triggers.
    void rewind(int32_t waveInPlanet, double seconds);
    void local_rewind(double seconds, ReceivedPacket* from = nullptr);

private:
    GameController& gc;

    // The rail node that is child number `index` of the level's rail list;
    // NULL past the end or for a child of another kind.
    static EditorCameraRailNode* nodeAt(const EditorLevel* level, int32_t index);
};
