// A shot a player finds in flight when joining is drawn with its own picture
// from the start: the copy a join makes (by the class's factory, then its
// state) shows no debug picture on a client before its first tick, so a
// joiner of a paused game does not see one until play goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/gfx/Skin.h"
#include "game/framework/GameObject.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/Bullet.h"
#include "game/projectiles/BulletBolt.h"
#include "game/projectiles/BulletBoltTwoPart.h"
#include "platform/WideText.h"
#include "support/GameRig.h"

TEST(JoinedShotLook, EveryShotShowsItsOwnPictureBeforeItsFirstTick) {
    GameRig rig;
    rig.addDataSetStubs(16);
    const Skin* debugPictures[] = {findSkinResource(L"debugGroup:0"), findSkinResource(L"debugCircle:0")};
    ASSERT_NE(debugPictures[0], nullptr);
    // Bases no one makes: a bolt without a kind's frames.
    const RuntimeClass* bases[] = {&BulletBolt::classRecord, &BulletBoltTwoPart::classRecord};
    int checked = 0;
    for (const RuntimeClass* record : RuntimeClassManager::getInstance()->classArray) {
        if (!record->factory || !record->isDerivedFrom(&Bullet::classRecord)) continue;
        if (std::find(std::begin(bases), std::end(bases), record) != std::end(bases)) continue;
        rig.onClient([&] {
            std::unique_ptr<BasicLink> made(static_cast<BasicLink*>(record->createObject()));
            auto* copy = dynamic_cast<GameObject*>(made.get());
            ASSERT_NE(copy, nullptr);
            copy->netPostReplicate();
            for (const Skin* debug : debugPictures) EXPECT_NE(copy->pSkin, debug) << wideToUtf8(record->name);
        });
        ++checked;
    }
    EXPECT_GT(checked, 40);
}
