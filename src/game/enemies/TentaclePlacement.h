#pragma once
// What a tentacle reads of the editor tentacle that places it, beyond its
// place; the level's editor tentacle implements it.
class BezierPath;
class MeshSkin;
class RailMark;

// How the tentacle moves and recoils.
struct TentacleMotion {
    float movementSpeed = 0.0f;
    float movementAcceleration = 0.0f;
    float recoverSpeedFraction = 0.0f;
    float overallScaling = 1.0f;
    float minimumExtension = 0.0f;
    float painRetraction = 0.0f;
    double painPause = 0.0;
};

class TentaclePlacement {
public:
    virtual TentacleMotion tentacleMotion() const = 0;
    // The editor path it shoots out along exists.
    virtual bool hasTentaclePath() const = 0;
    // That path into the tentacle's own.
    virtual void buildTentaclePath(BezierPath& path) const = 0;
    // The width of its picture; 0 without one.
    virtual float tentaclePictureWidth() const = 0;
    // Its lattice skin for a body of that length.
    virtual void makeTentacleSkin(MeshSkin* skin, float length) const = 0;
    // The marks at which it emerges and goes, or NULL.
    virtual const RailMark* tentacleAppearMark() const = 0;
    virtual const RailMark* tentacleDisappearMark() const = 0;

protected:
    ~TentaclePlacement() = default;
};
