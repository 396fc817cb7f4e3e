/*
 * Keeps a level's scenery layers and lists of editor objects and answers the game's questions
 * about terrain, rail and triggers from them. After replication the triggers are sorted by
 * activation length and the rail nodes numbered and measured; the node lookup by rail depends on
 * that numbering. Camera moves enter at one place, which passes a scaled position on to the layer
 * cameras. Packets name editor objects by editor UID, which the list searches turn back into
 * pointers, passing over objects that are not live.
 */
#include "game/level/EditorLevel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "game/framework/GameHook.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevelRPCs.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorTerrain.h"
#include "game/level/HelperCollisionCircle.h"
#include "game/level/LevelEditor.h"
#include "game/level/TerrainDecoMaker.h"
#include "engine/core/Logger.h"
#include "engine/gfx/Quad.h"
#include "game/framework/PlayField.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorLevel, 0xcb01761fu, OQA_PARENT(Context), OQA_LINK_FACTORY(EditorLevel))

namespace {

// Indexed by the Layer values, in step with layers[] in addPropertiesTo; a reordered enum needs
// the same order here.
const wchar_t* const kLayerNames[EditorLevel::NUM_LAYERS] = {
    L"layers[LAYER_REARPARALLAX]", L"layers[LAYER_REAR]", L"layers[LAYER_FRONT]", L"layers[LAYER_FRONTPARALLAX]"};

// The class is checked before the cast, so a link of another class gives NULL. Whether the node is
// live is not tested; nextLiveNode adds that.
EditorCameraRailNode* asRailNode(BasicLink* link) {
    if (!link) return nullptr;
    OqaBase* object = static_cast<OqaBase*>(link);
    return object->getRuntimeClass()->isDerivedFrom(&EditorCameraRailNode::classRecord)
               ? static_cast<EditorCameraRailNode*>(object)
               : nullptr;
}

// The link passed in is itself a candidate, so a walk goes on with node->next; passing the node
// again would yield the same node.
EditorCameraRailNode* nextLiveNode(BasicLink* link) {
    for (; link; link = link->next)
        if (isLive(link) && asRailNode(link)) return asRailNode(link);
    return nullptr;
}

float length3(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

int screenWidth() { return OQA && OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }
int screenHeight() { return OQA && OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

// The first live terrain of the level it collides with for which
// found(terrain, point in the level) holds; NULL when none or outside a game.
template <class Found>
EditorTerrain* findTerrain(const EditorLevel& level, const Vector& fieldPoint, Found found) {
    const PlayField* field = PlayField::getCurrent();
    OqaBase* list = level.terrainList.get();
    if (!field || !list) return nullptr;
    const Vector p = level.convertPointFrom(field->getPlayfieldContext(), fieldPoint.x, fieldPoint.y, fieldPoint.z);
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        auto* terrain = dynamic_cast<EditorTerrain*>(static_cast<OqaBase*>(link));
        // found comes last because a callback may act on its caller's data; terrain that is not
        // used for collisions never reaches it.
        if (terrain && terrain->bUseForCollisions && found(terrain, p)) return terrain;
    }
    return nullptr;
}
}  // namespace

EditorLevel* EditorLevel::theLevel = nullptr;

// --- Scenery ----------------------------------------------------------------------------

bool EditorLevel::isOverTerrain(const Vector& fieldPoint) const {
    return findTerrain(*this, fieldPoint, [](EditorTerrain* t, const Vector& p) { return t->isPointOver(p); }) !=
           nullptr;
}

bool EditorLevel::terrainNormalAt(const Vector& fieldPoint, Vector* normal) const {
    Vector inLevel;
    EditorTerrain* terrain = findTerrain(*this, fieldPoint, [&](EditorTerrain* t, const Vector& p) {
        // Keeps the converted point for the column lookup. The search stops at the terrain that
        // answers true, so the point is set whenever a terrain is returned.
        inLevel = p;
        return t->isPointOver(p);
    });
    if (!terrain) return false;
    // The level reader refuses terrain without columns, so the clamp has a range.
    const int32_t column = std::clamp(terrain->getSegmentIndexAt(inLevel), 0, terrain->segments - 1);
    *normal = terrain->normals[0][column];
    return true;
}

bool EditorLevel::bounceOffTerrain(const Vector& fieldPoint, Vector* velocity) const {
    return findTerrain(*this, fieldPoint,
                       [&](EditorTerrain* t, const Vector& p) { return t->getHeightAt(velocity, p); }) != nullptr;
}

bool EditorLevel::findLookPoint(Vector* point) const {
    *point = getLookPoint();
    // Reports success even without a camera, where the point is the origin; findCameraTarget
    // returns false in that case.
    return true;
}

bool EditorLevel::findCameraTarget(Vector* point) const {
    if (!pCamera) return false;
    *point = pCamera->target;
    return true;
}

OqaBase* EditorLevel::findMiscObject(int32_t uid) const { return findObjectByUID(miscList.get(), uid); }

OqaBase* EditorLevel::findSceneryObject(int32_t uid) const { return findSceneryByUID(uid); }

int32_t EditorLevel::editorUIDOfObject(const OqaBase* object) const { return editorUIDOf(object); }

void EditorLevel::forEachDueRailTrigger(int32_t railIndex, float travelled,
                                        const std::function<void(int32_t)>& due) const {
    EditorRailSpawner::forEachDue(*this, railIndex, travelled, due);
}

std::optional<Scenery::RailTrigger> EditorLevel::findRailTrigger(int32_t editorUID) const {
    const EditorRailSpawner* trigger = findTriggerPointByUID(editorUID);
    if (!trigger) return std::nullopt;
    return RailTrigger{trigger->bFired};
}

void EditorLevel::fireRailTrigger(int32_t editorUID) const {
    EditorRailSpawner* trigger = findTriggerPointByUID(editorUID);
    // The trigger has to exist. A caller that is unsure can ask findRailTrigger first, which gives
    // an empty result for an unknown UID.
    OQA_ASSERT(trigger);
    trigger->trigger();
}

void EditorLevel::placeCircleHelpers(OqaBase* helpers, float viewFactor) const {
    HelperCollisionCircle::placeForLevel(*this, helpers, viewFactor);
}

EditorLevel::EditorLevel() {
    if (pCamera) pCamera->bSnapToPixels = false;
}

EditorLevel::~EditorLevel() {
    if (theLevel == this) theLevel = nullptr;
}

void EditorLevel::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyReferenceBase(L"editor", 0, &editor, LevelEditor::record));
    for (int i = 0; i < NUM_LAYERS; ++i)
        container->appendChild(new PropertyReference<ContextParallaxLayer>(kLayerNames[i], 0, &layers[i]));
    container->appendChild(new PropertyReference<OqaBase>(L"terrainList", 0, &terrainList));
    container->appendChild(new PropertyReference<OqaBase>(L"triggerList", 0, &triggerList));
    container->appendChild(new PropertyReference<OqaBase>(L"collisionList", 0, &collisionList));
    container->appendChild(new PropertyReference<OqaBase>(L"cameraRailNodeList", 0, &cameraRailNodeList));
    container->appendChild(new PropertyReference<OqaBase>(L"bezierList", 0, &bezierList));
    container->appendChild(new PropertyReference<OqaBase>(L"miscList", 0, &miscList));
    container->appendChild(new PropertyRPC<CreateDefaultObjectsRPC>(L"createDefaultObjects", 0, this));
}

void EditorLevel::netPostReplicate() {
    sortTriggers();
    numberCameraRail();
}

void EditorLevel::renderContents() {
    // The plan is made before the children draw; finish runs after them and needs the level
    // camera, so it is skipped without one.
    layerVeils.plan(*this);
    Context::renderContents();
    if (pCamera) layerVeils.finish(*pCamera);
}

void EditorLevel::sortTriggers() {
    OqaBase* list = triggerList.get();
    if (!list || !list->firstChild || !list->firstChild->next) return;
    // A child that is no rail spawner counts as length 0 and so moves ahead of positive lengths.
    auto lengthOf = [](BasicLink* link) {
        OqaBase* object = static_cast<OqaBase*>(link);
        return object->getRuntimeClass()->isDerivedFrom(&EditorRailSpawner::classRecord)
                   ? static_cast<EditorRailSpawner*>(object)->railActivationLength
                   : 0.0f;
    };
    // Neighbouring pairs, until a pass moves nothing: equal lengths keep their order.
    bool bMoved = true;
    while (bMoved) {
        bMoved = false;
        BasicLink* link = list->firstChild;
        while (link && link->next) {
            BasicLink* next = link->next;
            // Strictly greater: swapping equal lengths would set bMoved in every pass and the loop
            // would not end.
            if (lengthOf(link) > lengthOf(next)) {
                // link moves behind next and stays the current element, so it is carried on until
                // an equal or longer one follows: 30, 10, 20 becomes 10, 30, 20 and then 10, 20,
                // 30 within one pass. A further pass that moves nothing ends the sort.
                list->unlinkChild(static_cast<OqaBase*>(link));
                list->insertChildAfter(static_cast<OqaBase*>(link), next);
                bMoved = true;
            } else {
                link = next;
            }
        }
    }
}

void EditorLevel::numberCameraRail() {
    const OqaBase* list = cameraRailNodeList.get();
    if (!list) return;
    int32_t index = 0;
    // Nodes ahead of the first NODE_NEW_RAIL get rail -1; a plain node followed by two rail starts
    // gives -1, 0, 1.
    int32_t rail = -1;
    // Summed over the whole list, not restarted at a new rail: nodes at x = -640, 640 and 1920 on
    // one height get railDistance 0, 1280 and 2560.
    float distance = 0.0f;
    for (EditorCameraRailNode* node = nextLiveNode(list->firstChild); node; node = nextLiveNode(node->next)) {
        node->nodeIndex = index;
        if (node->nodeType == EditorCameraRailNode::NODE_NEW_RAIL) ++rail;
        node->railIndex = rail;
        EditorCameraRailNode* next = asRailNode(node->next);
        if (next) node->segmentLength = length3(next->position - node->position);
        node->railDistance = distance;
        // The last node gets its index, rail and distance, but its segmentLength is left
        // untouched.
        if (!next) break;
        distance += node->segmentLength;
        ++index;
    }
}

void EditorLevel::local_buildLevelStructure() {
    // Each container is appended as a child of the level and then recorded in its reference field,
    // which is what the lookups read.
    auto list = [this](ObjectRef<OqaBase>& field) {
        OqaBase* made = new OqaBase();
        appendChild(made);
        field.set(made);
    };
    list(terrainList);
    for (ObjectRef<ContextParallaxLayer>& layer : layers) {
        ContextParallaxLayer* made = new ContextParallaxLayer();
        appendChild(made);
        layer.set(made);
    }
    list(cameraRailNodeList);
    list(miscList);
    list(collisionList);
    list(triggerList);
    list(bezierList);
    OqaBase* made = OQA_GAME_HOOK(LevelEditor::make)();
    appendChild(made);
    editor.setTarget(made);
    // setCameraPosition multiplies the camera position by these: at x = 100 the rear parallax
    // camera stands at 50 and the front one at 200, so the rear scenery passes slower and the
    // front faster. The layers have to be made first.
    layers[LAYER_REARPARALLAX]->parallaxScaling = Vector(0.5f, 0.5f, 1.0f);
    layers[LAYER_FRONTPARALLAX]->parallaxScaling = Vector(2.0f, 2.0f, 1.0f);
}

void EditorLevel::local_createDefaultObjects(ReceivedPacket* from) {
    const bool bStructured = terrainList.get() && cameraRailNodeList.get() && layers[LAYER_FRONT].get();
    // A packet's call that is refused ends here. If refuse returns false, the missing structure
    // becomes fatal further down, though only while a level is edited.
    if (!bStructured && ReceivedPacket::refuse(from, L"default objects for a level without its structure")) return;
    // Only an edited level has the home lists the objects go to.
    if (!EditorObject::isEditing()) {
        OQA_LOG(L"Default objects are made only while a level is edited.");
        return;
    }
    if (!bStructured) OQA_FATAL(L"Default objects for a level without its structure.");
    auto place = [](OqaBase* object, OqaBase* list) {
        object->netPostReplicate();
        object->netPostReplicateLate();
        if (list) list->appendChild(object);
    };
    // A terrain.
    EditorTerrain* terrain = new EditorTerrain();
    // Built and placed first because the decorations below are made from it.
    terrain->local_construct(from);
    place(terrain, terrainList.get());
    // Three decorations along it.
    struct Deco {
        bool bMesh;
        const wchar_t* picture;
        int32_t flags;
    };
    static constexpr Deco decos[3] = {{true, L"seaweed:0", 28}, {false, L"underwaterRockTrims:0", 28},
                                      {false, L"underwaterRock:0", 2181}};
    for (const Deco& d : decos) {
        place(OQA_GAME_HOOK(TerrainDecoMaker::make)(terrain, d.bMesh, d.picture, d.flags), layers[LAYER_FRONT].get());
    }
    // Three rail nodes a screen apart, the last two starting rails.
    const int w = screenWidth();
    const int h = screenHeight();
    // The halves are integer divisions, and w - w / 2 keeps the spacing exact for odd widths: 1281
    // gives -640, 641 and 1922. Without graphics the width is 0 and the three nodes coincide.
    const float xs[3] = {static_cast<float>(-(w / 2)), static_cast<float>(w - w / 2),
                         static_cast<float>(2 * w - w / 2)};
    const int32_t types[3] = {EditorCameraRailNode::NODE_PLAIN, EditorCameraRailNode::NODE_NEW_RAIL,
                              EditorCameraRailNode::NODE_NEW_RAIL};
    for (int i = 0; i < 3; ++i) {
        EditorCameraRailNode* node = new EditorCameraRailNode();
        // Not done through place: position and type are set after the hooks, updateVisuals follows
        // them, and the node prefers its own home list over the level's rail list.
        node->netPostReplicate();
        node->netPostReplicateLate();
        node->position = Vector(xs[i], static_cast<float>(h / 2), 0.0f);
        node->nodeType = types[i];
        node->updateVisuals();
        if (OqaBase* home = node->pHomeList.get()) home->appendChild(node);
        else if (OqaBase* rail = cameraRailNodeList.get()) rail->appendChild(node);
    }
    // The studio logo in the front layer.
    A99Object* logo = new A99Object();
    if (OQA->pResourceManager) logo->pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"vantrelle:0", true));
    logo->updateVisuals();
    place(logo, layers[LAYER_FRONT].get());
}

Vector EditorLevel::getLookPoint() const { return pCamera ? pCamera->target : Vector(); }

void EditorLevel::editObject(OqaBase* object) {
    // The cast gives NULL for a missing editor or one that is no LevelEditor, and then nothing
    // happens.
    if (auto* inspector = dynamic_cast<LevelEditor*>(editor.target)) inspector->editObject(object);
}

void EditorLevel::setCameraPosition(float x, float y, float z) {
    // While editing, left Shift shows every layer unshifted.
    const bool unshifted =
        EditorObject::isEditing() && OQA && OQA->pInput && OQA->pInput->isKeyPressed(DIK_LSHIFT);
    if (pCamera) {
        pCamera->eye = Vector(x, y, z);
        // The target's depth is kept; with unshifted on, the whole target stays where it was while
        // the eye moves.
        if (!unshifted) pCamera->target = Vector(x, y, pCamera->target.z);
    }
    float roll = 0.0f;
    bool copyRoll = false;
    // The layers take over the play field camera's roll when a net role and that camera exist;
    // otherwise copyRoll stays false and their roll is not touched.
    if (NetRole::getCurrent()) {
        const PlayField* field = PlayField::getCurrent();
        Context* playfield = field ? field->getPlayfieldContext() : nullptr;
        if (playfield && playfield->pCamera) {
            roll = playfield->pCamera->roll;
            copyRoll = true;
        }
    }
    for (ObjectRef<ContextParallaxLayer>& ref : layers) {
        ContextParallaxLayer* layer = ref.get();
        if (!layer || !layer->pCamera) continue;
        const float sx = unshifted ? 1.0f : layer->parallaxScaling.x;
        const float sy = unshifted ? 1.0f : layer->parallaxScaling.y;
        layer->pCamera->eye = Vector(x * sx, y * sy, z);
        if (!unshifted) layer->pCamera->target = Vector(x * sx, y * sy, layer->pCamera->target.z);
        if (copyRoll) layer->pCamera->roll = roll;
    }
}

EditorCameraRailNode* EditorLevel::firstRailNode() const {
    const OqaBase* list = cameraRailNodeList.get();
    return list ? nextLiveNode(list->firstChild) : nullptr;
}

Vector EditorLevel::getCameraRailPosition(float d) const {
    EditorCameraRailNode* node = firstRailNode();
    while (node) {
        EditorCameraRailNode* next = asRailNode(node->next);
        if (!next) return node->position;
        const Vector v = next->position - node->position;
        const float len = length3(v);
        const Vector u = normalizeVector(v);
        // Matters for the first segment alone: d is reduced by len only when it is greater than
        // len, so it stays positive afterwards.
        if (d < 0.0f) return node->position;
        if (len >= d) return node->position + u * d;
        // Nodes at x = 0, 100 and 250 with d = 150: the first segment leaves 50, and the second
        // then returns x = 150.
        d -= len;
        EditorCameraRailNode* after = nextLiveNode(node->next);
        if (!after) return next->position;
        node = after;
    }
    return Vector();
}

float EditorLevel::projectOntoCameraRail(const Vector& p) const {
    // A rail farther than this from p is not taken, and the result stays 0.
    float best = 999999.0f;
    float result = 0.0f;
    float sum = 0.0f;
    for (EditorCameraRailNode* s = firstRailNode(); s; s = nextLiveNode(s->next)) {
        EditorCameraRailNode* r = asRailNode(s->next);
        if (!r) break;
        const Vector v = r->position - s->position;
        const Vector u = normalizeVector(v);
        const float len = length3(v);
        const Vector a = p - s->position;
        // Signed length of p's offset along the segment: below 0 the start node is nearest, above
        // len the end node, and between them the foot of the perpendicular.
        const float t = u.x * a.x + u.y * a.y + u.z * a.z;
        float distance = 0.0f;
        float candidate = 0.0f;
        if (t < 0.0f) {
            distance = length3(a);
            candidate = sum;
        } else if (t > len) {
            distance = length3(p - r->position);
            candidate = sum + len;
        } else {
            // u has unit length, so the cross product in the x-y plane is the sideways distance.
            // From (0, 0) to (100, 0) with p = (30, 40), t is 30, the distance 40 and the
            // candidate sum + 30.
            distance = std::fabs(u.x * a.y - u.y * a.x);
            candidate = sum + t;
        }
        // On equal distances the later segment wins; at a shared node both segments give the same
        // rail distance.
        if (distance <= best) {
            best = distance;
            result = candidate;
        }
        sum += len;
    }
    return result;
}

EditorCameraRailNode* EditorLevel::findCameraRailNode(int32_t railIndex) const {
    const OqaBase* list = cameraRailNodeList.get();
    if (!list) return nullptr;
    // Relies on the railIndex values numberCameraRail wrote; -1 finds a node ahead of the first
    // rail start.
    for (EditorCameraRailNode* node = nextLiveNode(list->firstChild); node; node = nextLiveNode(node->next))
        if (node->railIndex == railIndex) return node;
    return asRailNode(list->lastChild);
}

void EditorLevel::resetTriggers() {
    const OqaBase* list = triggerList.get();
    if (!list) return;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        OqaBase* object = static_cast<OqaBase*>(link);
        if (isLive(link) && object->getRuntimeClass()->isDerivedFrom(&EditorRailSpawner::classRecord))
            static_cast<EditorRailSpawner*>(object)->bFired = false;
    }
}

int32_t EditorLevel::editorUIDOf(const OqaBase* object) {
    if (!object) return -1;
    const RuntimeClass* cls = object->getRuntimeClass();
    if (cls->isDerivedFrom(&EditorObject::classRecord))
        return static_cast<const EditorObject*>(object)->editorObjectUID;
    return -1;
}

OqaBase* EditorLevel::findObjectByUID(const OqaBase* list, int32_t uid) {
    // -1 stands for no UID, so a negative request must not match the objects that have none.
    if (!list || uid < 0) return nullptr;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        OqaBase* object = static_cast<OqaBase*>(link);
        if (editorUIDOf(object) == uid) return object;
    }
    return nullptr;
}

OqaBase* EditorLevel::findSceneryByUID(int32_t uid) const {
    for (const ObjectRef<ContextParallaxLayer>& layer : layers)
        if (OqaBase* found = findObjectByUID(layer.get(), uid)) return found;
    return nullptr;
}

void EditorLevel::serializeEditorObject(EditorLevel* level, Packet& packet, OqaBase** field,
                                       const RuntimeClass* record) {
    if (packet.bWriting) {
        OqaBase* obj = *field;
        OQA_ASSERT(obj!=NULL);
        int32_t uid = editorUIDOf(obj);
        if (uid < 0) oqaAssertFailed(L"Assertion failed.", "obj->editorObjectUID>=0", __func__, __FILE__, __LINE__);
        packet.doInt(&uid);
        return;
    }
    int32_t uid = -1;
    // The field is cleared before the checks, so each failure below leaves NULL.
    packet.doInt(&uid);
    *field = nullptr;
    if (packet.hasError()) return;
    OqaBase* found = level ? level->findEditorObjectByUID(uid) : nullptr;
    if (!found) {
        packet.setError(L"editor UID not in the level");
        return;
    }
    // qv3SerializeEditorObject2 casts the result to its type without a test, so a UID that names
    // an object of another class has to be stopped here.
    if (!found->getRuntimeClass()->isDerivedFrom(record)) {
        packet.setError(L"editor UID of another class");
        return;
    }
    *field = found;
}

OqaBase* EditorLevel::findEditorObjectByUID(int32_t uid) const {
    // serializeEditorObject reads UIDs through this search, so an object in a list not entered
    // here could not be received. A missing list is NULL, which findObjectByUID accepts.
    const OqaBase* lists[NUM_LAYERS + 6] = {layers[LAYER_REARPARALLAX].get(), layers[LAYER_REAR].get(),
                                            layers[LAYER_FRONT].get(),         layers[LAYER_FRONTPARALLAX].get(),
                                            terrainList.get(),                 triggerList.get(),
                                            collisionList.get(),               cameraRailNodeList.get(),
                                            bezierList.get(),                  miscList.get()};
    for (const OqaBase* list : lists)
        if (OqaBase* found = findObjectByUID(list, uid)) return found;
    return nullptr;
}

EditorRailSpawner* EditorLevel::findTriggerPointByUID(int32_t uid) const {
    // The first live object with the UID decides: if it is no rail spawner, the result is NULL and
    // the search does not go on.
    OqaBase* found = findObjectByUID(triggerList.get(), uid);
    return found && found->getRuntimeClass()->isDerivedFrom(&EditorRailSpawner::classRecord)
               ? static_cast<EditorRailSpawner*>(found)
               : nullptr;
}
