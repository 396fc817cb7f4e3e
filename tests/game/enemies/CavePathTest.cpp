// The tentacle's editor path built into engine paths on a server and a
// client that each read the cave level: the same knots, bit for bit, both
// in the path's own coordinates and converted into the play field.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CaveRig.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorTentacle.h"
#include "game/paths/BezierPath.h"

namespace {

// The knots (vertex and tangent of each) of the path built on the role.
std::vector<float> cavePathKnots(NetRole* role, bool bLocal) {
    std::vector<float> knots;
    auto* editor = static_cast<EditorTentacle*>(CaveRig::editorObjectOn(role, CaveRig::TENTACLE_UID));
    if (!editor || !editor->pBezier.get()) return knots;
    RolePair::as(role, [&] {
        BezierPath built;
        int32_t index = 0;
        editor->pBezier.get()->buildBezierPath(index, built, bLocal);
        for (int32_t i = 0; i <= built.getSegmentCount(); ++i) {
            Vector v, t;
            built.getKnot(i, &v, &t);
            for (float f : {v.x, v.y, v.z, t.x, t.y, t.z}) knots.push_back(f);
        }
    });
    return knots;
}

}  // namespace

TEST(CavePath, BothPeersBuildTheSameKnots) {
    CaveRig cave;
    cave.loadCave();
    for (bool bLocal : {true, false}) {
        SCOPED_TRACE(bLocal ? "local" : "play field");
        const std::vector<float> onServer = cavePathKnots(cave.rig.server, bLocal);
        const std::vector<float> onClient = cavePathKnots(cave.rig.client, bLocal);
        ASSERT_EQ(onServer.size(), 12u);
        ASSERT_EQ(onClient.size(), onServer.size());
        EXPECT_EQ(std::memcmp(onServer.data(), onClient.data(), onServer.size() * sizeof(float)), 0);
        if (bLocal) {
            // The curve's knots as the level has them: (0, 0) and (480, 0).
            EXPECT_EQ(onServer[0], 0.0f);
            EXPECT_EQ(onServer[6], 480.0f);
            EXPECT_EQ(onServer[9], 150.0f);
        } else {
            // The control offsets are not converted.
            EXPECT_EQ(onServer[9], 150.0f);
            EXPECT_EQ(onServer[10], 60.0f);
        }
    }
}
