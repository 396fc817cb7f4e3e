/*
 * Tests how levels are written to bytes and read back, and which damaged levels the reader
 * refuses. Most tests build the level of makeTestLevel, change it, serialise it with
 * LevelFile::write or levelBytes, delete the original and hand the bytes to LevelFile::read, which
 * gives either a level or null with a reason. One test goes through LevelFile::load and real files
 * instead, to check trailing bytes and the size limit. Each test first sets up a LoggedEngine and
 * the LevelPictures. The small helpers only walk child lists or append one valid object, so that a
 * case can then spoil a single property.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/net/LevelLoadPacket.h"
#include "game/editor/ContextEditor.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierSegment.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorSpeechBubble.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorTerrain.h"
#include "game/level/EditorZone.h"
#include "game/level/LevelFile.h"
#include "game/level/SceneryObject.h"
#include "platform/WideText.h"
#include "support/EditorPathKnots.h"
#include "support/ExpectLevelRead.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// Counts by following the sibling links from firstChild, so an empty list gives 0. The list itself
// must not be null.
int32_t childCount(const OqaBase* list) {
    int32_t n = 0;
    for (BasicLink* link = list->firstChild; link; link = link->next) ++n;
    return n;
}

// The cast is unchecked, so the caller must know what class heads the list. An empty list gives
// null, which the callers here dereference without a test.
template <class T>
T* firstOf(const OqaBase* list) {
    return static_cast<T*>(list->firstChild);
}

// Gives the rail node at a zero-based position: 0 is the first child and 2 the third. There is no
// bounds check, so the rail must hold more than i nodes. The test level has three.
EditorCameraRailNode* node(EditorLevel* level, int i) {
    BasicLink* link = level->cameraRailNodeList->firstChild;
    while (i-- > 0) link = link->next;
    return static_cast<EditorCameraRailNode*>(link);
}

}  // namespace

namespace {

// A path of 100 units along x in the level's path list.
EditorBezierPath* straightPath(EditorLevel* level) {
    // Two knots make one segment, the smallest path a tentacle is accepted on. Cases that need a
    // broken path start from this one and spoil it afterwards.
    auto* path = new EditorBezierPath();
    shapeEditorPath(path, {{Vector(0.0f, 0.0f, 0.0f), Vector(30.0f, 0.0f, 0.0f)},
                           {Vector(100.0f, 0.0f, 0.0f), Vector(30.0f, 0.0f, 0.0f)}});
    // The count is taken before the append, so successive calls give successive UIDs: on an empty
    // list the first path gets 30 and the second 31. Without that, a case with two paths would be
    // refused for a repeated UID instead of for its own fault.
    path->editorObjectUID = 30 + static_cast<int32_t>(level->bezierList->getChildCount());
    level->bezierList->appendChild(path);
    return path;
}

// A tentacle of editor UID 21 on the path in the misc list.
EditorTentacle* addTentacle(EditorLevel* level, EditorBezierPath* path) {
    // A null path is allowed here and builds the case of a tentacle without one. The tentacle only
    // refers to the path; the path has to be put in the level's path list separately, as
    // straightPath does.
    auto* tentacle = new EditorTentacle();
    tentacle->editorObjectUID = 21;
    tentacle->pBezier.set(path);
    level->miscList->appendChild(tentacle);
    return tentacle;
}

}  // namespace

// Round trip of an unchanged level: every part checked below must survive writing and reading.
TEST(LevelFile, TestLevelReadsBackWhole) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* written = makeTestLevel();
    const std::vector<uint8_t> bytes = levelBytes(written);
    // Deleting the source before the read means that nothing checked below can still belong to the
    // level that was written.
    delete written;

    std::wstring reason;
    // On refusal the reader returns null and fills the reason, so the assertion prints it. The
    // narrowing copies one wide character into one char, which is enough for the plain ASCII
    // reasons.
    EditorLevel* level = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    ASSERT_NE(level, nullptr) << std::string(reason.begin(), reason.end());
    EXPECT_TRUE(reason.empty());
    EXPECT_EQ(level->planetIndex, -1);
    EXPECT_NE(level->editor.get(), nullptr);
    // Indexed by layer. The 2.0 in the last place belongs to LAYER_FRONTPARALLAX, which a later
    // test looks up by name.
    const float scalings[4] = {0.5f, 1.0f, 1.0f, 2.0f};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(level->layers[i].get(), nullptr);
        EXPECT_EQ(level->layers[i]->parallaxScaling.x, scalings[i]);
        EXPECT_EQ(level->layers[i]->parallaxScaling.z, 1.0f);
    }
    // The terrain with its columns.
    ASSERT_EQ(childCount(level->terrainList.get()), 1);
    // The cast is fair only because the terrain list was just shown to have exactly one child.
    EditorTerrain* terrain = firstOf<EditorTerrain>(level->terrainList.get());
    EXPECT_EQ(terrain->segments, 16);
    EXPECT_EQ(terrain->heights[0][15], 100.0f);
    EXPECT_EQ(terrain->heights[1][0], -50.0f);
    EXPECT_EQ(terrain->position, Vector(0.0f, -200.0f, 0.0f));
    // The point tested is the terrain's own position, so this fails if the position and the
    // columns no longer agree after loading.
    EXPECT_TRUE(terrain->isPointOver(Vector(0.0f, -200.0f)));
    EXPECT_EQ(terrain->editorObjectUID, 1);
    // The rail, numbered after loading.
    ASSERT_EQ(childCount(level->cameraRailNodeList.get()), 3);
    EXPECT_EQ(node(level, 1)->nodeType, 1);
    // The third node carries railIndex 1, not 2, so the index is not the node's zero-based place
    // in the list.
    EXPECT_EQ(node(level, 2)->railIndex, 1);
    // The distance adds up along the rail: 400 to the second node, then 447.21359, the square root
    // of 200000, which is the length of a leg such as 400 by 200. The sum is rounded, hence the
    // comparison with float tolerance.
    EXPECT_FLOAT_EQ(node(level, 2)->railDistance, 400.0f + 447.21359f);
    EXPECT_EQ(node(level, 0)->cameraSpeed, 50.0f);
    // The circle, found by its editor UID, and the scenery in its layers.
    OqaBase* circle = EditorLevel::findObjectByUID(level->collisionList.get(), 7);
    // The static cast on the next line is reached only once an object was found. The UID 7 must
    // therefore stay with the helper circle in the test level.
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(static_cast<EditorHelperCircle*>(circle)->circleRadius, 30.0f);
    A99Object* logo = firstOf<A99Object>(level->layers[EditorLevel::LAYER_FRONT].get());
    // Compares pointers, not names: the logo must share the very skin that the resource manager
    // holds under this name.
    EXPECT_EQ(logo->pSkin, OQA->pResourceManager->find(L"vantrelle:0", false));
    // The exact class record is compared, so an object of a derived class would fail here.
    EXPECT_EQ(level->findSceneryByUID(9)->getRuntimeClass(), &SceneryObject::classRecord);
    delete level;
}

// Cave plants and crystals sit in different places, a scenery layer and the misc list, so each is
// looked up by its own route after the read.
TEST(LevelFile, CaveObjectsReadBackWithTheirUIDs) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    auto* stem = new EditorBezierPath();
    shapeEditorPath(stem, {{Vector(0.0f, 0.0f, 0.0f), Vector(10.0f, 0.0f, 0.0f)},
                           {Vector(0.0f, 100.0f, 0.0f), Vector(0.0f, 10.0f, 0.0f)}});
    stem->editorObjectUID = 30;
    // The stem has to be in the path list as well as named by the plant, since a reference to an
    // object the level does not hold is refused.
    level->bezierList->appendChild(stem);
    auto* plant = new EditorCavePlant();
    plant->editorObjectUID = 11;
    plant->pBezier.set(stem);
    plant->overallScaling = 2.0f;
    level->layers[EditorLevel::LAYER_FRONT]->appendChild(plant);
    auto* crystal = new EditorCrystal();
    crystal->editorObjectUID = 12;
    level->miscList->appendChild(crystal);
    std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    ASSERT_NE(read, nullptr) << std::string(reason.begin(), reason.end());
    // The dynamic cast gives null both when UID 11 is not found and when it belongs to another
    // class, so one assertion covers both.
    auto* readPlant = dynamic_cast<EditorCavePlant*>(read->findSceneryByUID(11));
    ASSERT_NE(readPlant, nullptr);
    // Shows that the reference between two separately stored objects was restored, not just the
    // plant's own values.
    EXPECT_NE(readPlant->pBezier.get(), nullptr);
    EXPECT_EQ(readPlant->overallScaling, 2.0f);
    EXPECT_NE(dynamic_cast<EditorCrystal*>(EditorLevel::findObjectByUID(read->miscList.get(), 12)), nullptr);
    delete read;
}

// Each case spoils one thing in an otherwise valid level. A change acts on the objects before they
// are written, a cut acts on the finished bytes, and the reader must answer both with null and a
// reason.
TEST(LevelFile, MalformedLevelsAreRefusedWithTheirReason) {
    LoggedEngine logged;
    LevelPictures pictures;
    struct Case {
        const char* name;
        // Changes the test level before it is written; may replace the bytes after.
        std::function<void(EditorLevel*)> change;
        std::function<void(std::vector<uint8_t>&)> cut;
        // Null when the wording is not fixed; the reader must still give some reason that is not
        // empty.
        const wchar_t* reason;
    };
    // Kept because the last case swaps the engine's resource manager for its own, and the loop has
    // to put this one back before reading.
    ResourceManager* readingManager = OQA->pResourceManager;
    ResourceManager writingManager;
    Skin strange;
    // An object a case's level names without holding it.
    std::unique_ptr<OqaBase> outside;
    const std::vector<Case> cases = {
        {"truncated", nullptr, [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, nullptr},
        {"empty", nullptr, [](std::vector<uint8_t>& b) { b.clear(); }, nullptr},
        {"wrong root", nullptr,
         [](std::vector<uint8_t>& b) {
             // Writes a lone parallax layer as the root object. The bytes are a properly formed
             // stream, so the refusal comes from the class of the root and not from damaged data.
             ContextParallaxLayer layer;
             LevelLoadPacket packet(4, -1);
             OqaBase* root = &layer;
             packet.doPointer(&root);
             b.assign(packet.buffer, packet.buffer + packet.usedLength());
         },
         L"class not allowed here"},
        {"missing layer", [](EditorLevel* l) { l->layers[EditorLevel::LAYER_REAR].set(nullptr); }, nullptr,
         L"missing layer"},
        {"layer inside a list",
         [](EditorLevel* l) {
             // The layer is moved, not copied. It still exists below the level, but as a child of
             // the misc list, and the reader then treats the level as lacking that layer.
             ContextParallaxLayer* layer = l->layers[EditorLevel::LAYER_FRONT].get();
             l->unlinkChild(layer);
             l->miscList->appendChild(layer);
         },
         nullptr, L"missing layer"},
        {"missing list", [](EditorLevel* l) { l->bezierList.set(nullptr); }, nullptr, L"missing list"},
        {"disallowed class", [](EditorLevel* l) { l->miscList->appendChild(new Renderable()); }, nullptr,
         L"class not allowed here"},
        {"editor inside a list",
         [](EditorLevel* l) {
             // Same move as for the layer, but the editor has a reason of its own, which tells a
             // misplaced editor from a missing part.
             ContextEditor* editor = l->editor.get();
             l->unlinkChild(editor);
             l->miscList->appendChild(editor);
         },
         nullptr, L"editor outside the level"},
        {"helper circle in the terrain list", [](EditorLevel* l) { l->terrainList->appendChild(new EditorHelperCircle()); },
         nullptr, L"wrong class in the terrain list"},
        {"terrain in the rail list", [](EditorLevel* l) { l->cameraRailNodeList->appendChild(new EditorTerrain()); },
         nullptr, L"wrong class in the rail list"},
        {"rail node in the collision list",
         [](EditorLevel* l) { l->collisionList->appendChild(new EditorCameraRailNode()); }, nullptr,
         L"wrong class in the collision list"},
        {"acceleration 0", [](EditorLevel* l) { node(l, 1)->cameraAcceleration = 0.0f; }, nullptr,
         L"rail acceleration not above 0"},
        {"negative speed", [](EditorLevel* l) { node(l, 2)->cameraSpeed = -1.0f; }, nullptr, L"rail speed not above 0"},
        {"repeated rail point", [](EditorLevel* l) { node(l, 1)->position = node(l, 0)->position; }, nullptr,
         L"two consecutive rail nodes at one point"},
        {"terrain without segments",
         [](EditorLevel* l) { firstOf<EditorTerrain>(l->terrainList.get())->local_resizeTerrain(0, 0); }, nullptr,
         L"terrain without segments"},
        {"object with a UID", [](EditorLevel* l) { firstOf<EditorTerrain>(l->terrainList.get())->objectUID = 7; },
         nullptr, L"object carries an object UID"},
        {"editor UID used twice",
         [](EditorLevel* l) {
             // UID 5 is acceptable for one crystal, so only the repetition can cause the refusal.
             for (int i = 0; i < 2; ++i) {
                 auto* crystal = new EditorCrystal();
                 crystal->editorObjectUID = 5;
                 l->miscList->appendChild(crystal);
             }
         },
         nullptr, L"editor UID 5 used twice"},
        {"tentacle without a path", [](EditorLevel* l) { addTentacle(l, nullptr); }, nullptr,
         L"tentacle without a path"},
        {"tentacle movementSpeed 0", [](EditorLevel* l) { addTentacle(l, straightPath(l))->movementSpeed = 0.0f; },
         nullptr, L"tentacle movementSpeed not above 0"},
        {"tentacle movementSpeed NaN",
         [](EditorLevel* l) { addTentacle(l, straightPath(l))->movementSpeed = std::nanf(""); }, nullptr,
         L"float not finite"},
        {"tentacle movementAcceleration -1",
         [](EditorLevel* l) { addTentacle(l, straightPath(l))->movementAcceleration = -1.0f; }, nullptr,
         L"tentacle movementAcceleration not above 0"},
        {"tentacle recoverSpeedFraction 0",
         [](EditorLevel* l) { addTentacle(l, straightPath(l))->recoverSpeedFraction = 0.0f; }, nullptr,
         L"tentacle recoverSpeedFraction not above 0"},
        {"tentacle path of one knot",
         [](EditorLevel* l) {
             // A single knot gives a path with one vertex and no segment. It gets a UID and a
             // place in the path list, so that nothing else about it can be refused first.
             auto* path = new EditorBezierPath();
             shapeEditorPath(path, {{Vector(0.0f, 0.0f, 0.0f), Vector(10.0f, 0.0f, 0.0f)}});
             path->editorObjectUID = 30;
             l->bezierList->appendChild(path);
             addTentacle(l, path);
         },
         nullptr, L"path without a segment"},
        {"path segment naming another path's vertex",
         [](EditorLevel* l) {
             // Both paths belong to the level, so the borrowed vertex is found in the file. The
             // refusal comes from the check that a segment's two vertices are among those of its
             // own path.
             EditorBezierPath* first = straightPath(l);
             EditorBezierPath* second = straightPath(l);
             static_cast<EditorBezierSegment*>(second->segments.firstChild)->v2.set(first->vertexAt(1));
         },
         nullptr, L"path segment without two vertices of its path"},
        {"path segment without its end vertex",
         [](EditorLevel* l) { static_cast<EditorBezierSegment*>(straightPath(l)->segments.firstChild)->v2.set(nullptr); },
         nullptr, L"path segment without two vertices of its path"},
        {"path totalLength NaN", [](EditorLevel* l) { straightPath(l)->totalLength = std::nanf(""); }, nullptr,
         L"float not finite"},
        {"path tangent not finite",
         [](EditorLevel* l) { straightPath(l)->vertexAt(1)->tangent.y = std::numeric_limits<float>::infinity(); },
         nullptr, L"float not finite"},
        {"path of 1,025 vertices",
         [](EditorLevel* l) {
             EditorBezierPath* path = straightPath(l);
             // The path starts with two vertices and the loop adds 1,023 more, for i from 2 to
             // 1024, which makes 1,025. The new points continue the spacing of 100 units, ending
             // at x = 102400.
             for (int i = 2; i < 1025; ++i) path->addVertex(Vector(100.0f * float(i), 0.0f, 0.0f));
         },
         nullptr, L"path with too many vertices"},
        {"path vertex list holding a segment",
         [](EditorLevel* l) {
             EditorBezierPath* path = straightPath(l);
             // A segment is of a class that paths do use, just not in this list, so the test needs
             // the check on vertex classes and not the general one on allowed classes.
             path->vertices.appendChild(new EditorBezierSegment());
         },
         nullptr, L"path vertex of a wrong class"},
        {"cave plant without a stem",
         [](EditorLevel* l) {
             auto* plant = new EditorCavePlant();
             // The UID is set so that the missing stem is the only thing wrong with the plant.
             plant->editorObjectUID = 6;
             l->layers[EditorLevel::LAYER_FRONT]->appendChild(plant);
         },
         nullptr, L"cave plant without a stem path"},
        {"64 MiB and a byte", nullptr, [](std::vector<uint8_t>& b) { b.resize((64u << 20) + 1, 0); },
         L"file too large"},
        {"tentacle on a path outside the level",
         [&](EditorLevel* l) {
             auto* path = new EditorBezierPath();
             shapeEditorPath(path, {{Vector(0.0f, 0.0f, 0.0f), Vector(10.0f, 0.0f, 0.0f)},
                                    {Vector(100.0f, 0.0f, 0.0f), Vector(10.0f, 0.0f, 0.0f)}});
             path->editorObjectUID = 31;
             // The path is deliberately not in the level's path list, so the level will not delete
             // it. The test owns it here, and it must live until the level has been written and
             // deleted.
             outside.reset(path);
             addTentacle(l, path);
         },
         nullptr, L"object outside the level"},
        {"unregistered picture",
         [&](EditorLevel* l) {
             // The writing manager knows both pictures, while the reading manager lacks
             // strangePicture:0. The logo's name can therefore be written but not found again. The
             // lookup of vantrelle:0 goes to the reading manager and has to come before the swap.
             writingManager.addResource(L"strangePicture:0", &strange);
             writingManager.addResource(L"vantrelle:0", readingManager->find(L"vantrelle:0", true));
             firstOf<A99Object>(l->layers[EditorLevel::LAYER_FRONT].get())->pSkin = &strange;
             OQA->pResourceManager = &writingManager;
         },
         nullptr, nullptr},
    };
    // The order of steps matters: change, write, restore the resource manager, cut the bytes,
    // delete the level, and only then release the outside path that its tentacle may still name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLevel* level = makeTestLevel();
        if (c.change) c.change(level);
        std::vector<uint8_t> bytes = LevelFile::write(level);
        // Done for every case, though only one swaps the manager. Otherwise the read below, and
        // all later cases, would use the wrong pictures.
        OQA->pResourceManager = readingManager;
        if (c.cut) c.cut(bytes);
        delete level;
        outside.reset();
        std::wstring reason;
        // For the empty case the size is 0 and the vector's data pointer may be null, so the
        // reader must refuse without looking at any byte.
        EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
        EXPECT_EQ(read, nullptr);
        EXPECT_FALSE(reason.empty());
        // These are expectations and not assertions, so one failing case does not keep the rest
        // from running.
        if (c.reason) {
            EXPECT_EQ(reason, c.reason);
        }
        // Normally null, where delete does nothing; it frees the level if a case was wrongly
        // accepted.
        delete read;
    }
}

// Bytes after the level are reported with the file's name and their number;
// the level reads as it does without them.
TEST(LevelFile, BytesAfterTheLevelAreReportedAndIgnored) {
    LoggedEngine logged;
    LevelPictures pictures;
    FileManager files;
    files.bBypassWad = true;
    // The engine only borrows the file manager. It is a local declared after the engine, so it is
    // destroyed first, and the pointer is cleared again at the end of the test.
    logged.engine.pFileManager = &files;
    EditorLevel* written = makeTestLevel();
    const std::vector<uint8_t> bytes = levelBytes(written);
    delete written;

    struct Case {
        int32_t trailing;
        char fill;
    };
    // Covers no surplus, a single byte, a megabyte (1,048,576 bytes) and three bytes that are not
    // zero, so the warning must depend on the number of bytes and not on their content.
    const Case cases[] = {{0, 0}, {1, 0}, {1000, 0}, {1 << 20, 0}, {3, '\xFF'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trailing);
        // The count is part of the file name, so each case has a warning of its own in the log,
        // which keeps the lines of the earlier cases.
        const std::string path = logged.home.path() + "/trailing" + std::to_string(c.trailing) + ".lev";
        std::string file(bytes.begin(), bytes.end());
        file.append(static_cast<size_t>(c.trailing), c.fill);
        writeFileBytes(path, file);
        std::wstring reason;
        std::unique_ptr<EditorLevel> level(LevelFile::load(utf8ToWide(path), &reason));
        ASSERT_TRUE(level) << wideToUtf8(reason);
        EXPECT_TRUE(reason.empty());
        ASSERT_NE(level->layers[EditorLevel::LAYER_FRONTPARALLAX].get(), nullptr);
        EXPECT_EQ(level->layers[EditorLevel::LAYER_FRONTPARALLAX]->parallaxScaling.x, 2.0f);
        // Compares two truth values: the warning must be there when bytes trail and must be absent
        // when the count is 0.
        EXPECT_EQ(logged.logContains("WARNING: Level file " + path + " has " + std::to_string(c.trailing) +
                                     " bytes after the level; they are ignored.\n"),
                  c.trailing > 0);
    }
    EXPECT_FALSE(logged.logContains("has 0 bytes"));

    // A file past the 64 MiB a level may be is refused unread.
    const std::string large = logged.home.path() + "/large.lev";
    writeFileBytes(large, std::string(bytes.begin(), bytes.end()));
    // 64u << 20 is 67108864, so the file becomes one byte too large. It still begins with a
    // complete level, which leaves the size as the only ground for refusal. The message differs
    // from the one LevelFile::read gives for too many bytes.
    std::filesystem::resize_file(large, (64u << 20) + 1);
    {
        std::wstring why;
        EXPECT_EQ(LevelFile::load(utf8ToWide(large), &why), nullptr);
        EXPECT_EQ(why, L"the file of 67108865 bytes is larger than 67108864 bytes");
    }

    // Bytes handed over without a file name.
    std::vector<uint8_t> longer = bytes;
    // Seven zero bytes follow the level. With no path to report, the warning uses the words "level
    // bytes" in its place.
    longer.resize(bytes.size() + 7, 0);
    std::wstring reason;
    std::unique_ptr<EditorLevel> level(LevelFile::read(longer.data(), static_cast<int32_t>(longer.size()), &reason));
    ASSERT_TRUE(level) << wideToUtf8(reason);
    EXPECT_TRUE(logged.logContains("WARNING: Level file level bytes has 7 bytes after the level; they are ignored.\n"));
    logged.engine.pFileManager = nullptr;
}

// A minimum extension longer than the path is corrected on reading, not refused: 5000 comes back
// as the length of the path.
TEST(LevelFile, TentacleMinimumExtensionIsClampedToItsPath) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    EditorBezierPath* path = straightPath(level);
    addTentacle(level, path)->minimumExtension = 5000.0f;
    // Copied now because the path is deleted together with the level.
    const float length = path->totalLength;
    std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    ASSERT_NE(read, nullptr) << std::string(reason.begin(), reason.end());
    auto* tentacle = dynamic_cast<EditorTentacle*>(EditorLevel::findObjectByUID(read->miscList.get(), 21));
    ASSERT_NE(tentacle, nullptr);
    ASSERT_NE(tentacle->pBezier.get(), nullptr);
    EXPECT_EQ(tentacle->pBezier.get()->totalLength, length);
    // Exact equality is right, since the clamped value is the path's own stored length and a float
    // survives the round trip unchanged.
    EXPECT_EQ(tentacle->minimumExtension, length);
    delete read;
}

namespace {

// A trigger of editor UID 41 in the trigger list, linking the object in slot 0.
EditorRailSpawner* addLinkingTrigger(EditorLevel* level, A99Object* target) {
    // A null target leaves slot 0 without an object. The trigger is returned so that a case can
    // fill more slots or spoil another field.
    auto* trigger = new EditorRailSpawner();
    trigger->editorObjectUID = 41;
    trigger->pSpawned[0].set(target);
    level->triggerList->appendChild(trigger);
    return trigger;
}

}  // namespace

// Each level is judged twice. Broken lists, UIDs and floats are refused for play and for the
// editor alike, while a slot naming an object that cannot spawn is refused for play only, so such
// a level can still be opened and mended.
TEST(LevelFile, TriggerListUIDsAndSlotsAreChecked) {
    LoggedEngine logged;
    LevelPictures pictures;
    struct Case {
        const char* name;
        std::function<void(EditorLevel*)> change;
        // For play and for the editor; empty: accepted.
        const wchar_t* forPlay;
        const wchar_t* forEditing;
    };
    const Case cases[] = {
        {"a rail node in the trigger list",
         [](EditorLevel* l) {
             // The node has a valid UID, so the refusal can only come from its class. The reason
             // names the object by class name and editor UID.
             auto* node = new EditorCameraRailNode();
             node->editorObjectUID = 40;
             l->triggerList->appendChild(node);
         },
         L"_1d0b6cbe, editor UID 40: not a rail trigger in the trigger list",
         L"_1d0b6cbe, editor UID 40: not a rail trigger in the trigger list"},
        {"a plain container in the trigger list", [](EditorLevel* l) { l->triggerList->appendChild(new OqaBase()); },
         L"OqaBase, editor UID -1: not a rail trigger in the trigger list",
         L"OqaBase, editor UID -1: not a rail trigger in the trigger list"},
        {"two UIDs 5",
         [](EditorLevel* l) {
             for (int i = 0; i < 2; ++i) {
                 auto* zone = new EditorZone();
                 zone->editorObjectUID = 5;
                 l->miscList->appendChild(zone);
             }
         },
         L"editor UID 5 used twice", L"editor UID 5 used twice"},
        {"a UID below 0", [](EditorLevel* l) { l->miscList->appendChild(new EditorSpeechBubble()); },
         L"_9ab27ccb, editor UID -1: editor UID below 0", L"_9ab27ccb, editor UID -1: editor UID below 0"},
        {"a NaN scale",
         [](EditorLevel* l) { firstOf<EditorHelperCircle>(l->collisionList.get())->scale.x = std::nanf(""); },
         L"float not finite", L"float not finite"},
        {"an infinite trigger length",
         [](EditorLevel* l) {
             // The trigger links nothing, which leaves the infinite length as its only fault.
             addLinkingTrigger(l, nullptr)->railActivationLength = std::numeric_limits<float>::infinity();
         },
         L"float not finite", L"float not finite"},
        {"a trigger linking a rail node", [](EditorLevel* l) { addLinkingTrigger(l, node(l, 1)); },
         L"_06fc5b05, editor UID 41: trigger slot names what cannot spawn", nullptr},
        {"a trigger linking a trigger",
         [](EditorLevel* l) {
             // The second trigger is itself valid and in the right list; just the link to it is
             // wrong.
             auto* other = new EditorRailSpawner();
             other->editorObjectUID = 42;
             l->triggerList->appendChild(other);
             addLinkingTrigger(l, other);
         },
         L"_06fc5b05, editor UID 41: trigger slot names what cannot spawn", nullptr},
        {"a trigger linking a terrain",
         [](EditorLevel* l) { addLinkingTrigger(l, firstOf<EditorTerrain>(l->terrainList.get())); },
         L"_06fc5b05, editor UID 41: trigger slot names what cannot spawn", nullptr},
        {"a trigger linking a helper circle",
         [](EditorLevel* l) { addLinkingTrigger(l, firstOf<EditorHelperCircle>(l->collisionList.get())); },
         L"_06fc5b05, editor UID 41: trigger slot names what cannot spawn", nullptr},
        {"a trigger linking the logo",
         [](EditorLevel* l) { addLinkingTrigger(l, firstOf<A99Object>(l->layers[EditorLevel::LAYER_FRONT].get())); },
         L"_06fc5b05, editor UID 41: trigger slot names what cannot spawn", nullptr},
        {"a trigger linking a zone, a bubble and a crystal",
         [](EditorLevel* l) {
             auto* zone = new EditorZone();
             zone->editorObjectUID = 43;
             auto* bubble = new EditorSpeechBubble();
             bubble->editorObjectUID = 44;
             auto* crystal = new EditorCrystal();
             crystal->editorObjectUID = 45;
             // The casts give the three different pointer types one common type, without which the
             // braced list would not compile.
             for (A99Object* o : {static_cast<A99Object*>(zone), static_cast<A99Object*>(bubble),
                                  static_cast<A99Object*>(crystal)})
                 l->miscList->appendChild(o);
             // Slots 0, 4 and 9 are filled and those between are left alone, so gaps must be
             // accepted, as must all three classes linked here.
             EditorRailSpawner* trigger = addLinkingTrigger(l, zone);
             trigger->pSpawned[4].set(bubble);
             trigger->pSpawned[9].set(crystal);
         },
         nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLevel* level = makeTestLevel();
        c.change(level);
        // Takes both expected reasons, where null stands for a level that must be accepted.
        expectLevelRead(level, c.forPlay, c.forEditing);
    }
}
