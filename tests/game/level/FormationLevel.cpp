/*
 * Fills a level with a grid, an enemy group and the trigger that starts both, linked by pointers
 * between the objects. The chick is the group's template: its navigator first follows the path and
 * then takes a place on the grid. Objects are added before others point to them.
 */
#include "FormationLevel.h"

#include "game/level/EditorBezierPath.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavGotoBezier.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorRailSpawner.h"

void buildFormationLevel(EnemyLevel& l) {
    auto* grid = l.add<EditorHelperGrid>(FORM_GRID, Vector(100.0f, 60.0f, 0.0f));
    grid->knotsX = 4;
    grid->knotsY = 3;
    grid->gridWidth = 240.0f;
    grid->gridHeight = 120.0f;
    grid->postEffectWaveLocal_bEnable = true;
    grid->postEffectWaveLocal_amplitude = 12.0f;
    grid->postEffectWaveLocal_timeFactor = 3.0;
    auto* gridNavigator = l.add<EditorNavigator>(FORM_GRID_NAVIGATOR);
    gridNavigator->pCommand[0].set(l.add<EditorNavStatic>(FORM_GRID_PLACE, Vector(0.0f, 120.0f, 0.0f)));
    grid->pNavigator.set(gridNavigator);
    // In from the top left, down to the grid's middle.
    auto* path = l.add<EditorBezierPath>(FORM_PATH);
    path->addVertex(Vector(-380.0f, 220.0f, 0.0f));
    path->addVertex(Vector(-100.0f, 40.0f, 0.0f));
    path->addVertex(Vector(0.0f, 0.0f, 0.0f));
    // Called after the last vertex, so that the edit covers the whole path.
    path->onEdited();
    auto* move = l.add<EditorNavGotoBezier>(FORM_GOTO);
    move->pBezier.set(path);
    auto* glue = l.add<EditorNavGlueToGrid>(FORM_GLUE);
    glue->pGrid.set(grid);
    glue->spawnPattern = EditorNavGlueToGrid::PATTERN_SPIRAL;
    auto* chick = l.add<EditorEnemyChick>(FORM_CHICK, Vector(-380.0f, 220.0f, 0.0f));
    auto* navigator = l.add<EditorNavigator>(FORM_NAVIGATOR);
    navigator->pCommand[0].set(move);
    navigator->pCommand[1].set(glue);
    chick->pNavigator.set(navigator);
    auto* group = l.add<EditorEnemyGroupDelay>(FORM_GROUP);
    group->pContainedEnemy.set(chick);
    // Twelve chicks fill the 4 * 3 knots exactly. With equal minimum and maximum delay the gap is
    // fixed, so the last chick comes 11 * 0.1 = 1.1 s after the first.
    group->instancesToSpawn = 12;
    group->separationDelayMin = 0.1;
    group->separationDelayMax = 0.1;
    auto* trigger = l.add<EditorRailSpawner>(FORM_TRIGGER);
    // The grid takes the slot before the group, whose chicks need it as their goal.
    trigger->pSpawned[0].set(grid);
    trigger->pSpawned[1].set(group);
}
