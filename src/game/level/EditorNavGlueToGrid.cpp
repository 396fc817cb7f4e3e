/*
 * Spreads a sequence of spawned enemies over the knots of a linked grid. Each spawn turns its
 * index into a knot with knotForIndex, finds the in-game grid serving that index and sends both in
 * the construct call. The walk keeps no state between calls; it is replayed from the first knot,
 * so equal settings and index give the same knot. checkLoaded bounds the range and
 * checkSettingsForPlay demands the grid before a level is played.
 */
#include "game/level/EditorNavGlueToGrid.h"

#include <algorithm>
#include <limits>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "game/enemies/HelperGrid.h"
#include "game/framework/CreateInOrder.h"
#include "game/level/EditorHelperGrid.h"
#include "game/navigation/NavGlueToGrid.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "engine/core/object/Event.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorNavGlueToGrid, 0x399fda42u, OQA_PARENT(EditorNavCommand),
                           OQA_LINK_FACTORY(EditorNavGlueToGrid))

namespace {

constexpr uint32_t kGlueToGridArrow = 0xff808080u;

// The walk runs in 64 bits: a level's steps and ranges may be any int32,
// and the position may travel far outside the range before it wraps back.
int32_t glueGridToInt32(int64_t value) {
    // Limits instead of cutting off bits: 2147483650 becomes 2147483647, where a plain cast would
    // give -2147483646.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

EditorNavGlueToGrid::EditorNavGlueToGrid() { editorSkin = lookUpEditorSkin(L"editor_icons:12"); }

EditorNavGlueToGrid::~EditorNavGlueToGrid() { pGrid.set(nullptr); }

void EditorNavGlueToGrid::addPropertiesTo(PropertyContainer* container) {
    EditorNavCommand::addPropertiesTo(container);
    container->appendChild(new PropertyReference<EditorHelperGrid>(L"pGrid", Property::PROPERTY_RAW_POINTER, &pGrid));
    container->appendChild(new PropertyBool(L"bUseLocalCoordinates", 0, &bUseLocalCoordinates));
    container->appendChild(new PropertyInt(L"gridSpawnSequenceDivider", 0, &gridSpawnSequenceDivider));
    auto* range = new PropertyContainer(L"initialSpawnKnotRange", 0);
    range->appendChild(new PropertyInt(L"left", 0, &left));
    range->appendChild(new PropertyInt(L"top", 0, &top));
    range->appendChild(new PropertyInt(L"right", 0, &right));
    range->appendChild(new PropertyInt(L"bottom", 0, &bottom));
    container->appendChild(range);
    container->appendChild(new PropertyInt(L"initialSpawnKnotX", 0, &initialSpawnKnotX));
    container->appendChild(new PropertyInt(L"initialSpawnKnotY", 0, &initialSpawnKnotY));
    container->appendChild(new PropertyInt(L"initialSpawnDX", 0, &initialSpawnDX));
    container->appendChild(new PropertyInt(L"initialSpawnDY", 0, &initialSpawnDY));
    container->appendChild(new PropertyBool(L"bSpawnInReverse", 0, &bSpawnInReverse));
    container->appendChild(new PropertyBool(L"bSpawnOppositePairs", 0, &bSpawnOppositePairs));
    container->appendChild(new PropertyEnum<int32_t>(L"spawnPattern", 0, &spawnPattern, NUM_PATTERNS));
}

EditorNavGlueToGrid::Knot EditorNavGlueToGrid::knotForIndex(int32_t* spawnIndex) const {
    const EditorHelperGrid* grid = pGrid.get();
    // The range; right and bottom below 0 reach the grid's last column and row.
    const int64_t L = left;
    const int64_t T = top;
    // With 8 columns a right of -1 gives 7, and so does any other negative value. Without a grid,
    // 2 columns are assumed and the result is 1.
    const int64_t R = right < 0 ? int64_t{grid ? grid->knotsX : 2} - 1 : right;
    const int64_t B = bottom < 0 ? int64_t{grid ? grid->knotsY : 2} - 1 : bottom;
    int64_t s = spawnIndex ? *spawnIndex : 0;
    // Counted from the end of the range: the caller goes on with that index.
    if (bSpawnInReverse) {
        // The absolute value of the width, so that a range whose right lies left of its left does
        // not give a negative size.
        const int64_t w = R - L + 1 < 0 ? L - R - 1 : R - L + 1;
        const int64_t h = B - T + 1 < 0 ? T - B - 1 : B - T + 1;
        // In a range of 4 by 3 knots index 0 becomes 11 and index 11 becomes 0. Index 12 becomes
        // -1, which ends at the first knot below.
        s = w * h - 1 - s;
        if (spawnIndex) *spawnIndex = glueGridToInt32(s);
    }
    int64_t x = initialSpawnKnotX;
    int64_t y = initialSpawnKnotY;
    if (s <= 0) return {glueGridToInt32(x), glueGridToInt32(y)};

    int64_t dx = initialSpawnDX;
    int64_t dy = initialSpawnDY;
    // The working range, which shrinks during the walk. L, R, T and B stay whole for restoring it
    // and for mirroring pairs.
    int64_t l = L, r = R, t = T, b = B;
    auto restore = [&] {
        l = L;
        r = R;
        t = T;
        b = B;
    };
    // Shrinking the range by the row or column just filled; the last one
    // left restores the whole range and its start value.
    auto dropTop = [&](int64_t* ny) {
        *ny = t + 1;
        // Only one row is left, so the range has been used up. With rows 0 to 2, the first two
        // drops give ny 1 and 2, and the third returns to the start row.
        if (t >= b) {
            restore();
            *ny = initialSpawnKnotY;
        } else {
            ++t;
        }
    };
    auto dropBottom = [&](int64_t* ny) {
        *ny = b - 1;
        if (b <= t) {
            restore();
            *ny = initialSpawnKnotY;
        } else {
            --b;
        }
    };
    auto dropLeft = [&](int64_t* nx) {
        *nx = l + 1;
        if (r <= l) {
            restore();
            *nx = initialSpawnKnotX;
        } else {
            ++l;
        }
    };
    auto dropRight = [&](int64_t* nx) {
        *nx = r - 1;
        if (r <= l) {
            restore();
            *nx = initialSpawnKnotX;
        } else {
            --r;
        }
    };
    // Step i leads from index i to i + 1. Direction and working range depend on every earlier
    // step, so the walk cannot jump straight to s.
    for (int64_t i = 0; i < s; ++i) {
        // Pairs: the odd member takes the mirror image of the even one's knot.
        if (bSpawnOppositePairs && i % 2 == 0) {
            // Mirrored only in the last step, so the walk itself keeps the even member's position.
            // In a range of columns 0 to 3 and rows 0 to 2, index 2 stands at (1, 0) and index 3
            // at (2, 2).
            if (i == s - 1) {
                x = L + R - x;
                y = T + B - y;
            }
            // No step is taken here, so both members of a pair share one: indices 4 and 5 both
            // rest on two steps.
            continue;
        }
        int64_t nx = x + dx;
        int64_t ny = y + dy;
        // At most one of the four flags is set, and the sides win over top and bottom when a
        // diagonal step leaves the range at a corner.
        const bool atRight = dx > 0 && nx > r;
        const bool atLeft = !atRight && dx < 0 && nx < l;
        const bool atLower = !atRight && !atLeft && dy > 0 && ny > b;
        const bool atUpper = !atRight && !atLeft && !atLower && dy < 0 && ny < t;
        if (atRight || atLeft) {
            if (spawnPattern == PATTERN_WRAP) {
                // Columns 0 to 3 with a step of 1: nx 4 becomes 0, and the row moves on below.
                nx = atRight ? nx - (r - l + 1) : nx + (r - l + 1);
            } else if (spawnPattern == PATTERN_BOUNCE) {
                // The edge column is used twice: with r = 3, nx 4 becomes 3 again, now one row on
                // and heading left.
                nx = atRight ? 2 * r + 1 - nx : 2 * l - 1 - nx;
                dx = -dx;
            } else if (spawnPattern == PATTERN_SPIRAL) {
                // The spiral turns at the corner. From (3, 0) in a 4 by 3 range it goes on to (3,
                // 1), (3, 2) and (2, 2), because the filled top row and right column are dropped.
                nx = atRight ? r : l;
                dx = 0;
                // Must be chosen before the row drop below changes both ny and t.
                dy = ny == t ? 1 : -1;
            }
            // The row changes.
            if (ny == t)
                dropTop(&ny);
            else if (ny == b)
                dropBottom(&ny);
            else
                ny += atRight ? 1 : -1;
        } else if (atLower || atUpper) {
            if (spawnPattern == PATTERN_WRAP) {
                ny = atLower ? ny - (b - t + 1) : ny + (b - t + 1);
            } else if (spawnPattern == PATTERN_BOUNCE) {
                ny = atLower ? 2 * b + 1 - ny : 2 * t - 1 - ny;
                dy = -dy;
            } else if (spawnPattern == PATTERN_SPIRAL) {
                ny = atLower ? b : t;
                dy = 0;
                // Likewise chosen before the column drop: from the left column the walk heads
                // right, otherwise left.
                dx = nx == l ? 1 : -1;
            }
            // The column changes.
            if (nx == l)
                dropLeft(&nx);
            else if (nx == r)
                dropRight(&nx);
            else
                nx += atLower ? 1 : -1;
        }
        x = nx;
        y = ny;
    }
    return {glueGridToInt32(x), glueGridToInt32(y)};
}

// With the default divider of 999, indices 0 to 998 use what pGrid spawned under index 0, and 999
// uses index 1.
OqaBase* EditorNavGlueToGrid::spawnInGameNavCommandPartial(int32_t* spawnIndex) {
    EditorHelperGrid* editorGrid = pGrid.get();
    if (!editorGrid) oqaAssertFailed(L"Assertion failed.", "pGrid!=NULL", __func__, __FILE__, __LINE__);
    int32_t local = 0;
    int32_t* index = spawnIndex ? spawnIndex : &local;
    // Has to run before the index is read below, since reversing writes the new value through this
    // pointer.
    const Knot knot = knotForIndex(index);
    // An index reversed past the range's start stands for the first knot.
    const int32_t s = std::max(0, *index);
    // The in-game grid spawned for this share of the sequence; none leaves
    // the command without a grid, and the server removes its enemy.
    auto* grid = dynamic_cast<HelperGrid*>(editorGrid->runtime_getSpawnedObject(s / effectiveDivider()));
    const bool bLocal = bUseLocalCoordinates;
    NavGlueToGrid* made = createInOrder<NavGlueToGrid>(new NavGlueToGrid(), nullptr, [&](NavGlueToGrid* c) {
        NavGlueToGridConstructRPC::send(c, grid, knot.x, knot.y, bLocal);
    });
    // Recorded under the index that is no longer negative, not under the caller's raw value.
    if (made) runtime_addSpawnedObject(s, made);
    return made;
}

std::wstring EditorNavGlueToGrid::checkLoaded() {
    // The walk's length grows with the range: no range past a grid's size.
    const int32_t most = HelperGrid::maxPeerKnots - 1;
    // Only left and top are refused below 0; a negative right or bottom stands for the grid's last
    // column or row.
    if (left < 0 || top < 0 || left > most || top > most || right > most || bottom > most)
        return L"knot range outside 0 ... " + std::to_wstring(most);
    // Repairs the stored value. Spawning still goes through effectiveDivider, so a later edit
    // below 1 cannot cause a division by zero.
    if (gridSpawnSequenceDivider < 1) {
        OQA_LOG(L"Editor UID %d: gridSpawnSequenceDivider %d taken as 1.", editorObjectUID, gridSpawnSequenceDivider);
        gridSpawnSequenceDivider = 1;
    }
    return EditorNavCommand::checkLoaded();
}

std::wstring EditorNavGlueToGrid::checkSettingsForPlay() {
    // Reports the lack as text, where spawning without the grid would end in the assertion.
    return pGrid.get() ? std::wstring() : std::wstring(L"glue command without pGrid");
}

void EditorNavGlueToGrid::render() {
    EditorNavCommand::render();
    if (!isEditing()) return;
    if (const EditorHelperGrid* grid = pGrid.get()) drawArrow(kGlueToGridArrow, 0u, position, grid->position);
}

bool EditorNavGlueToGrid::handleEvent(Event* event) {
    if (EditorObject* under = linkKeyTarget(event, &EditorHelperGrid::classRecord)) {
        // linkKeyTarget has tested the class, so the cast fits. The link is set before the edited
        // event goes out, so its receivers find the new grid.
        pGrid.set(static_cast<EditorHelperGrid*>(under));
        sendEvent(nullptr, EVENT_EDITED, this, this);
        return true;
    }
    return EditorObject::handleEvent(event);
}
