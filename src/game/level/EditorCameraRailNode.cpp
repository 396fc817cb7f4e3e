/*
 * Draws one point of a camera rail in the level editor, checks its settings after loading and
 * lists them as properties. The drawing and the check both look at the following object in the
 * list, and treat it as a rail node only once its runtime class says so. A node at the end of the
 * list therefore has no arrow, no band and no distance rule. While editing, replication ties the
 * node to the current level's rail list.
 */
#include "game/level/EditorCameraRailNode.h"

#include "app/Global.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "game/level/EditorLevel.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorCameraRailNode, 0x1d0b6cbeu, OQA_PARENT(A99Object),
                           OQA_LINK_FACTORY(EditorCameraRailNode))

EditorCameraRailNode::EditorCameraRailNode() { editorSkin = lookUpEditorSkin(L"editor_icons:3"); }

EditorCameraRailNode::~EditorCameraRailNode() = default;

// The time t to stop is v / a, and the distance is v * t less half of a * t². With the default 25
// and 25, t is 1 and the result 12.5; with speed 100 and acceleration 50, t is 2 and the result
// 100.
float EditorCameraRailNode::getAccelerationDistance() const {
    const float v = cameraSpeed;
    const float a = cameraAcceleration;
    if (a <= 0.0f) return 0.0f;
    const float t = v / a;
    return v * t - 0.5f * a * t * t;
}

std::wstring EditorCameraRailNode::checkLoaded() {
    // Both tests are negated comparisons so that a NaN is refused as well; a plain "<= 0" would
    // let it through.
    if (!(cameraSpeed > 0.0f)) return L"rail speed not above 0";
    if (!(cameraAcceleration > 0.0f)) return L"rail acceleration not above 0";
    OqaBase* next = static_cast<OqaBase*>(this->next);
    // The class test has to come before the cast, because the next object in the list may be of
    // another class.
    if (next && next->getRuntimeClass()->isDerivedFrom(&EditorCameraRailNode::classRecord) &&
        static_cast<EditorCameraRailNode*>(next)->position == position)
        return L"two consecutive rail nodes at one point";
    return L"";
}

namespace {
// The view rectangle and the arrow of a plain node; the band edges.
constexpr uint32_t RAIL_VIEW_COLOR = 0x80ffff00u;
constexpr uint32_t RAIL_BAND_COLOR = 0x40ffff00u;
// A node that starts a rail: its circle, number and arrow.
constexpr uint32_t RAIL_START_COLOR = 0xffffff00u;
constexpr float RAIL_START_RADIUS = 32.0f;
}  // namespace

void EditorCameraRailNode::render() {
    EditorObject::render();
    if (!isEditing() && !(OQA->debugLevel & DEBUG_GAME_HELPERS)) return;
    const OqaGraphics* graphics = OQA->pGraphics;
    const int width = graphics ? graphics->logicalWidth : 0;
    const int height = graphics ? graphics->logicalHeight : 0;
    const float x = position.x;
    const float y = position.y;

    // What the camera sees at the node.
    const float halfWidth = static_cast<float>(width) * cameraZoomFactor / 2.0f;
    // Half the logical screen times the zoom: a width of 800 at zoom 1.5 reaches 600 to each side.
    // Without graphics both sizes are 0 and the rectangle shrinks to a point.
    const float halfHeight = static_cast<float>(height) * cameraZoomFactor / 2.0f;
    Rect(x - halfWidth, y + halfHeight, x + halfWidth, y - halfHeight).drawOutline(RAIL_VIEW_COLOR);

    if (nodeType == NODE_NEW_RAIL) {
        drawCircle(RAIL_START_COLOR, position, RAIL_START_RADIUS);
        if (FontQuad* font = GLOBAL ? GLOBAL->fontSmallOutline : nullptr)
            font->drawText(RAIL_START_COLOR, 0x14, formatString(L"%d", railIndex), position);
    }

    // The stretch to the next node and the band the screen sweeps on it.
    OqaBase* following = static_cast<OqaBase*>(next);
    if (!following || !following->getRuntimeClass()->isDerivedFrom(&EditorCameraRailNode::classRecord)) return;
    const Vector to = static_cast<EditorCameraRailNode*>(following)->position;
    drawArrow(nodeType == NODE_NEW_RAIL ? RAIL_START_COLOR : RAIL_VIEW_COLOR, 0, position, to);
    // The band takes the plain screen size without the zoom, so its edges leave the view
    // rectangle's corners when cameraZoomFactor is not 1.
    const float w = static_cast<float>(width / 2);
    const float h = static_cast<float>(height / 2);
    const float dx = to.x - x;
    const float dy = to.y - y;
    // Rising to the right or falling to the left: the upper left and lower
    // right corners trace the band; otherwise the other two.
    const float side = (dx >= 0.0f && dy >= 0.0f) || (dx < 0.0f && dy < 0.0f) ? 1.0f : -1.0f;
    // From (0, 0) to (100, 50) with w 400 and h 300, side is 1: one edge runs from (-400, 300) to
    // (-300, 350), the other from (400, -300) to (500, -250).
    Rect(x - w, y + side * h, to.x - w, to.y + side * h).drawLine(RAIL_BAND_COLOR, 0);
    Rect(x + w, y - side * h, to.x + w, to.y - side * h).drawLine(RAIL_BAND_COLOR, 0);
}

void EditorCameraRailNode::netPostReplicate() {
    EditorObject::netPostReplicate();
    // Needs a current level while editing, since theLevel is used directly.
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->cameraRailNodeList.get());
}

void EditorCameraRailNode::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyEnum<int32_t>(L"nodeType", 0, &nodeType, 3));
    container->appendChild(new PropertyFloat(L"cameraSpeed", 0, &cameraSpeed));
    container->appendChild(new PropertyFloat(L"cameraAcceleration", 0, &cameraAcceleration));
    container->appendChild(new PropertyFloat(L"cameraZoomFactor", 0, &cameraZoomFactor));
    container->appendChild(new PropertyFloat(L"cameraZoomTimeFactor", 0, &cameraZoomTimeFactor));
    container->appendChild(new PropertyFloat(L"directionOfTravel", 0, &directionOfTravel));
}
