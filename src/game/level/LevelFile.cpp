#include "game/level/LevelFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/net/LevelLoadPacket.h"
#include "game/level/ActivationHelper.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierSegment.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorEnemy.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavCommand.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorObject.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/LevelEditor.h"
#include "game/level/SceneryObject.h"
#include "game/level/EditorTerrain.h"
#include "platform/Stream.h"
#include "platform/WideText.h"

namespace {

bool isA(const OqaBase* object, const RuntimeClass* record) {
    return object && object->getRuntimeClass()->isDerivedFrom(record);
}

// Every child of the list has the class.
bool listHolds(const OqaBase* list, const RuntimeClass* record) {
    for (BasicLink* link = list->firstChild; link; link = link->next)
        if (!isA(static_cast<OqaBase*>(link), record)) return false;
    return true;
}

// The class and editor UID of an object at fault, before the reason.
std::wstring culprit(const OqaBase* object, const wchar_t* reason) {
    return object->getRuntimeClass()->name + L", editor UID " + std::to_wstring(EditorLevel::editorUIDOf(object)) +
           L": " + reason;
}

// A trigger's slot may name only what spawns something in the game: not
// another trigger, a rail node, a terrain, a helper circle or a bare base.
bool cannotSpawn(const OqaBase* object) {
    const RuntimeClass* record = object->getRuntimeClass();
    return record->isDerivedFrom(&EditorRailSpawner::classRecord) ||
           record->isDerivedFrom(&EditorCameraRailNode::classRecord) ||
           record->isDerivedFrom(&EditorTerrain::classRecord) ||
           record->isDerivedFrom(&EditorHelperCircle::classRecord) || record == &A99Object::classRecord ||
           record->isDerivedFrom(&EditorNavigator::classRecord) ||
           record->isDerivedFrom(&EditorNavCommand::classRecord) ||
           record == &SceneryObject::classRecord;
}

}  // namespace

bool LevelFile::isLevelClass(const RuntimeClass* record, int32_t index) {
    if (index == 1) return record == &EditorLevel::classRecord;
    if (record->isDerivedFrom(&EditorLevel::classRecord)) return false;
    return record == &OqaBase::classRecord || record->isDerivedFrom(&EditorObject::classRecord) ||
           record->isDerivedFrom(&ContextParallaxLayer::classRecord) ||
           (LevelEditor::record && record->isDerivedFrom(LevelEditor::record)) ||
           record->isDerivedFrom(&ActivationHelper::classRecord) ||
           record->isDerivedFrom(&EditorBezierPath::classRecord) || record == &EditorBezierVertex::classRecord ||
           record == &EditorBezierSegment::classRecord;
}

std::wstring LevelFile::check(EditorLevel* level, Purpose purpose) {
    // The level's own containers: its children, each one used once.
    std::unordered_set<const OqaBase*> seen;
    auto owned = [&](const OqaBase* object) { return object->parent == level && seen.insert(object).second; };
    if (const OqaBase* editor = level->editor.target)
        if (!owned(editor)) return L"editor outside the level";
    for (const ObjectRef<ContextParallaxLayer>& layer : level->layers)
        if (!layer.get() || !owned(layer.get())) return L"missing layer";
    const ObjectRef<OqaBase>* lists[] = {&level->terrainList,        &level->triggerList, &level->collisionList,
                                         &level->cameraRailNodeList, &level->bezierList,  &level->miscList};
    for (const ObjectRef<OqaBase>* list : lists) {
        const OqaBase* object = list->get();
        if (!object || object->getRuntimeClass() != &OqaBase::classRecord || !owned(object)) return L"missing list";
    }
    // Lists of their own kinds.
    if (!listHolds(level->terrainList.get(), &EditorTerrain::classRecord)) return L"wrong class in the terrain list";
    if (!listHolds(level->cameraRailNodeList.get(), &EditorCameraRailNode::classRecord))
        return L"wrong class in the rail list";
    if (!listHolds(level->collisionList.get(), &EditorHelperCircle::classRecord))
        return L"wrong class in the collision list";
    // Triggers are fired by their UID from the trigger list.
    for (BasicLink* link = level->triggerList->firstChild; link; link = link->next)
        if (!isA(static_cast<OqaBase*>(link), &EditorRailSpawner::classRecord))
            return culprit(static_cast<OqaBase*>(link), L"not a rail trigger in the trigger list");
    // Paths first: the objects that follow them check them as read.
    std::vector<BasicLink*> walk(1, level);
    while (!walk.empty()) {
        BasicLink* link = walk.back();
        walk.pop_back();
        if (isA(static_cast<OqaBase*>(link), &EditorBezierPath::classRecord)) {
            const std::wstring problem = static_cast<EditorBezierPath*>(link)->restoreLoaded(purpose == FOR_PLAY);
            if (!problem.empty()) return problem;
        }
        for (BasicLink* child = link->firstChild; child; child = child->next) walk.push_back(child);
    }
    // Each editor object of the tree (terrains, rail nodes ...); in-game
    // objects find theirs by editor UID, so a UID names one object.
    std::unordered_set<int32_t> uids;
    std::vector<BasicLink*> pending(1, level);
    while (!pending.empty()) {
        BasicLink* link = pending.back();
        pending.pop_back();
        OqaBase* object = static_cast<OqaBase*>(link);
        const int32_t uid = EditorLevel::editorUIDOf(object);
        if (uid >= 0 && !uids.insert(uid).second) return L"editor UID " + std::to_wstring(uid) + L" used twice";
        if (isA(object, &EditorObject::classRecord) && uid < 0) return culprit(object, L"editor UID below 0");
        // A fired trigger spawns its slots: only what can spawn, in a level played.
        if (purpose == FOR_PLAY && isA(object, &EditorRailSpawner::classRecord))
            for (const ObjectRef<A99Object>& slot : static_cast<EditorRailSpawner*>(object)->pSpawned)
                if (slot.get() && cannotSpawn(slot.get())) return culprit(object, L"trigger slot names what cannot spawn");
        if (purpose == FOR_PLAY) {
            const std::wstring problem = EditorEnemy::checkForPlay(object);
            if (!problem.empty()) return culprit(object, problem.c_str());
        }
        if (isA(object, &EditorObject::classRecord)) {
            const std::wstring problem = static_cast<EditorObject*>(object)->checkLoaded();
            if (!problem.empty()) return problem;
        }
        for (BasicLink* child = link->firstChild; child; child = child->next) pending.push_back(child);
    }
    return L"";
}

EditorLevel* LevelFile::readChecked(std::unique_ptr<LevelLoadPacket>& packetOut, const uint8_t* bytes, int32_t size,
                                    std::wstring* reason, Purpose purpose) {
    reason->clear();
    if (size < 0 || size > MAX_FILE_SIZE) {
        *reason = L"file too large";
        return nullptr;
    }
    packetOut = std::make_unique<LevelLoadPacket>(4, size);
    LevelLoadPacket& packet = *packetOut;
    packet.classFilter = &LevelFile::isLevelClass;
    if (size > 0) packet.doBytes(const_cast<uint8_t*>(bytes), size);
    packet.rewindToRead();
    OqaBase* root = nullptr;
    packet.doPointer(&root);
    std::wstring problem;
    if (packet.hasError())
        problem = packet.getErrorReason() ? packet.getErrorReason() : L"malformed";
    else if (!root)
        problem = L"no level in the file";
    EditorLevel* level = root && isA(root, &EditorLevel::classRecord) ? static_cast<EditorLevel*>(root) : nullptr;
    if (problem.empty()) problem = level ? check(level, purpose) : L"wrong root";
    // Everything read must hang in the level's tree; a path's vertices and
    // segments hang in its lists, members of the path.
    auto inLevel = [root](const OqaBase* object) {
        if (const EditorBezierPath* path = EditorBezierPath::ownerOfList(object->parent)) object = path;
        return object == root || object->isDescendantOf(root);
    };
    if (problem.empty())
        for (const auto& entry : packet.indexToObject)
            if (!inLevel(entry.second)) {
                problem = L"object outside the level";
                break;
            }
    if (!problem.empty()) {
        // What the packet left of a bad read goes too, each tree once from its root.
        std::vector<OqaBase*> roots;
        for (const auto& entry : packet.indexToObject)
            if (!entry.second->parent) roots.push_back(entry.second);
        for (OqaBase* tree : roots) delete tree;
        *reason = problem;
        return nullptr;
    }
    return level;
}

EditorLevel* LevelFile::read(const uint8_t* bytes, int32_t size, std::wstring* reason, Purpose purpose,
                             void (*beforePostLoad)(EditorLevel* level), const std::wstring& fileName) {
    std::unique_ptr<LevelLoadPacket> packet;
    EditorLevel* level = readChecked(packet, bytes, size, reason, purpose);
    if (!level) return nullptr;
    // A level is whole without what follows it; what follows is reported, not read.
    if (const int32_t trailing = packet->remaining(); trailing > 0)
        OQA_LOG(L"WARNING: Level file %s has %d bytes after the level; they are ignored.",
                fileName.empty() ? L"level bytes" : fileName.c_str(), trailing);
    if (beforePostLoad) beforePostLoad(level);
    packet->finishRead();
    return level;
}

std::wstring LevelFile::whyRefused(const uint8_t* bytes, int32_t size, Purpose purpose) {
    std::unique_ptr<LevelLoadPacket> packet;
    std::wstring reason;
    // Read and checked only: no post-load step runs, and the whole tree goes.
    delete readChecked(packet, bytes, size, &reason, purpose);
    return reason;
}

EditorLevel* LevelFile::load(const std::wstring& path, std::wstring* reason, Purpose purpose,
                             void (*beforePostLoad)(EditorLevel* level)) {
    FileManager* files = OQA ? OQA->pFileManager : nullptr;
    if (!files || !files->exists(path)) {
        *reason = L"file not found";
        return nullptr;
    }
    // The file or archive entry is outside input too: one that does not read
    // (an entry that does not inflate ...) is refused, not fatal.
    int size = 0;
    std::unique_ptr<Stream> stream(files->openOutsideInput(path, MAX_FILE_SIZE, &size, reason));
    if (!stream) return nullptr;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (size > 0 && stream->read(bytes.data(), size) != size) {
        *reason = L"file could not be read";
        return nullptr;
    }
    stream.reset();
    return read(bytes.data(), size, reason, purpose, beforePostLoad, path);
}

std::vector<uint8_t> LevelFile::write(EditorLevel* level, std::wstring* reason) {
    LevelLoadPacket packet(4, -1);
    packet.bUnnamedResourceIsError = reason != nullptr;
    OqaBase* root = level;
    packet.doPointer(&root);
    if (reason) {
        reason->clear();
        if (packet.hasError()) {
            *reason = packet.getErrorReason() ? packet.getErrorReason() : L"malformed";
            return {};
        }
    }
    return std::vector<uint8_t>(packet.buffer, packet.buffer + packet.usedLength());
}
