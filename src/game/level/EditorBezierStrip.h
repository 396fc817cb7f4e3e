#pragma once
// An editor path that lays a picture along itself: its skin is a strip of
// quads following the curve, as thick as the reference quad (scaled), that
// may swell towards the middle or sit off the centre line.
#include <cstdint>
#include <string>

#include "game/level/EditorBezierPath.h"

class Quad;
class RuntimeClass;

class EditorBezierStrip : public EditorBezierPath {
    OQA_DECLARE_CLASS();

public:
    // Most columns a level file may give a strip.
    static constexpr int32_t MAX_LOADED_COLUMNS = 1024;

    // Columns (vertex pairs) along the path.
    int32_t deformSegments = 8;
    // Repeat the picture every quad width instead of stretching it once.
    bool bSkinMap1to1 = false;
    // The picture; its height is the base thickness. A resource, not owned.
    Quad* pRefQuad = nullptr;
    float skinThicknessScale = 1.0f;
    // 0 constant thickness, 1 swelling from nothing at the ends.
    float skinBulge = 0.0f;
    // Share of the thickness left of the path.
    float skinOffcenter = 0.5f;

    // Owns its skin.
    EditorBezierStrip();
    ~EditorBezierStrip() override;

    // Sends the construction call; local_construct is its handler: the
    // picture and a straight path as long as it, centred on the strip.
    void construct(Quad* quad);
    void local_construct(ReceivedPacket* from, Quad* quad);
    // Hands the settings to the skin, in the order the skin needs them.
    void applySkinSettings();

    // A fresh strip skin.
    void netPostReplicate() override;
    // The path's, then the settings.
    void netPostReplicateLate() override;
    // The path's, then the settings.
    void onEdited() override;
    // The picker sets the reference quad, not the skin.
    OqaBase** getEditableResource(RuntimeClass** resourceClass) override;
    // After the path's: "pRefQuad", "deformSegments", "bSkinMap1to1",
    // "skinThicknessScale", "skinBulge", "skinOffcenter" and "construct".
    void addPropertiesTo(PropertyContainer* container) override;
    // The path's checks; columns past 1,024 are refused, finite settings.
    std::wstring restoreLoaded(bool bForPlay) override;
};
