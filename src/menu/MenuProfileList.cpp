/*
 * Maps a row index to a screen point after checking it against the current profile count.
 */
#include "menu/MenuProfileList.h"

#include "app/Global.h"

Vector MenuProfileList::getNavigationPoint(int index) {
    if (index < 0 || !GLOBAL || index >= GLOBAL->profiles.countProfiles()) return Vector(-1.0f, -1.0f, -1.0f);
    return toScreen(Vector(ROW_LEFT, getRowCentreY(index), 0.0f));
}
