#pragma once
// Places a chicken with its looks: body style, face, where the head looks,
// and a body frame that can step with the spawn index, so that a group of
// chickens from one editor object shows a run of body pictures. The editor
// previews the default body at frame subSkin.
#include <cstdint>
#include <string>

#include "game/level/EditorEnemy.h"

class Razizor;

class EditorEnemyRazizor : public EditorEnemy {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t NUM_TORSO_STYLES = 3;
    static constexpr int32_t NUM_FACE_STYLES = 4;
    static constexpr int32_t NUM_LOOK_MODES = 3;

    int32_t torsoStyle = 0;
    int32_t faceStyle = 0;
    // 2: watch the player.
    int32_t lookAt = 2;
    // First body frame, and its step per batch of spawn indices.
    int32_t subSkin = 0;
    int32_t subSkinDelta = 0;
    // Spawn indices sharing one frame; below 1 acts as 1.
    int32_t subSkinBatching = 1;

    // No skin until the first edit.
    EditorEnemyRazizor();
    ~EditorEnemyRazizor() override;

    // After EditorEnemy's: "torsoStyle", "faceStyle", "lookAt" (numbers
    // only), "subSkin", "subSkinDelta", "subSkinBatching".
    void addPropertiesTo(PropertyContainer* container) override;
    // Then the preview: frame subSkin of "razizorBodyZigzag"; a frame the
    // picture does not have leaves the skin as it is.
    void onEdited() override;
    // A batching below 1 is taken as 1, logged.
    std::wstring checkLoaded() override;
    // The kind's chicken, its body (frame by index), face and look mode,
    // recorded under the index.
    OqaBase* spawnInGameEnemyPartial(int32_t* spawnIndex) override;

    // A registered, constructed chicken of the kind, neither styled nor recorded.
    virtual Razizor* spawnBasicRazizor(int32_t* spawnIndex);

    // (index / batching) x delta + subSkin, truncating, in 64 bits; a
    // batching below 1 acts as 1 and the result is held to 32 bits.
    int32_t bodyFrameFor(int32_t spawnIndex) const;
};
