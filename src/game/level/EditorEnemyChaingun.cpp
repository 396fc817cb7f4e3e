/*
 * Carries five firing values from the editor to a spawned turret. The properties are bound to the
 * fields of this object, and the construct call reads those same fields at spawn time, so an
 * instance gets the values as they stand then. The target delay is checked before a level is
 * played, not during the spawn.
 */
#include "game/level/EditorEnemyChaingun.h"

#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "game/enemies/Chaingun.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorEnemyChaingun, 0x746e5652u, OQA_PARENT(EditorEnemy),
                           OQA_LINK_FACTORY(EditorEnemyChaingun))

EditorEnemyChaingun::EditorEnemyChaingun() { setEditorPicture(L"chaingunBase:0"); }

EditorEnemyChaingun::~EditorEnemyChaingun() = default;

void EditorEnemyChaingun::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    container->appendChild(new PropertyDouble(L"initialDelay", 0, &initialDelay));
    container->appendChild(new PropertyDouble(L"acquireTargetDelay", 0, &acquireTargetDelay));
    container->appendChild(new PropertyDouble(L"interBurstDelay", 0, &interBurstDelay));
    container->appendChild(new PropertyInt(L"burstCount", 0, &burstCount));
    container->appendChild(new PropertyFloat(L"initialHeading", 0, &initialHeading));
}

OqaBase* EditorEnemyChaingun::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    return spawnRecorded(new Chaingun(), spawnIndex, [&](Chaingun* c) {
        c->construct(burstCount, initialDelay, acquireTargetDelay, interBurstDelay, initialHeading);
    });
}

// The default of 1.0 passes, as does a delay exactly at the minimum, since the test is >=; a delay
// of 0.0005 gives the refusal text.
std::wstring EditorEnemyChaingun::checkSettingsForPlay() {
    // The turret would re-aim every frame; also false for NaN.
    if (!(acquireTargetDelay >= Chaingun::MIN_ACQUIRE_DELAY)) return L"chaingun target delay below 0.001 s";
    return L"";
}
