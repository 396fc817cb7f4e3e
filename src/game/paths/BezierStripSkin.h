#pragma once
// Bends the picture of a reference quad along a path (an editor path): a band of
// quads with a thickness that may swell towards the middle and a band that
// may sit off the centre line. Built at change time; drawing only tints.
#include <cstdint>

#include "engine/gfx/Quad.h"

class SkinPath;

class BezierStripSkin : public Quad {
public:
    // Not owned; lives as long as the skin.
    const SkinPath* path;
    // Not owned: texture, texture coordinates and height.
    Quad* pRefQuad = nullptr;
    // Cross-sections along the path; twice as many vertices.
    int32_t deformSegments = 8;
    // Repeat the texture once per quad width instead of stretching it once.
    bool bSkinMap1to1 = false;
    float skinThicknessScale = 1.0f;
    // 0: no narrowing; 1: down to nothing at both ends.
    float skinBulge = 0.0f;
    // Share of the thickness on the left of the path.
    float skinOffcenter = 0.5f;

    explicit BezierStripSkin(const SkinPath* path);
    ~BezierStripSkin() override;

    // Within half the full thickness of a cross-section's midpoint, inside
    // the skin's box.
    bool isPointOver(float x, float y) const override;

    // Below 1 takes 1. The vertices lose their contents.
    void setDeformSegments(int32_t n);
    // The texture coordinates follow at the next setRefQuad.
    void setSkinMap1to1(bool b);
    // None: nothing changes.
    void setRefQuad(Quad* quad);
    void setSkinThicknessScale(float s);
    void setSkinBulge(float b);
    void setSkinOffcenter(float o);
    // Every vertex position and the skin's size; nothing without a reference quad.
    void rebuildStrip();

private:
    // Fraction of the path at cross-section i.
    float sampleFraction(int32_t i) const;
};
