/*
 * Spawns an ice rock per spawn call at a point of a linked path. A link event stores the path, the
 * play check demands one, and the spawn turns the spawn index into a fraction of that path,
 * converts the point into the play field and hands it to the new rock with a heading and speed.
 * The place depends on the seed and the index alone, while heading and speed are drawn from the
 * shared generator in call order.
 */
#include "game/level/EditorIceRock.h"

#include "engine/core/Logger.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Context.h"
#include "engine/net/NetRandom.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/IceRock.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelEditKeys.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorIceRock, 0xa4608087u, OQA_PARENT(EditorEnemy), OQA_LINK_FACTORY(EditorIceRock))

namespace {
// Seeds and headings the rocks are drawn from.
constexpr int32_t kIceRockSeedRange = 0xffff;
constexpr float kIceRockHeadingRange = 1.3744469f;
constexpr float kIceRockSpeedMin = 100.0f;
constexpr float kIceRockSpeedRange = 100.0f;

// The state after n steps of x -> 214013 x + 2531011, by squaring.
uint32_t iceRockAdvance(uint32_t x, uint32_t n) {
    // a and c hold the step taken 1, 2, 4, ... times, totalA and totalC the steps chosen so far.
    // For n = 2 the first pass only squares and the second takes a * a and c * (a + 1), which
    // equals two single steps. Unsigned overflow wraps modulo 2^32, which the generator relies on.
    uint32_t a = 214013u, c = 2531011u, totalA = 1u, totalC = 0u;
    for (; n; n >>= 1) {
        if (n & 1u) {
            totalA *= a;
            totalC = totalC * a + c;
        }
        // Uses the old a, so it has to run before a is squared.
        c *= a + 1u;
        a *= a;
    }
    return totalA * x + totalC;
}
}  // namespace

EditorIceRock::EditorIceRock() { setEditorPicture(L"iceRocks:0"); }

EditorIceRock::~EditorIceRock() { pSpawnBezier.set(nullptr); }

void EditorIceRock::render() {
    EditorEnemy::render();
    if (!isEditing()) return;
    if (const EditorBezierPath* path = pSpawnBezier.get())
        drawArrow(LevelEditKeys::PATH_LINK_ARROW_COLOR, LevelEditKeys::PATH_LINK_ARROW_COLOR, position, path->position);
}

bool EditorIceRock::handleEvent(Event* event) {
    if (auto* path = static_cast<EditorBezierPath*>(LevelEditKeys::linkTarget(event, &EditorBezierPath::classRecord))) {
        pSpawnBezier.set(path);
        sendEvent(nullptr, EVENT_EDITED, this, nullptr);
        return true;
    }
    return EditorEnemy::handleEvent(event);
}

void EditorIceRock::addPropertiesTo(PropertyContainer* container) {
    EditorEnemy::addPropertiesTo(container);
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pSpawnBezier", Property::PROPERTY_RAW_POINTER, &pSpawnBezier));
}

float EditorIceRock::placeFraction(int32_t index) {
    // Index i takes the value i + 2 steps after the seed; a negative index the first.
    const uint32_t steps = index >= 0 ? static_cast<uint32_t>(index) + 2u : 1u;
    // Computed from the seed each time, so a place does not depend on earlier calls: index 0 takes
    // 2 steps, index 3 takes 5.
    randomState = iceRockAdvance(static_cast<uint32_t>(seed), steps);
    // The upper 16 bits over 65536 stay below 1: 32768 gives 0.5, the largest value 65535 about
    // 0.99998.
    return static_cast<float>(static_cast<double>(randomState >> 16) / 65536.0);
}

OqaBase* EditorIceRock::spawnInGameEnemyPartial(int32_t* spawnIndex) {
    EditorBezierPath* path = pSpawnBezier.get();
    if (!path || path->segmentCount() == 0) {
        OQA_LOG(L"An ice rock without a spawn path of a segment (editor UID %d) spawns nothing.", editorObjectUID);
        return nullptr;
    }
    NetRandom& random = enemySharedRandom(nullptr);
    // Drawn after the path check, so a call that spawns nothing takes no value from the shared
    // generator.
    if (seed < 0) seed = random.getI(kIceRockSeedRange);
    const int32_t index = spawnIndex ? *spawnIndex : 0;
    const Vector onPath = path->local2world(path->evaluateFraction(placeFraction(index), nullptr, false, false));
    Vector where = onPath;
    const PlayField* field = PlayField::getCurrent();
    const EditorLevel* level = field ? field->getSceneryLevel() : nullptr;
    const Context* playfield = field ? field->getPlayfieldContext() : nullptr;
    // Without a level or a play field context the point stays in level coordinates.
    if (level && playfield) where = playfield->convertPointFrom(level, onPath.x, onPath.y, onPath.z);
    const float heading = random.getF(kIceRockHeadingRange);
    const float speed = kIceRockSpeedMin + random.getF(kIceRockSpeedRange);
    return spawnRecorded(new IceRock(), spawnIndex,
                         [&](IceRock* rock) { rock->construct(IceRock::LARGE, where, speed, heading); });
}

std::wstring EditorIceRock::checkSettingsForPlay() {
    // A path without a segment is refused for play by the path itself.
    if (!pSpawnBezier.get()) return L"ice rock without a spawn path";
    return EditorEnemy::checkSettingsForPlay();
}
