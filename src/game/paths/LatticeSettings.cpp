/*
 * Turns grid settings into calls on a mesh: startLayout sets knots, size and column scales, with
 * optional bulge and balance, and layOutInPlace picks a ring or rectangle from bRadialGrid.
 */
#include "game/paths/LatticeSettings.h"

void LatticeSettings::startLayout(MeshSkin& m) const {
    m.init(knotsX, knotsY);
    m.setSize(gridWidth, gridHeight);
    m.setAllColumnScales(1.0f);
    if (thicknessBulge_bEnable)
        m.applySineProfile(thicknessBulge_leftValue, thicknessBulge_rightValue, thicknessBulge_sineAmplitude);
    if (thicknessOffCenter_bEnable) m.applyBalance(thicknessOffCenter_factor);
}

void LatticeSettings::layOutInPlace(MeshSkin& m) const {
    if (bRadialGrid)
        m.layoutRing(radialGridRadiusInner, radialGridRadiusOuter);
    else
        m.layoutRectangle(gridWidth, gridHeight);
}
