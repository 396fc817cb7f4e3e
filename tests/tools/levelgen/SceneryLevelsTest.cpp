// The four scenery levels the build generates, read back from the levels
// archive through the game's own reader and held to the rules every level
// must keep: the rail's sections and their pace, the ground clear of the
// ship, triggers in their sections, pictures the game registers, zones and
// remarks. Broken copies of a good level fail the same checks; a second run
// of the generator gives the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/ResourceManifest.h"
#include "engine/core/FileManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/WadDirectoryReader.h"
#include "engine/core/io/WadFormat.h"
#include "engine/gfx/Quad.h"
#include "engine/language/Language.h"
#include "game/editor/ContextEditor.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorBezierOffsetter.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierStrip.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorEnemyBossCave.h"
#include "game/level/EditorEnemyBossCoop.h"
#include "game/level/EditorEnemyBossIce.h"
#include "game/level/EditorEnemyBossJellyfish.h"
#include "game/level/EditorEnemyChaingun.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyChickScuba.h"
#include "game/level/EditorEnemyChickTumble.h"
#include "game/level/EditorEnemyDummy.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyGroupFirstN.h"
#include "game/level/EditorEnemyGroupSimple.h"
#include "game/level/EditorEnemyJellyfish.h"
#include "game/level/EditorEnemyMixer.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorEnemyRazizorMetal.h"
#include "game/level/EditorEnemyRazizorPilot.h"
#include "game/level/EditorEnemySphereShip5.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorEnemyUfoSaucerChick.h"
#include "game/level/EditorEnemyUfoSaucerRazizor.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorNavAttack.h"
#include "game/level/EditorNavDelay.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavGlueToScenery.h"
#include "game/level/EditorNavGotoBezier.h"
#include "game/level/EditorNavGotoBezierGlued.h"
#include "game/level/EditorNavGotoBezierOffset.h"
#include "game/level/EditorNavGotoBezierScenery.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavStaticJIT.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorThunder.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorSpeechBubble.h"
#include "game/level/EditorTerrain.h"
#include "game/level/EditorZone.h"
#include "game/level/LevelFile.h"
#include "game/scenery/SceneryAnimatedQuad.h"
#include "game/scenery/SceneryBendingQuad.h"
#include "game/scenery/SceneryTerrainDeco.h"
#include "platform/MemoryStream.h"
#include "platform/WideText.h"
#include "support/DiskEngine.h"
#include "support/TestLevel.h"

namespace {

// Both the fixture and the tests that read raw bytes look for QV5demo.dat.levels in this
// directory.
const std::string SCENERY_APP_DIR = OQA_APP_DIR;

// One level's expectations: the file is what load() asks the archive for, and the name must equal
// the level name stored in the level's editor.
struct SceneryLevelRow {
    const wchar_t* file;
    const wchar_t* name;
    // Height of the camera at rail 0 at least, at rail 9 at most; NAN: any.
    float startAtLeast;
    // Heights grow upward, so a low maximum here with a high startAtLeast demands a descent. Water
    // must begin at 240 or higher and be at -1200 or lower where section 9 starts, a drop of at
    // least 1440.
    float section9AtMost;
    // A ceiling (a collision terrain turned by pi) over a floor.
    bool bTunnel;
};

// The tests on broken copies load row 0, so their edits and the faults they expect are matched to
// the water level. Moving another level to the front changes what those tests work on.
const SceneryLevelRow SCENERY_LEVELS[] = {
    {L"./levels/water.lev", L"water", 240.0f, -1200.0f, false},
    {L"./levels/cave.lev", L"cave", NAN, NAN, true},
    {L"./levels/storm.lev", L"storm", NAN, NAN, false},
    {L"./levels/earth.lev", L"earth", 720.0f, -720.0f, false},
};

// Accepts the class itself and everything derived from it, and answers false for null, so callers
// can pass empty slots straight in.
bool sceneryIsA(const OqaBase* object, const RuntimeClass* record) {
    return object && object->getRuntimeClass()->isDerivedFrom(record);
}

// Collects only the direct children of the wanted class or a class derived from it, in list order.
// A null list gives an empty vector. The pointers are borrowed from the level and end with it.
template <class T>
std::vector<T*> sceneryChildren(const OqaBase* list) {
    std::vector<T*> out;
    for (BasicLink* link = list ? list->firstChild : nullptr; link; link = link->next)
        if (sceneryIsA(static_cast<OqaBase*>(link), &T::classRecord)) out.push_back(static_cast<T*>(link));
    return out;
}

// A picture counts as registered when the part of its resource name before the first colon is the
// name of a manifest row. Null, or a name without a colon, is refused.
bool pictureRegistered(const OqaBase* picture) {
    if (!picture) return false;
    const std::wstring name = OQA->pResourceManager->getName(picture);
    const size_t colon = name.find(L':');
    if (colon == std::wstring::npos) return false;
    // The whole part before the colon must match: "rock:a" fits a row "rock", but neither "roc"
    // nor "rocks". What follows the colon is not looked at.
    for (const ResourceManifest::Picture& row : ResourceManifest::pictures())
        if (name.compare(0, colon, row.name) == 0 && std::wcslen(row.name) == colon) return true;
    return false;
}

// The rules a scenery level keeps; the first one broken, or an empty text.
std::string sceneryLevelFault(EditorLevel* level, const SceneryLevelRow& row) {
    // The checks run in a fixed order and the first failure returns, so later ones may lean on
    // what earlier ones proved. The section starts, for example, are indexed freely once their
    // number is known.
    ContextEditor* editor = level->editor.get();
    if (!editor || editor->levelName != row.name) return "level name";
    // Layers scaled 0.5, 1, 1, 2.
    const float scales[EditorLevel::NUM_LAYERS] = {0.5f, 1.0f, 1.0f, 2.0f};
    // Exact comparison of floats works here because 0.5, 1 and 2 have exact binary forms.
    for (int i = 0; i < EditorLevel::NUM_LAYERS; ++i)
        if (level->layers[i]->parallaxScaling.x != scales[i] || level->layers[i]->parallaxScaling.y != scales[i])
            return "layer scaling";

    // The rail: a plain lead-in node (where a planet's start puts the
    // camera, 8 s before rail 0), then eleven section starts.
    const std::vector<EditorCameraRailNode*> nodes = sceneryChildren<EditorCameraRailNode>(level->cameraRailNodeList.get());
    // Node type 2 marks the start of a section, type 1 a stop and type 0 a plain node. The size
    // test comes first because both of the first two nodes are read.
    if (nodes.size() < 2 || nodes[0]->nodeType != 0 || nodes[1]->nodeType != 2) return "no lead-in";
    // Time is length over speed: 2400 units at 300 a second just reach 8 s. A speed of zero gives
    // infinity or NaN and gets past this comparison, but the loop below refuses it.
    if (nodes[0]->segmentLength / nodes[0]->cameraSpeed < 8.0f) return "lead-in under 8 s";
    std::vector<EditorCameraRailNode*> starts;
    for (size_t i = 0; i < nodes.size(); ++i) {
        EditorCameraRailNode* node = nodes[i];
        if (node->nodeType == 1) return "stop node";
        if (node->nodeType == 2) starts.push_back(node);
        // Written as a negated "greater than" so that NaN fails along with zero and negative
        // values. The division for the section times below depends on this.
        if (!(node->cameraSpeed > 0.0f) || !(node->cameraAcceleration > 0.0f)) return "speed or acceleration";
        if (node->position.z != 0.0f) return "rail off z 0";
        // Two neighbours at one point would leave a stretch of no length and no direction between
        // them. The last node has no successor to compare with.
        if (i + 1 < nodes.size() && nodes[i + 1]->position.x == node->position.x &&
            nodes[i + 1]->position.y == node->position.y)
            return "two nodes at one point";
        // Sections 0 to 9 must keep the plain zoom; nodes with rail index 10 or more may have
        // another.
        if (node->railIndex <= 9 && node->cameraZoomFactor != 1.0f) return "zoom";
    }
    // Ten sections need eleven starts, since start 10 closes section 9. Without this test the
    // reads of starts[k + 1] below could run past the end.
    if (starts.size() < 11) return "fewer than 11 sections starts";
    // From here on starts[k] is the node where section k begins, and starts[k + 1] is where it
    // ends.
    for (int32_t k = 0; k <= 10; ++k)
        if (starts[static_cast<size_t>(k)]->railIndex != k) return "rail indices";
    // Each section 15 to 40 s at its nodes' speeds.
    for (int32_t k = 0; k < 10; ++k) {
        // A section may consist of several nodes carrying its index, each with its own speed. A
        // stretch of 3000 at 200 takes 15 s and one of 2400 at 300 takes 8 s, so together they
        // give 23 s and pass. Acceleration between speeds is not counted.
        double seconds = 0.0;
        for (EditorCameraRailNode* node : nodes)
            if (node->railIndex == k) seconds += node->segmentLength / node->cameraSpeed;
        if (seconds < 15.0 || seconds > 40.0) return "section " + std::to_string(k) + " takes " + std::to_string(seconds) + " s";
    }
    // Rows with NAN set no height limit and skip these two tests.
    if (!std::isnan(row.startAtLeast) && starts[0]->position.y < row.startAtLeast) return "starts too low";
    if (!std::isnan(row.section9AtMost) && starts[9]->position.y > row.section9AtMost) return "section 9 too high";

    // Editor UIDs: each once, below the editor's next one.
    std::unordered_set<int32_t> uids;
    // Walks the whole tree below the level, the level included, with its own stack instead of
    // recursion. The visiting order does not matter, because only repeats and the upper bound are
    // tested.
    std::vector<BasicLink*> walk(1, level);
    while (!walk.empty()) {
        BasicLink* link = walk.back();
        walk.pop_back();
        const int32_t uid = EditorLevel::editorUIDOf(static_cast<OqaBase*>(link));
        // Negative UIDs are passed over, so many objects may share one. For the others, insert()
        // reports false when the number was seen before.
        if (uid >= 0 && (!uids.insert(uid).second || uid >= editor->nextEditorObjectUID)) return "editor UID";
        for (BasicLink* child = link->firstChild; child; child = child->next) walk.push_back(child);
    }

    // Triggers: each inside a section, up to 50 before its end; one at least a section.
    const std::vector<EditorRailSpawner*> triggers = sceneryChildren<EditorRailSpawner>(level->triggerList.get());
    // Filled while the triggers are checked, then read afterwards to find a section that got none.
    bool bSectionHas[10] = {};
    for (EditorRailSpawner* trigger : triggers) {
        bool bInside = false;
        // With section 2 running from 6000 to 9000, a trigger may sit from 6000 to 8950, both
        // included. One at 8960, or one on the lead-in before rail 0, fits no section and fails.
        for (int32_t k = 0; k < 10; ++k)
            if (trigger->railActivationLength >= starts[k]->railDistance &&
                trigger->railActivationLength <= starts[k + 1]->railDistance - 50.0f)
                bInside = bSectionHas[k] = true;
        if (!bInside) return "trigger outside its section";
        // Empty slots are fine. Navigators, commands and paths are refused as direct spawns; they
        // belong to the enemies and grids that refer to them.
        for (const ObjectRef<A99Object>& slot : trigger->pSpawned)
            if (slot.get() && (sceneryIsA(slot.get(), &EditorNavigator::classRecord) ||
                               sceneryIsA(slot.get(), &EditorNavCommand::classRecord) ||
                               sceneryIsA(slot.get(), &EditorBezierPath::classRecord)))
                return "trigger spawns what cannot spawn";
    }
    // Runs only after each trigger has been placed, so a trigger outside its section is reported
    // before a section without one.
    for (int32_t k = 0; k < 10; ++k)
        if (!bSectionHas[k]) return "section " + std::to_string(k) + " without trigger";

    // The ship rectangle at every rail point 16 apart: no collision terrain
    // on its outline, no helper circle in it.
    std::vector<EditorTerrain*> solid;
    // Ceilings are counted among the collision terrains only, so the tunnel test below compares
    // like with like.
    int ceilings = 0;
    for (EditorTerrain* terrain : sceneryChildren<EditorTerrain>(level->terrainList.get()))
        if (terrain->bUseForCollisions) {
            solid.push_back(terrain);
            // A turn by pi is about 3.14 in either direction, so a magnitude above 3 tells a
            // ceiling from a floor.
            if (std::fabs(terrain->rotation.z) > 3.0f) ++ceilings;
        }
    // A tunnel needs both kinds: no ceiling at all fails, and so does solid ground made of
    // ceilings alone. A level without collision terrain has zero ceilings and fails too.
    if (row.bTunnel && (ceilings == 0 || ceilings == static_cast<int>(solid.size()))) return "not a tunnel";
    const std::vector<EditorHelperCircle*> circles = sceneryChildren<EditorHelperCircle>(level->collisionList.get());
    const float railEnd = nodes.back()->railDistance;
    // Starts at distance 0, so the lead-in is checked as well as the sections. Multiples of 16 are
    // exact in a float, so the steps do not drift over a long rail.
    for (float d = 0.0f; d <= railEnd; d += 16.0f) {
        const Vector p = level->getCameraRailPosition(d);
        // The rectangle is 760 wide and 400 high and sits 10 above the camera's centre: 210 up and
        // 190 down. With the camera at height 0, the ground has to stay below -190.
        const float left = p.x - 380.0f, top = p.y + 210.0f, right = p.x + 380.0f, bottom = p.y - 190.0f;
        for (EditorTerrain* terrain : solid) {
            // Ground that reaches in from outside has to cross the outline, so points along the
            // edges stand for the whole rectangle. The top and bottom edges are sampled every 8
            // units, here together and below for the two sides.
            for (float x = left; x <= right; x += 8.0f)
                if (terrain->isPointOver(Vector(x, top, 0.0f)) || terrain->isPointOver(Vector(x, bottom, 0.0f)))
                    return "ground in the ship rectangle at rail distance " + std::to_string(d);
            for (float y = bottom; y <= top; y += 8.0f)
                if (terrain->isPointOver(Vector(left, y, 0.0f)) || terrain->isPointOver(Vector(right, y, 0.0f)))
                    return "ground in the ship rectangle at rail distance " + std::to_string(d);
        }
        // Unlike the terrain, a circle is tested against the full area, so one lying wholly inside
        // is found too.
        for (EditorHelperCircle* circle : circles)
            if (circle->intersectsRect(left, top, right, bottom)) return "helper circle in the ship rectangle";
    }

    // Pictures the game registers; decorations with a lattice; circles on a sprite.
    std::vector<Renderable*> sprites;
    // Collects the sprites of all layers before the helper circles are looked at, because a circle
    // may belong to a sprite on whichever layer.
    for (const ObjectRef<ContextParallaxLayer>& layer : level->layers)
        for (BasicLink* link = layer->firstChild; link; link = link->next) {
            // The special kinds are tried before the general Renderable because they keep their
            // picture in pSkinRefQuad or pRefQuad. An animated quad is itself a Renderable and
            // would be judged by pSkin if that branch came first.
            OqaBase* object = static_cast<OqaBase*>(link);
            if (auto* deco = dynamic_cast<SceneryTerrainDeco*>(object)) {
                if (!pictureRegistered(deco->pSkinRefQuad)) return "decoration picture";
                // A lattice needs at least two segments in both directions.
                if (deco->skinSegmentsX < 2 || deco->skinSegmentsY < 2) return "decoration lattice";
            } else if (auto* plant = dynamic_cast<EditorCavePlant*>(object)) {
                if (!pictureRegistered(plant->pRefQuad)) return "plant picture";
            } else if (auto* vase = dynamic_cast<SceneryBendingQuad*>(object)) {
                if (!pictureRegistered(vase->pRefQuad)) return "polyp picture";
            } else if (auto* glow = dynamic_cast<SceneryAnimatedQuad*>(object)) {
                if (!pictureRegistered(glow->pRefQuad)) return "sprite picture";
                // Only animated quads and the remaining renderables can carry a helper circle.
                // Decorations, plants and polyps are not entered, so a circle over one of those
                // alone counts as covering nothing.
                sprites.push_back(glow);
            } else if (auto* sprite = dynamic_cast<Renderable*>(object)) {
                if (!pictureRegistered(sprite->pSkin)) return "sprite picture";
                sprites.push_back(sprite);
            }
        }
    if (circles.empty()) return "no helper circles";
    // A sprite's centre must lie closer than half the radius to the circle's centre: for a radius
    // of 60, less than 30 away. One such sprite is enough, and several circles may share it.
    for (EditorHelperCircle* circle : circles) {
        bool bCovers = false;
        for (Renderable* sprite : sprites)
            if (std::hypot(sprite->position.x - circle->position.x, sprite->position.y - circle->position.y) <
                circle->circleRadius * 0.5f)
                bCovers = true;
        if (!bCovers) return "helper circle over nothing";
    }

    // A safe zone, a danger zone and a remark, each remark an English text.
    int safe = 0, danger = 0, remarks = 0;
    // The conditional picks the counter itself, so the increment lands on safe or danger according
    // to the zone's flag.
    for (EditorZone* zone : sceneryChildren<EditorZone>(level->miscList.get())) (zone->bIsSafeZone ? safe : danger)++;
    for (EditorSpeechBubble* bubble : sceneryChildren<EditorSpeechBubble>(level->miscList.get())) {
        // Looks the text up through OQA->pLanguage, so this function needs the fixture's SetUp to
        // have run.
        if (OQA->pLanguage->getTextByString(bubble->bubbleTextID, false).empty()) return "remark without text";
        ++remarks;
    }
    if (safe == 0 || danger == 0 || remarks == 0) return "zones and remarks";
    return "";
}


// --- What the sections bring --------------------------------------------------------------

// The classes every level together must hold; the spawnable ones (and the
// commands, grids and paths their programs use) reached from a trigger.
struct SceneryCastClass {
    // Compared by pointer with the exact class of the objects found, not by descent. A goto with
    // an offset therefore does not fill the entry for the plain goto.
    const RuntimeClass* record;
    const char* name;
    // False asks only that some level holds the class, without a trigger having to lead to it.
    bool bReached;
};

// The classes found in all four levels are pooled before this table is checked, so one level need
// not hold them all. A new class listed here has to be placed by the generator in at least one
// level.
const SceneryCastClass SCENERY_CAST_CLASSES[] = {
    {&EditorZone::classRecord, "zone", true},
    {&EditorSpeechBubble::classRecord, "speech bubble", true},
    {&EditorCavePlant::classRecord, "cave plant", true},
    {&EditorCrystal::classRecord, "crystal", true},
    {&EditorTentacle::classRecord, "tentacle", true},
    {&EditorAnimatorVasePolyp::classRecord, "polyp animator", true},
    {&EditorThunder::classRecord, "thunder", true},
    {&EditorIceRock::classRecord, "ice rock", true},
    {&EditorEnemyBossCave::classRecord, "cave boss", true},
    {&EditorEnemyBossCoop::classRecord, "coop boss", true},
    {&EditorEnemyBossIce::classRecord, "ice boss", true},
    {&EditorEnemyBossJellyfish::classRecord, "jellyfish boss", true},
    {&EditorEnemyChaingun::classRecord, "chaingun", true},
    {&EditorEnemyChick::classRecord, "chick", true},
    {&EditorEnemyChickScuba::classRecord, "scuba chick", true},
    {&EditorEnemyChickTumble::classRecord, "tumbling chick", true},
    {&EditorEnemyDummy::classRecord, "dummy", true},
    {&EditorEnemyJellyfish::classRecord, "jellyfish", true},
    {&EditorEnemySphereShip5::classRecord, "sphere ship", true},
    {&EditorEnemySubmarine::classRecord, "submarine", true},
    {&EditorEnemyUfoSaucerChick::classRecord, "chick saucer", true},
    {&EditorEnemyUfoSaucerRazizor::classRecord, "chicken saucer", true},
    {&EditorEnemyRazizor::classRecord, "chicken", true},
    {&EditorEnemyRazizorMetal::classRecord, "metal chicken", true},
    {&EditorEnemyRazizorPilot::classRecord, "pilot chicken", true},
    {&EditorEnemyGroupDelay::classRecord, "delay group", true},
    {&EditorEnemyGroupFirstN::classRecord, "first-n group", true},
    {&EditorEnemyGroupSimple::classRecord, "simple group", true},
    {&EditorEnemyMixer::classRecord, "mixer", true},
    {&EditorNavAttack::classRecord, "attack", true},
    {&EditorNavDelay::classRecord, "delay", true},
    {&EditorNavGlueToScenery::classRecord, "glue to scenery", true},
    {&EditorNavStatic::classRecord, "static", true},
    {&EditorNavStaticJIT::classRecord, "static just in time", true},
    {&EditorNavGotoBezier::classRecord, "goto", true},
    {&EditorNavGotoBezierOffset::classRecord, "goto offset", true},
    {&EditorNavGotoBezierScenery::classRecord, "goto scenery", true},
    {&EditorNavGotoBezierGlued::classRecord, "goto glued", true},
    {&EditorNavGlueToGrid::classRecord, "glue to grid", true},
    {&EditorHelperGrid::classRecord, "helper grid", true},
    {&EditorBezierOffsetter::classRecord, "offsetter", true},
    {&EditorBezierStrip::classRecord, "strip", false},
};

// Null gives false, which lets the tests run this over trigger slots that may be empty.
bool sceneryIsBoss(const OqaBase* object) {
    return sceneryIsA(object, &EditorEnemyBossCave::classRecord) ||
           sceneryIsA(object, &EditorEnemyBossCoop::classRecord) ||
           sceneryIsA(object, &EditorEnemyBossIce::classRecord) ||
           sceneryIsA(object, &EditorEnemyBossJellyfish::classRecord);
}

// Inside the play field (logical screen, a margin off its edges) relative
// to the camera.
bool sceneryInField(const Vector& point, const Vector& camera) {
    // The limits themselves count as inside. With the camera at x 1000, points from x 620 to 1380
    // pass.
    return std::fabs(point.x - camera.x) <= 380.0f && std::fabs(point.y - camera.y) <= 220.0f;
}

// Where a path ends in the level; an offsetter ends between its bounds' ends.
std::vector<Vector> sceneryPathEnds(const EditorBezierPath* path, int depth = 0) {
    // An empty result means that no end could be found, and the callers treat that as a failure.
    // The depth limit also stops offsetters that refer to each other in a ring.
    std::vector<Vector> ends;
    if (!path || depth > 4) return ends;
    if (auto* between = dynamic_cast<const EditorBezierOffsetter*>(path)) {
        // Something running between two paths may end anywhere between their ends, so both are
        // returned. If either bound has no end the whole answer is empty, since half of it would
        // hide an unknown.
        for (const EditorBezierPath* bound : {between->pBezier1.get(), between->pBezier2.get()}) {
            const std::vector<Vector> more = sceneryPathEnds(bound, depth + 1);
            if (more.empty()) return {};
            ends.insert(ends.end(), more.begin(), more.end());
        }
        return ends;
    }
    // Children that are not vertices are skipped, so the last vertex counts even if something else
    // follows it in the list.
    const EditorBezierVertex* last = nullptr;
    for (BasicLink* link = path->vertices.firstChild; link; link = link->next)
        if (auto* vertex = dynamic_cast<const EditorBezierVertex*>(static_cast<OqaBase*>(link))) last = vertex;
    // Vertices are stored relative to their path: a path at (500, 0) whose last vertex is (100,
    // 50) ends at (600, 50).
    if (last) ends.push_back(path->position + last->vertex);
    return ends;
}

// Whether the course an enemy flies from `start`, spawned with the camera at
// `camera`, ends inside the play field or with a kill command.
bool sceneryCourseEnds(const EditorNavigator* course, const Vector& start, const Vector& camera, int depth = 0) {
    // A missing program, a looping one or one nested too deep has no end that can be judged, and
    // so fails.
    if (!course || course->loopMode != 0 || depth > 4) return false;
    // An enemy removed at the end of its course cannot linger outside the field, so it does not
    // matter where the course leads.
    if (course->bAddKillCommandAtEnd) return true;
    // Gathers the filled slots in order, so that gaps between commands do not hide the last one.
    std::vector<const EditorNavCommand*> commands;
    for (const ObjectRef<EditorNavCommand>& slot : course->pCommand)
        if (slot.get()) commands.push_back(slot.get());
    // Attacks and delays hold where the command before them left off.
    while (!commands.empty() && (sceneryIsA(commands.back(), &EditorNavAttack::classRecord) ||
                                 sceneryIsA(commands.back(), &EditorNavDelay::classRecord)))
        commands.pop_back();
    // With nothing but attacks and delays, or no commands at all, the enemy stays where it was
    // spawned. A course of goto, attack, delay, on the other hand, is judged by its goto.
    if (commands.empty()) return sceneryInField(start, camera);
    const EditorNavCommand* last = commands.back();
    if (sceneryIsA(last, &EditorNavStatic::classRecord) || sceneryIsA(last, &EditorNavStaticJIT::classRecord))
        return sceneryInField(last->position, camera);
    // Once glued to a grid the enemy goes where the grid goes, so the grid's own program is
    // followed from the grid's position. The raised depth ends a ring of grids glued to one
    // another.
    if (auto* glue = dynamic_cast<const EditorNavGlueToGrid*>(last)) {
        const EditorHelperGrid* grid = glue->pGrid.get();
        return grid && sceneryCourseEnds(grid->pNavigator.get(), grid->position, camera, depth + 1);
    }
    // Catches the classes derived from the plain goto as well; those whose path does not tell the
    // final place on the screen are turned away first. A stop short of 1 is refused because only
    // the last vertex is looked at.
    if (auto* move = dynamic_cast<const EditorNavGotoBezier*>(last)) {
        // A path fixed in the scenery scrolls away with it.
        if (sceneryIsA(move, &EditorNavGotoBezierScenery::classRecord) || move->bUseLocalCoordinates ||
            move->stopCurveA != 1.0f)
            return false;
        const std::vector<Vector> ends = sceneryPathEnds(move->pBezier.get());
        if (ends.empty()) return false;
        // Every possible end must be inside. The field is a rectangle, so if both bounds of an
        // offsetter end in it, the points on the line between them do too.
        for (const Vector& end : ends)
            if (!sceneryInField(end, camera)) return false;
        return true;
    }
    // A course ending with another kind of command, such as glue to scenery, is taken to leave the
    // field.
    return false;
}

// What a level's triggers bring, section by section.
struct SceneryCast {
    // Indexed by section, 0 to 9. While the tree is walked, bosses[9] is borrowed to count all
    // boss objects of the level and is then set back to zero.
    int blocking[10] = {};
    int bosses[10] = {};
    // Exact classes of all objects in the level's tree, whether or not a trigger leads to them.
    std::unordered_set<const RuntimeClass*> present;
    // Exact classes met when following the triggers' slots through groups, programs, grids and
    // paths.
    std::unordered_set<const RuntimeClass*> reached;
    std::string fault;

    void fail(const std::string& what) {
        // Only the first message stays, so the order of the checks decides which text a test sees.
        // With two bosses in section 9, the count of spawners is reported and the later rule for
        // section 9 stays silent.
        if (fault.empty()) fault = what;
    }
};

// Blocking enemies a spawn of the object brings into play.
int sceneryBlocking(const A99Object* object, int depth = 0) {
    // Null and nesting beyond the limit for spawns count as nothing, which also ends groups that
    // contain each other.
    if (!object || depth > EditorEnemy::MAX_SPAWN_DEPTH) return 0;
    // Counts multiply through nested groups: a delay group of 5 around a first-n group of 3 chicks
    // gives 15. A negative number of instances is taken as zero.
    if (auto* delay = dynamic_cast<const EditorEnemyGroupDelay*>(object))
        return std::max(0, delay->instancesToSpawn) * sceneryBlocking(delay->pContainedEnemy.get(), depth + 1);
    if (auto* firstN = dynamic_cast<const EditorEnemyGroupFirstN*>(object))
        return std::max(0, firstN->instancesToSpawn) * sceneryBlocking(firstN->pContainedEnemy.get(), depth + 1);
    if (auto* simple = dynamic_cast<const EditorEnemyGroupSimple*>(object)) {
        int sum = 0;
        for (const ObjectRef<EditorEnemy>& member : simple->pMember) sum += sceneryBlocking(member.get(), depth + 1);
        return sum;
    }
    // A mixer counts as much as its first kind alone; the others are left out of the number,
    // although sceneryReach checks them all.
    if (auto* mixer = dynamic_cast<const EditorEnemyMixer*>(object))
        return sceneryBlocking(mixer->pEnemyType[0].get(), depth + 1);
    // Grids and the placeholder hold nothing open.
    if (sceneryIsA(object, &EditorHelperGrid::classRecord) || sceneryIsA(object, &EditorEnemyDummy::classRecord))
        return 0;
    // Crystals, cave plants and tentacles block like enemies, one each. Whatever matches none of
    // the rules blocks nothing.
    if (sceneryIsA(object, &EditorEnemy::classRecord) || sceneryIsA(object, &EditorCrystal::classRecord) ||
        sceneryIsA(object, &EditorCavePlant::classRecord) || sceneryIsA(object, &EditorTentacle::classRecord))
        return 1;
    return 0;
}

// Marks the navigator, its commands, and the paths and grids they use. An offsetter is marked
// itself, but the two paths it runs between are not. Nothing is judged here; that is left to
// sceneryCourseEnds.
void sceneryReachCourse(const EditorNavigator* course, SceneryCast& cast, int depth) {
    if (!course || depth > 4) return;
    cast.reached.insert(course->getRuntimeClass());
    for (const ObjectRef<EditorNavCommand>& slot : course->pCommand) {
        const EditorNavCommand* command = slot.get();
        if (!command) continue;
        cast.reached.insert(command->getRuntimeClass());
        if (auto* move = dynamic_cast<const EditorNavGotoBezier*>(command))
            if (const EditorBezierPath* path = move->pBezier.get()) cast.reached.insert(path->getRuntimeClass());
        if (auto* glue = dynamic_cast<const EditorNavGlueToGrid*>(command))
            if (const EditorHelperGrid* grid = glue->pGrid.get()) {
                cast.reached.insert(grid->getRuntimeClass());
                // The program of the grid counts as reached through whoever is glued to it.
                sceneryReachCourse(grid->pNavigator.get(), cast, depth + 1);
            }
    }
}

// Marks what a spawn reaches and checks each blocking enemy's course, the
// program being the mixer's for the kinds it picks.
void sceneryReach(const A99Object* object, const EditorNavigator* program, const Vector& camera, SceneryCast& cast,
                  int depth = 0) {
    if (!object || depth > EditorEnemy::MAX_SPAWN_DEPTH) return;
    // Marked before the kind is examined, so groups, mixers, zones and bubbles count as reached
    // although they fly no course.
    cast.reached.insert(object->getRuntimeClass());
    // Groups pass no program on, so the contained enemy is judged by its own navigator, even when
    // the group stands inside a mixer.
    if (auto* delay = dynamic_cast<const EditorEnemyGroupDelay*>(object))
        return sceneryReach(delay->pContainedEnemy.get(), nullptr, camera, cast, depth + 1);
    if (auto* firstN = dynamic_cast<const EditorEnemyGroupFirstN*>(object))
        return sceneryReach(firstN->pContainedEnemy.get(), nullptr, camera, cast, depth + 1);
    if (auto* simple = dynamic_cast<const EditorEnemyGroupSimple*>(object)) {
        for (const ObjectRef<EditorEnemy>& member : simple->pMember)
            sceneryReach(member.get(), nullptr, camera, cast, depth + 1);
        return;
    }
    if (auto* mixer = dynamic_cast<const EditorEnemyMixer*>(object)) {
        sceneryReachCourse(mixer->pNavigator.get(), cast, 0);
        // All kinds are followed here, since each may be picked and has to end well under the
        // mixer's program. If the mixer has none, each kind falls back on its own.
        for (const ObjectRef<EditorEnemy>& kind : mixer->pEnemyType)
            sceneryReach(kind.get(), mixer->pNavigator.get(), camera, cast, depth + 1);
        return;
    }
    // Thunder has a path but no course to judge, so marking the path's class is all there is to
    // do.
    if (auto* thunder = dynamic_cast<const EditorThunder*>(object)) {
        if (const EditorBezierPath* path = thunder->pBezier.get()) cast.reached.insert(path->getRuntimeClass());
        return;
    }
    auto* enemy = dynamic_cast<const EditorEnemy*>(object);
    // Objects that are no enemies have no navigator to follow. Ice rocks are let off the rule that
    // a course must end in the field.
    if (!enemy || sceneryIsA(object, &EditorIceRock::classRecord)) return;
    const EditorNavigator* course = program ? program : enemy->pNavigator.get();
    sceneryReachCourse(course, cast, 0);
    // Must come before the general boss rule, because this boss needs a navigator and would fail
    // there for having one. The navigator has to exist but hold no command.
    if (sceneryIsA(object, &EditorEnemyBossCoop::classRecord)) {
        bool bCommand = false;
        if (course)
            for (const ObjectRef<EditorNavCommand>& slot : course->pCommand) bCommand = bCommand || slot.get();
        if (!course || bCommand) cast.fail("the coop's navigator");
        return;
    }
    // The other three bosses must come without a navigator, so there is no course to check.
    if (sceneryIsBoss(object)) {
        if (enemy->pNavigator.get()) cast.fail("a boss with a navigator");
        return;
    }
    // A blocking enemy that flew out of the field and was never removed would still be counted as
    // open. The start is the enemy's stored position, and the camera is taken where the trigger
    // fires.
    if (sceneryBlocking(object) > 0 && !sceneryCourseEnds(course, object->position, camera))
        cast.fail("editor UID " + std::to_string(object->editorObjectUID) + ": a course that leaves the field");
}

// The sections' blocking enemies and bosses, what the level holds and what
// its triggers reach; the first rule broken in cast.fault.
SceneryCast sceneryCastOf(EditorLevel* level) {
    SceneryCast cast;
    std::vector<BasicLink*> walk(1, level);
    while (!walk.empty()) {
        BasicLink* link = walk.back();
        walk.pop_back();
        auto* object = static_cast<OqaBase*>(link);
        cast.present.insert(object->getRuntimeClass());
        // Counts boss objects anywhere in the tree, also those no trigger leads to. The result is
        // needed only for the test after the loop.
        if (sceneryIsBoss(object)) ++cast.bosses[9];
        for (BasicLink* child = link->firstChild; child; child = child->next) walk.push_back(child);
    }
    if (cast.bosses[9] != 1) cast.fail(std::to_string(cast.bosses[9]) + " boss spawners");
    cast.bosses[9] = 0;
    float starts[11] = {};
    for (int32_t k = 0; k <= 10; ++k) {
        const EditorCameraRailNode* node = level->findCameraRailNode(k);
        // Without all eleven starts the triggers cannot be assigned to sections, so the rest is
        // given up here.
        if (!node) {
            cast.fail("rail index " + std::to_string(k));
            return cast;
        }
        starts[k] = node->railDistance;
    }
    for (EditorRailSpawner* trigger : sceneryChildren<EditorRailSpawner>(level->triggerList.get())) {
        int section = -1;
        // Each section includes its start and excludes its end, so a trigger exactly on a border
        // belongs to the later one. The margin of 50 is not asked for here; sceneryLevelFault sees
        // to that.
        for (int32_t k = 0; k < 10; ++k)
            if (trigger->railActivationLength >= starts[k] && trigger->railActivationLength < starts[k + 1]) section = k;
        // Triggers before rail 0 or from rail 10 on belong to no section and are not followed.
        if (section < 0) continue;
        // The field moves along the rail, so courses are measured against the camera's place at
        // the moment this trigger fires.
        const Vector camera = level->getCameraRailPosition(trigger->railActivationLength);
        for (const ObjectRef<A99Object>& slot : trigger->pSpawned) {
            const A99Object* object = slot.get();
            if (!object) continue;
            cast.blocking[section] += sceneryBlocking(object);
            if (sceneryIsBoss(object)) ++cast.bosses[section];
            sceneryReach(object, nullptr, camera, cast);
        }
    }
    // Sections 0 to 8 need 5 to 80 blocking enemies, both limits allowed, and no boss.
    for (int32_t k = 0; k < 9; ++k) {
        if (cast.bosses[k] > 0) cast.fail("a boss in section " + std::to_string(k));
        if (cast.blocking[k] < 5 || cast.blocking[k] > 80)
            cast.fail("section " + std::to_string(k) + " blocks " + std::to_string(cast.blocking[k]));
    }
    // The boss is itself one blocking enemy, so a total of 1 means that nothing else blocks beside
    // it. Things that do not block may still be spawned there.
    if (cast.bosses[9] != 1 || cast.blocking[9] != 1) cast.fail("section 9 holds more than its boss");
    return cast;
}

// The levels archive mounted as the game mounts it, with stand-ins for the
// pictures and the English texts.
class SceneryLevels : public testing::Test {
protected:
    DiskEngine disk;
    ResourceManager resources;
    Language language;
    // Held by pointer so that the pictures are made only after OQA->pResourceManager is set, and
    // dropped while it still is.
    std::unique_ptr<LevelPictures> pictures;

    void SetUp() override {
        const std::string archive = SCENERY_APP_DIR + "/QV5demo.dat.levels";
        // A fatal failure here skips the test body but not TearDown, which copes with pictures
        // never having been made.
        ASSERT_TRUE(std::filesystem::exists(archive));
        disk.files.useWad(utf8ToWide(archive));
        disk.files.bBypassWad = false;
        OQA->pResourceManager = &resources;
        OQA->pLanguage = &language;
        language.setLanguage(0);
        pictures = std::make_unique<LevelPictures>();
        pictures->addManifestQuads();
    }
    void TearDown() override {
        // The pictures go first, while the resource manager is still in place; the global pointers
        // are cleared before the members they point to are destroyed.
        pictures.reset();
        OQA->pLanguage = nullptr;
        OQA->pResourceManager = nullptr;
    }

    // Takes ownership of the loaded level. On failure the reason is reported and null returned, so
    // a caller must test the result before using it.
    std::unique_ptr<EditorLevel> load(const SceneryLevelRow& row) {
        std::wstring reason;
        std::unique_ptr<EditorLevel> level(LevelFile::load(row.file, &reason));
        EXPECT_TRUE(level) << wideToUtf8(row.file) << ": " << wideToUtf8(reason);
        return level;
    }
};

}  // namespace

TEST_F(SceneryLevels, ArchiveHoldsTheFourLevelsOnly) {
    // Reads the archive's directory from its bytes instead of through the mounted files, so that
    // entries nobody asks for show up too.
    const std::string bytes = readFileBytes(SCENERY_APP_DIR + "/QV5demo.dat.levels");
    MemoryStream stream(static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), stream.buffer);
    WadDirectoryReader directory;
    ASSERT_TRUE(directory.read(stream, WAD_DEFAULT_NAME_MASK));
    std::vector<std::string> names;
    for (const WadEntry& entry : directory.entries) names.push_back(entry.name);
    // The vectors are compared whole: an extra entry, a missing one or a different order fails.
    const std::vector<std::string> expected = {"./levels/water.lev", "./levels/cave.lev", "./levels/storm.lev",
                                               "./levels/earth.lev"};
    EXPECT_EQ(names, expected);
}

TEST_F(SceneryLevels, EveryLevelKeepsTheRules) {
    for (const SceneryLevelRow& row : SCENERY_LEVELS) {
        std::unique_ptr<EditorLevel> level = load(row);
        // load() has already reported the failure; going on lets the other levels be checked in
        // the same run.
        if (!level) continue;
        EXPECT_EQ(sceneryLevelFault(level.get(), row), "") << wideToUtf8(row.name);
    }
}

TEST_F(SceneryLevels, BrokenCopiesFail) {
    struct Broken {
        const char* what;
        // Changes one thing in a freshly loaded level; the expected fault only has to occur within
        // the message, which may add a rail distance.
        std::function<void(EditorLevel*)> breakIt;
        const char* fault;
    };
    // Each edit must break its own rule without tripping a check that runs earlier, or another
    // text comes back. That is why the triggers taken from section 3 are put well inside section 2
    // and not simply removed from the rail.
    const Broken cases[] = {
        {"a node at speed 0",
         [](EditorLevel* level) { static_cast<EditorCameraRailNode*>(level->cameraRailNodeList->firstChild->next)->cameraSpeed = 0.0f; },
         "speed or acceleration"},
        {"section 3 without trigger",
         [](EditorLevel* level) {
             // Its triggers moved into section 2.
             const float start = level->findCameraRailNode(3)->railDistance;
             const float end = level->findCameraRailNode(4)->railDistance;
             for (EditorRailSpawner* trigger : sceneryChildren<EditorRailSpawner>(level->triggerList.get()))
                 if (trigger->railActivationLength >= start && trigger->railActivationLength < end)
                     trigger->railActivationLength = level->findCameraRailNode(2)->railDistance + 100.0f;
         },
         "section 3 without trigger"},
        {"a trigger too close to its section's end",
         [](EditorLevel* level) {
             auto* trigger = static_cast<EditorRailSpawner*>(level->triggerList->firstChild);
             // 40 before the start of section 1 is still inside section 0, but nearer to its end
             // than the 50 allowed.
             trigger->railActivationLength = level->findCameraRailNode(1)->railDistance - 40.0f;
         },
         "trigger outside its section"},
        {"the floor raised into the ship's way",
         [](EditorLevel* level) {
             auto* floor = static_cast<EditorTerrain*>(level->terrainList->firstChild);
             // Upward is positive, so this lifts the ground toward the rectangle, whose lower edge
             // runs 190 below the camera.
             floor->position.y += 150.0f;
             floor->updateVisuals();
         },
         "ground in the ship rectangle"},
        {"a zoom in section 2",
         [](EditorLevel* level) {
             for (EditorCameraRailNode* node : sceneryChildren<EditorCameraRailNode>(level->cameraRailNodeList.get()))
                 if (node->railIndex == 2) node->cameraZoomFactor = 1.5f;
         },
         "zoom"},
    };
    // Each case loads the level anew, so that one edit cannot cause the fault expected of the
    // next.
    for (const Broken& c : cases) {
        std::unique_ptr<EditorLevel> level = load(SCENERY_LEVELS[0]);
        ASSERT_TRUE(level);
        c.breakIt(level.get());
        const std::string fault = sceneryLevelFault(level.get(), SCENERY_LEVELS[0]);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

TEST_F(SceneryLevels, TheSectionsBringEnemiesHazardsAndOneBoss) {
    // These hold class records, not objects, so they stay valid after each level has been freed at
    // the end of its turn.
    std::unordered_set<const RuntimeClass*> present;
    std::unordered_set<const RuntimeClass*> reached;
    printf("level  | blocking enemies spawned, sections 0-9\n");
    for (const SceneryLevelRow& row : SCENERY_LEVELS) {
        std::unique_ptr<EditorLevel> level = load(row);
        if (!level) continue;
        const SceneryCast cast = sceneryCastOf(level.get());
        EXPECT_EQ(cast.fault, "") << wideToUtf8(row.name);
        printf("%-6s |", wideToUtf8(row.name).c_str());
        for (int k = 0; k < 10; ++k) printf(" %3d", cast.blocking[k]);
        printf("  (boss alone: %s)\n", cast.bosses[9] == 1 && cast.blocking[9] == 1 ? "yes" : "no");
        present.insert(cast.present.begin(), cast.present.end());
        reached.insert(cast.reached.begin(), cast.reached.end());
    }
    // Checked once all levels are merged. A level that failed to load adds nothing and can make
    // classes appear missing here as well.
    for (const SceneryCastClass& wanted : SCENERY_CAST_CLASSES) {
        EXPECT_TRUE(present.count(wanted.record)) << wanted.name << " in no level";
        if (wanted.bReached) {
            EXPECT_TRUE(reached.count(wanted.record)) << wanted.name << " reached from no trigger";
        }
    }
}

TEST_F(SceneryLevels, BrokenCastsFail) {
    struct BrokenCast {
        const char* what;
        std::function<void(EditorLevel*)> breakIt;
        const char* fault;
    };
    // Uses the same borders as sceneryCastOf, start included and end excluded. It reads node k +
    // 1, so k may be 9 at most.
    auto triggersOf = [](EditorLevel* level, int32_t k) {
        std::vector<EditorRailSpawner*> out;
        const float start = level->findCameraRailNode(k)->railDistance;
        const float end = level->findCameraRailNode(k + 1)->railDistance;
        for (EditorRailSpawner* trigger : sceneryChildren<EditorRailSpawner>(level->triggerList.get()))
            if (trigger->railActivationLength >= start && trigger->railActivationLength < end) out.push_back(trigger);
        return out;
    };
    const BrokenCast cases[] = {
        {"section 4 emptied",
         [&](EditorLevel* level) {
             // Only the slots are cleared; the enemies stay in the level's tree. The section still
             // has its triggers but spawns nothing.
             for (EditorRailSpawner* trigger : triggersOf(level, 4))
                 for (ObjectRef<A99Object>& slot : trigger->pSpawned) slot.set(nullptr);
         },
         "section 4 blocks 0"},
        {"the boss brought in section 2 as well",
         [&](EditorLevel* level) {
             // The existing boss is reused instead of making another, so the level still holds one
             // spawner and the rule about section 2 is what breaks.
             A99Object* boss = nullptr;
             for (EditorRailSpawner* trigger : triggersOf(level, 9))
                 for (ObjectRef<A99Object>& slot : trigger->pSpawned)
                     if (sceneryIsBoss(slot.get())) boss = slot.get();
             // front() needs a trigger in section 2, which the rule of one trigger a section
             // provides.
             triggersOf(level, 2).front()->pSpawned[9].set(boss);
         },
         "a boss in section 2"},
        {"a second boss spawner in section 9",
         [&](EditorLevel* level) {
             auto* second = new EditorEnemyBossIce();
             // Placed in the tree so that the walk counts it; a boss held by a trigger slot alone
             // would not raise the number of spawners.
             level->miscList->appendChild(second);
             triggersOf(level, 9).front()->pSpawned[9].set(second);
         },
         "2 boss spawners"},
        {"crossers that are never removed",
         [](EditorLevel* level) {
             // Enemies that cross the field and rely on being removed at the end now have to end
             // inside it, which they do not.
             for (EditorNavigator* course : sceneryChildren<EditorNavigator>(level->miscList.get()))
                 course->bAddKillCommandAtEnd = false;
         },
         "a course that leaves the field"},
        {"a move held by an attack off the field",
         [](EditorLevel* level) {
             // An end in the middle of the field lands 600 to the right, past the 380 allowed.
             // Courses that finish with a kill command do not notice the shift.
             for (EditorBezierPath* path : sceneryChildren<EditorBezierPath>(level->bezierList.get()))
                 path->position.x += 600.0f;
         },
         "a course that leaves the field"},
    };
    for (const BrokenCast& c : cases) {
        std::unique_ptr<EditorLevel> level = load(SCENERY_LEVELS[0]);
        ASSERT_TRUE(level);
        c.breakIt(level.get());
        const std::string fault = sceneryCastOf(level.get()).fault;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

// A plain test without the fixture, because it compares files and needs no engine.
TEST(SceneryLevelFiles, TheSameBuildGivesTheSameBytes) {
    TempHome home;
    const std::string out = home.path() + "/again";
    std::filesystem::create_directories(out + "/loose");
    // Leak detection is switched off because a leak reported at exit would give a nonzero status
    // and look like a failed build. Paths are in single quotes so that spaces in them do no harm.
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + OQA_LEVELGEN + "' '" + out +
                                "' --loose '" + out + "/loose' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Compared inside EXPECT_TRUE so that a difference does not print two whole archives.
    EXPECT_TRUE(readFileBytes(out + "/QV5demo.dat.levels") == readFileBytes(SCENERY_APP_DIR + "/QV5demo.dat.levels"));
    // The loose copies only have to exist with some content; their bytes are not compared with the
    // archive.
    for (const char* name : {"water", "cave", "storm", "earth"})
        EXPECT_FALSE(readFileBytes(out + "/loose/" + name + ".lev").empty()) << name;
}
