#pragma once
// A mark on a scenery level's camera rail that an enemy waits for or leaves
// at; the level's activation helpers implement it.
class RailMark {
public:
    // The rail distance the mark stands at.
    virtual float markLength() const = 0;
    // The mark is not disabled and the running game's rail is past it.
    virtual bool isReached() const = 0;

protected:
    ~RailMark() = default;
};
