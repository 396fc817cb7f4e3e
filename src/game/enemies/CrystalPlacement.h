#pragma once
// What a crystal reads of the editor crystal that places it, beyond its
// placement; the level's editor crystal implements it.
class RailMark;

class CrystalPlacement {
public:
    // The mark past which the crystal goes, or NULL.
    virtual const RailMark* crystalDisappearMark() const = 0;

protected:
    ~CrystalPlacement() = default;
};
