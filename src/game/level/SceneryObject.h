#pragma once
// Base of the editor objects that are scenery: they live in the level's
// layers instead of its lists; new ones go into the front layer.
#include "game/level/A99Object.h"

class SceneryObject : public A99Object {
    OQA_DECLARE_CLASS();

public:
    SceneryObject();
    ~SceneryObject() override;

    // While editing the home list is the front layer; nothing otherwise.
    void netPostReplicate() override;
};
