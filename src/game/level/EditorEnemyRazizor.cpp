/*
 * Builds a chicken and then dresses it by separate messages. spawnInGameEnemyPartial is the fixed
 * sequence of create, style and record, and spawnBasicRazizor is the step that derived spawners
 * replace to make another class. The body frame comes from bodyFrameFor, while the editor preview
 * looks up subSkin alone and ignores the spawn index and the torso style.
 */
#include "game/level/EditorEnemyRazizor.h"

#include <algorithm>
#include <limits>

#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/Razizor.h"
#include "game/enemies/RazizorRPCs.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyRazizor, 0x0bd6961au, OQA_PARENT(EditorEnemy),
                           OQA_LINK_FACTORY(EditorEnemyRazizor))

EditorEnemyRazizor::EditorEnemyRazizor() = default;

EditorEnemyRazizor::~EditorEnemyRazizor() = default;

void EditorEnemyRazizor::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    container->appendChild(new PropertyEnum<int32_t>(L"torsoStyle", 0, &torsoStyle, NUM_TORSO_STYLES));
    container->appendChild(new PropertyEnum<int32_t>(L"faceStyle", 0, &faceStyle, NUM_FACE_STYLES));
    container->appendChild(new PropertyEnum<int32_t>(L"lookAt", 0, &lookAt, NUM_LOOK_MODES));
    container->appendChild(new PropertyInt(L"subSkin", 0, &subSkin));
    container->appendChild(new PropertyInt(L"subSkinDelta", 0, &subSkinDelta));
    container->appendChild(new PropertyInt(L"subSkinBatching", 0, &subSkinBatching));
}

void EditorEnemyRazizor::onEdited() {
    EditorEnemy::onEdited();
    if (!OQA || !OQA->pResourceManager) return;
    Skin* frame = static_cast<Skin*>(
        OQA->pResourceManager->find(formatString(L"razizorBodyZigzag:%d", subSkin), false));
    // A failed lookup keeps the old picture, and an unchanged frame skips the visual update.
    if (!frame || frame == pSkin) return;
    pSkin = frame;
    updateVisuals();
}

std::wstring EditorEnemyRazizor::checkLoaded() {
    if (subSkinBatching < 1) {
        OQA_LOG(L"Editor UID %d: subSkinBatching %d taken as 1.", editorObjectUID, subSkinBatching);
        subSkinBatching = 1;
    }
    return EditorEnemy::checkLoaded();
}

int32_t EditorEnemyRazizor::bodyFrameFor(int32_t spawnIndex) const {
    const int64_t batching = std::max<int64_t>(1, subSkinBatching);
    // With batching 3, delta 2 and subSkin 10, index 7 gives 7 / 3 = 2, then 2 * 2 + 10 = 14;
    // indices 6 to 8 share that frame. The product of two 32-bit values plus a third fits in 64
    // bits, so only the final narrowing needs the clamp.
    const int64_t frame = (int64_t{spawnIndex} / batching) * int64_t{subSkinDelta} + int64_t{subSkin};
    return static_cast<int32_t>(std::clamp<int64_t>(frame, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

Razizor* EditorEnemyRazizor::spawnBasicRazizor(int32_t*) {
    return createInOrder<Razizor>(new Razizor(), nullptr, [](Razizor* c) { RazizorConstructRPC::send(c); });
}

OqaBase* EditorEnemyRazizor::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    // Read before the virtual call, which receives the pointer, so that the frame and the record
    // use the same index.
    const int32_t index = spawnIndex ? *spawnIndex : 0;
    Razizor* chicken = spawnBasicRazizor(spawnIndex);
    if (!chicken) return nullptr;
    // The styling messages address an existing chicken, so they follow the construct message sent
    // inside spawnBasicRazizor.
    RazizorSetBodySkinRPC::send(chicken, torsoStyle, bodyFrameFor(index));
    RazizorSetFaceSkinRPC::send(chicken, faceStyle);
    RazizorSetLookModeRPC::send(chicken, lookAt);
    runtime_addSpawnedObject(index, chicken);
    return chicken;
}
