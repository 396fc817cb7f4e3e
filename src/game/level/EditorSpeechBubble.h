#pragma once
// A speech bubble of a level: when its trigger fires, the solo player's
// ship says the language text named by bubbleTextID (on clients only).
// Spawns nothing into the game.
#include <string>

#include "game/level/A99Object.h"

class EditorSpeechBubble : public A99Object {
    OQA_DECLARE_CLASS();

public:
    // A string-ID name of the text catalogue; empty: nothing is said.
    std::wstring bubbleTextID;

    EditorSpeechBubble();
    ~EditorSpeechBubble() override;

    // After EditorObject's: "bubbleTextID".
    void addPropertiesTo(PropertyContainer* container) override;
    // Not on the server; a name the catalogue does not know says nothing.
    // Returns nothing.
    OqaBase* spawnInGameObject(int32_t* spawnIndex) override;
};
