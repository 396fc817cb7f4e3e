#pragma once
// What a submarine reads of the editor submarine that places it; the
// level's editor submarine implements it.
class SubmarinePlacement {
public:
    // The boat faces -x.
    virtual bool isFlippedHorizontally() const = 0;

protected:
    ~SubmarinePlacement() = default;
};
