/*
 * Plays a local game with a server and a client and checks a player's record from end to end:
 * score, lives, food, bonuses, kills, savegames, steering, paint and chat. PlayerRig joins the two
 * peers and finds the record on either side; ControlRig builds on it and drives the client's own
 * record one step at a time with made-up input. A change is made under the role it belongs to,
 * then a few frames are stepped so that the other peer can follow, and both copies are compared.
 * Checks made before those frames see just the peer that acted.
 */
#include "game/framework/PlayerInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>
#include <string>

#include "app/ProfileData.h"
#include "app/SpaceshipCustomizationData.h"
#include "app/Unlockable.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/io/Packet.h"
#include "engine/core/TouchPoint.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/Node.h"
#include "fx/DriftingTextLabel.h"
#include "game/controller/GameController.h"
#include "game/framework/ControlHistoryEntry.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "game/weapons/Weapon.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/RolePair.h"

namespace {

// The pieces of the bubble's lines, one after another.
std::wstring bubbleText(const SpeechBubble& bubble) {
    std::wstring out;
    // A bubble whose display time has run out counts as empty, whatever its paragraph still holds.
    if (!bubble.paragraph || bubble.displayTime <= 0) return out;
    for (int l = 0; l < bubble.paragraph->getLineCount(); ++l) {
        const TextLine* line = bubble.paragraph->getLine(l);
        // Pieces are joined with nothing between them, so where the bubble wraps a line does not
        // matter to the comparison.
        for (int p = 0; p < line->getPieceCount(); ++p) out += line->getPiece(p)->text;
    }
    return out;
}

// Indices into the mission flags and, for POINTSINDICATOR, the unlockables. They are written as
// plain numbers, so a renumbering in the game must be repeated here by hand.
enum { ONELIFE = 19, NOEXTRALIVES = 20, HALVEMISSILES = 21, NOPOWERUPS = 22, POINTSINDICATOR = 12 };

// A joined local game with the sounds the record plays.
class PlayerRig : public GameRig {
public:
    Sound* bonusBeep;
    Sound* extraLife;
    Sound* extraMissile;

    // The game the root object builds, not the fixture's shell controller.
    PlayerRig() : PlayerRig(Setup{.bShellController = false}) {}
    // The base class is finished before the members, so the sounds are added to a rig that already
    // exists. Their pointers are kept for soundStarts, which counts how often each was started.
    explicit PlayerRig(const Setup& setup)
        : GameRig(setup),
          bonusBeep(addSound(L"bonusBeep")),
          extraLife(addSound(L"extraLife")),
          extraMissile(addSound(L"extraMissile")) {
        // These two are registered without keeping a pointer, because no test here counts them.
        addSound(L"speechBeep");
        addSound(L"messageBeep");
        // A wide player area on both peers.
        for (GameController* gc : {serverGC(), clientGC()}) {
            // Left, top, right, bottom. The positions used in the tests lie well inside, so the
            // area's edges play no part in them.
            const float rect[4] = {-10000, 10000, 10000, -10000};
            gc->getView().setShipRect(rect);
        }
        step(2);
    }

    // The server's record of a client, and its copy on the client.
    PlayerInfo* onServerFor(NetRole* c) const { return root(server)->findPlayerInfoByConnection(c->hostUID); }
    PlayerInfo* serverRecord() const { return onServerFor(client); }
    // Goes through the server's record, so the two always belong to the same player. The lookup is
    // made afresh at each call.
    PlayerInfo* clientRecord() const { return twinOnClient(serverRecord()); }
    static MyRootObject* root(NetRole* role) { return static_cast<MyRootObject*>(role->root); }
    GameController* serverGC() const { return controllerOf(server); }
    GameController* clientGC() const { return controllerOf(client); }
    // Sets a mission flag on every peer.
    void setMission(int flag, bool on = true) {
        // Both controllers are set directly, so the flag holds at once without a network step. A
        // client that joins later is not covered.
        serverGC()->setMissionUnlockable(flag, on);
        clientGC()->setMissionUnlockable(flag, on);
    }
    // Runs fn on the server, then lets the client follow.
    template <class Fn>
    void serverStep(Fn fn) {
        // Everything fn sends or changes happens before the first of the two frames, so several
        // calls in one fn reach the client together.
        onServer(fn);
        step(2);
    }
    size_t popups() const {
        size_t n = 0;
        for (BasicLink* l = clientGC()->getHud()->popupList.firstChild; l; l = l->next) ++n;
        return n;
    }
    // Gives null while no popup is shown, so callers check the count first.
    BonusPopup* lastPopup() const { return static_cast<BonusPopup*>(clientGC()->getHud()->popupList.lastChild); }
    size_t labels() const {
        size_t n = 0;
        // The layer is shared with other effects, so links of other classes are passed over in the
        // count.
        for (BasicLink* l = clientGC()->getLayer(LAYER_EFFECTS_FRONT)->firstChild; l; l = l->next)
            if (dynamic_cast<DriftingTextLabel*>(static_cast<OqaBase*>(l))) ++n;
        return n;
    }
};

}  // namespace

TEST(PlayerSession, RecordAndShipOnBothPeersStayEqual) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    ASSERT_NE(s, nullptr);
    PlayerInfo* c = rig.clientRecord();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(s->pPlayerObject);
    ASSERT_TRUE(c->pPlayerObject);
    // The two ship pointers lie in different games; the object number is what names the same ship
    // on both.
    EXPECT_EQ(c->pPlayerObject->objectUID, s->pPlayerObject->objectUID);
    EXPECT_EQ(c->connectionID, rig.client->hostUID);
    EXPECT_EQ(c->name, L"Guest");
    EXPECT_EQ(s->nextExtraLife, 1000000);
    EXPECT_EQ(s->lives, 5);
    EXPECT_TRUE(rig.inLockStep(false));

    // A scripted run on the server; countKill runs on every peer.
    rig.serverGC()->getAwards().waveStats.playTime = 10.0;
    // The play time of 10 s set above keeps the kill from earning the early bird points. Food is
    // sent as a new total: 49 changes nothing more, 50 is turned into a missile and the food goes
    // back to 0.
    rig.serverStep([&] {
        PlayerInfoAddScoreRPC::send(s, 1234);
        PlayerInfoSetLivesRPC::send(s, 3);
        PlayerInfoSetFoodRPC::send(s, 49);
        PlayerInfoSetFoodRPC::send(s, 50);
        PlayerInfoGiveBonusRPC::send(s, 0, 3);
        s->countKill();
    });
    // The kill is counted on the client by hand, as counting one on the server does not raise the
    // client's combo.
    rig.onClient([&] { c->countKill(); });
    rig.step(2);
    auto same = [](const PlayerInfo* a, const PlayerInfo* b) {
        EXPECT_EQ(a->score, b->score);
        EXPECT_EQ(a->lives, b->lives);
        EXPECT_EQ(a->food, b->food);
        EXPECT_EQ(a->missiles, b->missiles);
        EXPECT_EQ(a->nextExtraLife, b->nextExtraLife);
        EXPECT_EQ(a->extraLifeInterval, b->extraLifeInterval);
        EXPECT_EQ(a->bGameOver, b->bGameOver);
        EXPECT_EQ(a->name, b->name);
        EXPECT_EQ(a->playerID, b->playerID);
    };
    same(s, c);
    // Three steps of the pecking order bonus at 500 each give the 1500 on top of the 1234 sent.
    EXPECT_EQ(s->score, 1234 + 1500);
    EXPECT_EQ(s->lives, 3);
    EXPECT_EQ(s->missiles, 1);
    EXPECT_EQ(s->food, 0);
    EXPECT_EQ(c->comboCount, 1);
    EXPECT_TRUE(rig.inLockStep(false));

    // A late joiner gets the record as it stands, with its ship.
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    PlayerInfo* l = rig.twinOnClient(s, late);
    ASSERT_NE(l, nullptr);
    // The late client saw none of the calls above, so equal values here must come from the copy of
    // the record it got on joining.
    same(s, l);
    ASSERT_TRUE(l->pPlayerObject);
    EXPECT_EQ(l->pPlayerObject->objectUID, s->pPlayerObject->objectUID);
    EXPECT_TRUE(rig.inLockStep(false));
}

// A copy of the record whose ship is not a ship (the ship's gun, a player's
// record) or whose slot is past 15 ends the client's game; its ship never
// becomes anything but the ship.
TEST(PlayerSession, ACopyNamingAnotherShipOrSlotEndsTheClientsGame) {
    enum Kind { THE_SHIP, THE_SHIPS_GUN, A_RECORD, SLOT_16 };
    struct Case {
        const char* name;
        Kind kind;
        const char* reason;  // none: the copy is taken
    };
    // The first row is the control: the same path with an unchanged ship must be accepted, or the
    // refusals below would prove nothing.
    const Case cases[] = {
        {"the ship", THE_SHIP, nullptr},
        {"the ship's gun as the ship", THE_SHIPS_GUN, "Pointer to an object of the wrong class."},
        {"a player's record as the ship", A_RECORD, "Pointer to an object of the wrong class."},
        {"player slot 16", SLOT_16, "player ID out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused copy ends the client's game, so each row needs a rig of its own.
        PlayerRig rig;
        PlayerInfo* s = rig.serverRecord();
        ASSERT_NE(s, nullptr);
        PlayerInfo* copy = rig.clientRecord();
        ASSERT_NE(copy, nullptr);
        PlayerObject* ship = s->pPlayerObject.get();
        ASSERT_NE(ship, nullptr);
        ASSERT_TRUE(ship->primaryWeapon);
        OqaBase* clientShip = copy->pPlayerObject.target;
        ASSERT_NE(clientShip, nullptr);

        const int32_t slot = s->playerID;
        Packet hostile(PACKET_NETWORK);
        // The record is altered just while the copy is written into the local packet, then ship
        // and slot are put back. Otherwise the server's regular traffic would carry the wrong
        // values as well.
        rig.onServer([&] {
            // setTarget takes an object of another class, here the gun, where the pointer is meant
            // for a ship.
            if (c.kind == THE_SHIPS_GUN) s->pPlayerObject.setTarget(ship->primaryWeapon.get());
            if (c.kind == A_RECORD) s->pPlayerObject.setTarget(s);
            if (c.kind == SLOT_16) s->playerID = 16;
            rig.server->sendCopyObject(s, &hostile);
            s->pPlayerObject.set(ship);
            s->playerID = slot;
        });
        // Delivery succeeds exactly for the row that has no reason to be refused.
        EXPECT_EQ(RolePair::deliver(hostile, rig.client), c.reason == nullptr);
        if (c.reason) {
            EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
            EXPECT_NE(rig.readLog().find(c.reason), std::string::npos) << rig.readLog();
        } else {
            EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
        }
        // The raw target is read, so an object of a wrong class would be seen as it is. After a
        // refusal the old ship or null is allowed; after a good copy it must be the ship.
        OqaBase* read = copy->pPlayerObject.target;
        EXPECT_TRUE(read == clientShip || (c.reason && !read)) << c.name;
    }
}

TEST(PlayerScore, PercentOfTheHandicaps) {
    struct Case {
        std::vector<int> handicaps;
        int32_t points, credited;
        bool bLabel;
    };
    // The percentages add up: 10 for ONELIFE, NOEXTRALIVES and HALVEMISSILES, 20 for NOPOWERUPS,
    // so all four turn 100 into 150. Fractions are cut toward zero: 7 * 110 / 100 is 7.7 and
    // credits 7, and -7 credits -7.
    const Case cases[] = {
        {{}, 7, 7, true},  // 700 before the percent is taken
        {{}, 100, 100, true},
        {{ONELIFE}, 7, 7, true},
        {{ONELIFE}, -7, -7, false},
        {{NOEXTRALIVES, HALVEMISSILES}, 1000, 1200, true},
        {{NOPOWERUPS}, 100, 120, true},
        {{ONELIFE, NOEXTRALIVES, HALVEMISSILES, NOPOWERUPS}, 100, 150, true},
    };
    for (const Case& c : cases) {
        PlayerRig rig;
        for (int h : c.handicaps) rig.setMission(h);
        // Set on the client alone, where the labels are counted. Lost points show no label even
        // with the unlock.
        rig.clientGC()->setUnlockable(POINTSINDICATOR, true);
        PlayerInfo* s = rig.serverRecord();
        rig.serverStep([&] { PlayerInfoAddScoreRPC::send(s, c.points); });
        EXPECT_EQ(s->score, c.credited) << c.points;
        // The wave's score takes the amount after the percentage, the same as the record's.
        EXPECT_EQ(rig.serverGC()->getAwards().waveStats.score.get(), c.credited);
        EXPECT_EQ(rig.clientRecord()->score, c.credited);
        EXPECT_EQ(rig.labels(), c.bLabel ? 1u : 0u) << c.points;
    }
}

TEST(PlayerScore, NoLabelWithoutShipOrUnlock) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    rig.serverStep([&] { PlayerInfoAddScoreRPC::send(s, 500); });
    EXPECT_EQ(rig.labels(), 0u);
    rig.clientGC()->setUnlockable(POINTSINDICATOR, true);
    // Cleared on the client's copy alone. The server still credits the points, and the client
    // still follows with the score; what falls away is the label, which now has the unlock but no
    // ship.
    rig.clientRecord()->pPlayerObject = nullptr;
    rig.serverStep([&] { PlayerInfoAddScoreRPC::send(s, 500); });
    EXPECT_EQ(rig.labels(), 0u);
    EXPECT_EQ(rig.clientRecord()->score, 1000);
}

TEST(PlayerScore, TwoThresholdsInOneCall) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    // The points pass 1,000,000 and 2,000,000, which gives two lives. Each brings 50,000 points of
    // its own, so the score ends at 2,100,000 and the next threshold is 3,000,000.
    rig.serverStep([&] { PlayerInfoAddScoreRPC::send(s, 2000000); });
    EXPECT_EQ(s->lives, 7);
    EXPECT_EQ(s->score, 2100000);
    EXPECT_EQ(s->nextExtraLife, 3000000);
    EXPECT_EQ(s->extraLifeInterval, 1000000);
    EXPECT_EQ(rig.clientRecord()->lives, 7);
    EXPECT_EQ(rig.soundStarts(rig.extraLife), 2);
    EXPECT_EQ(rig.popups(), 2u);
}

TEST(PlayerScore, NoExtraLivesHandicap) {
    PlayerRig rig;
    rig.setMission(NOEXTRALIVES);
    PlayerInfo* s = rig.serverRecord();
    // The handicap adds 10 percent, hence 5,500,000. The threshold stays at its first value
    // although the score is far past it.
    rig.serverStep([&] { PlayerInfoAddScoreRPC::send(s, 5000000); });
    EXPECT_EQ(s->score, 5500000);
    EXPECT_EQ(s->lives, 5);
    EXPECT_EQ(s->nextExtraLife, 1000000);
}

TEST(PlayerScore, GameOverFreezesScoreAndLives) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    rig.serverStep([&] {
        PlayerInfoAddScoreRPC::send(s, 10);
        // Setting the lives to 0 is what ends the game for this player; there is no separate call
        // for it.
        PlayerInfoSetLivesRPC::send(s, 0);
    });
    EXPECT_TRUE(s->bGameOver);
    EXPECT_TRUE(rig.clientRecord()->bGameOver);
    size_t before = rig.popups();
    // Ten points were credited before the end and must stay. The bonus sent here is worth 100,000
    // points in play, yet it leaves the score at 10.
    rig.serverStep([&] {
        PlayerInfoAddScoreRPC::send(s, 100);
        PlayerInfoSetLivesRPC::send(s, 4);
        PlayerInfoGiveBonusRPC::send(s, 3, 0);
    });
    EXPECT_EQ(s->score, 10);
    EXPECT_EQ(s->lives, 0);
    EXPECT_EQ(rig.clientRecord()->score, 10);
    // The bonus still shows.
    EXPECT_EQ(rig.popups(), before + 1);
}

TEST(PlayerScore, SaturatesNearTheLimit) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    rig.onServer([&] {
        // One point reaches the threshold of 2,146,000,000, and the life's 50,000 points give
        // 2,146,050,000. The following threshold, 2,147,000,000, is still below the largest 32-bit
        // value of 2,147,483,647; the one after it, 2,148,000,000, would not be.
        s->score = 2145999999;
        s->nextExtraLife = 2146000000;
        s->extraLifeInterval = 1000000;
        // One more life: the next threshold still fits.
        PlayerInfoAddScoreRPC::send(s, 1);
        EXPECT_EQ(s->lives, 6);
        EXPECT_EQ(s->nextExtraLife, 2147000000);
        EXPECT_EQ(s->score, 2146050000);
        // Past the last threshold that fits: no life, the loop ends.
        PlayerInfoAddScoreRPC::send(s, 1000000);
        EXPECT_EQ(s->lives, 6);
        EXPECT_EQ(s->score, 2147050000);
        PlayerInfoAddScoreRPC::send(s, INT32_MAX);
        EXPECT_EQ(s->score, INT32_MAX);
        EXPECT_EQ(s->lives, 6);
        // The lower end is held in the same way: the sum stops at the smallest value and does not
        // wrap round to a positive score.
        s->score = INT32_MIN + 5;
        PlayerInfoAddScoreRPC::send(s, INT32_MIN);
        EXPECT_EQ(s->score, INT32_MIN);
    });
    // With this handicap the factor is 120, so the product no longer fits 32 bits before it is
    // divided by 100.
    rig.setMission(NOPOWERUPS);
    rig.onServer([&] {
        s->score = 0;
        PlayerInfoAddScoreRPC::send(s, INT32_MAX);  // x 120 in 64 bits
        EXPECT_EQ(s->score, INT32_MAX);
    });
}

TEST(PlayerFood, MissileAtFiftyOrHundred) {
    for (bool halve : {false, true}) {
        PlayerRig rig;
        rig.setMission(HALVEMISSILES, halve);
        PlayerInfo* s = rig.serverRecord();
        // The handicap doubles the food needed for a missile.
        const int32_t threshold = halve ? 100 : 50;
        rig.serverStep([&] { PlayerInfoSetFoodRPC::send(s, threshold - 1); });
        EXPECT_EQ(s->food, threshold - 1);
        EXPECT_EQ(s->missiles, 0);
        // Food is set as a total and not added, so the threshold itself is sent. Reaching it gives
        // one missile and puts the food back to 0.
        rig.serverStep([&] { PlayerInfoSetFoodRPC::send(s, threshold); });
        EXPECT_EQ(s->missiles, 1);
        EXPECT_EQ(s->food, 0);
        EXPECT_EQ(rig.clientRecord()->missiles, 1);
        EXPECT_EQ(rig.clientRecord()->food, 0);
        EXPECT_EQ(rig.soundStarts(rig.extraMissile), 1);
    }
}

TEST(PlayerBonus, FourteenRows) {
    struct Case {
        int32_t kind, amount, points;
        const char* sound;
        uint32_t colour;  // renderer order
        const wchar_t* title;
        const wchar_t* value;
    };
    // Rows 4 and 13 take their title from a name table, so it is left null here and not compared.
    // The values with a form feed are split into two literals because the digit after \x0C would
    // otherwise be read as part of the escape.
    const Case cases[] = {
        {0, 3, 1500, "bonusBeep", 0x800080FFu, L"Pecking order", L"1,500"},
        {1, 0, 50000, "extraLife", 0x80FF0000u, L"Extra life!", L"50,000"},
        {2, 0, 0, "extraMissile", 0x80FF0000u, L"Extra missile!", L""},
        {3, 0, 100000, "bonusBeep", 0x80FFFFFFu, L"Max power!", L"100,000"},
        {4, 2, 3000, "bonusBeep", 0x80FF8000u, nullptr, L"3,000"},
        {5, 7, 1700, "bonusBeep", 0x80FF8000u, L"Firepower", L"1,700"},
        {6, 4, 400, "bonusBeep", 0x80FF00FFu, L"Multi-kill", L"400"},
        {7, 0, 0, "bonusBeep", 0x80808080u, L"Charity", L""},
        {8, 0, 0, "bonusBeep", 0x80FFFF00u, L"Super size me!", L""},
        {9, 10, 1500, "bonusBeep", 0x8000FF00u, L"Clean sweep", L"1,500"},
        {10, 0, 4000, "bonusBeep", 0x8000FFFFu, L"Early bird", L"4,000"},
        {11, 3, 0, "bonusBeep", 0xCC0000FFu, L"Career medals awarded",
         L"(\x0C"
         L"3)"},
        {12, 2, 0, "bonusBeep", 0xFFFFD000u, L"Key collected",
         L"(\x0C"
         L"2)"},
        {13, 1, 0, "bonusBeep", 0xCCFF8000u, nullptr, L""},
    };
    // One rig serves all rows, so score, sounds and popups are measured as differences. The points
    // of the whole table come to 162,100, well below the first extra life at 1,000,000, which
    // would add a popup and a sound of its own.
    PlayerRig rig;
    rig.serverGC()->setPlanet(3);
    rig.clientGC()->setPlanet(3);
    PlayerInfo* s = rig.serverRecord();
    for (const Case& c : cases) {
        // The table is made before the rig exists, so it names the sounds and the pointer is
        // looked up here.
        Sound* sound = std::string(c.sound) == "bonusBeep"   ? rig.bonusBeep
                       : std::string(c.sound) == "extraLife" ? rig.extraLife
                                                             : rig.extraMissile;
        int before = rig.soundStarts(sound);
        int32_t score = s->score;
        size_t popups = rig.popups();
        rig.serverStep([&] { PlayerInfoGiveBonusRPC::send(s, c.kind, c.amount); });
        EXPECT_EQ(s->score - score, c.points) << c.kind;
        EXPECT_EQ(rig.clientRecord()->score, s->score) << c.kind;
        // Tallies of bonuses start at slot 30. Each kind stands in the table once, so its count is
        // exactly 1.
        EXPECT_EQ(rig.serverGC()->getAwards().tallies[30 + c.kind], 1) << c.kind;
        EXPECT_EQ(rig.soundStarts(sound), before + 1) << c.kind;
        ASSERT_EQ(rig.popups(), popups + 1) << c.kind;
        BonusPopup* popup = rig.lastPopup();
        EXPECT_EQ(popup->color, c.colour) << c.kind;
        EXPECT_EQ(popup->value, c.value) << c.kind;
        // This rig does not set the HUD's side, and the popup takes over the -1.
        EXPECT_EQ(popup->side, -1);
        if (c.title) {
            EXPECT_EQ(popup->title, c.title) << c.kind;
        }
    }
}

TEST(PlayerBonus, NamedTitlesAndUnknownNames) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    // Kinds 4 and 13 use the amount as an index into a list of names. An index outside the list
    // still gives a popup, with an empty title.
    rig.serverStep([&] {
        PlayerInfoGiveBonusRPC::send(s, 4, 0);
        PlayerInfoGiveBonusRPC::send(s, 4, 99);
        PlayerInfoGiveBonusRPC::send(s, 13, 0);
        PlayerInfoGiveBonusRPC::send(s, 13, -1);
    });
    std::vector<std::wstring> titles;
    for (BasicLink* l = rig.clientGC()->getHud()->popupList.firstChild; l; l = l->next)
        titles.push_back(static_cast<BonusPopup*>(l)->title);
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], L"Ion Blaster");
    EXPECT_EQ(titles[1], L"");
    EXPECT_EQ(titles[2], L"Microgun");
    EXPECT_EQ(titles[3], L"");
}

TEST(PlayerBonus, UnknownKindFromServerDroppedFatalLocally) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    // A hostile host sends kinds 14 and -1.
    for (int32_t kind : {14, -1}) {
        Packet packet;
        // The call is written into a packet of its own and not sent in the usual way, since send
        // also runs it on the server, where an unknown kind is fatal.
        rig.onServer([&] {
            PlayerInfoGiveBonusRPC call(s, kind, 0);
            rig.server->queueRPC(&call, &packet);
        });
        // Delivery still succeeds: an unknown kind costs the client the one call, not the game.
        EXPECT_TRUE(RolePair::deliver(packet, rig.client));
    }
    EXPECT_EQ(rig.clientRecord()->score, 0);
    EXPECT_NE(rig.readLog().find("Unknown bonus 14 dropped"), std::string::npos);
    EXPECT_NE(rig.readLog().find("Unknown bonus -1 dropped"), std::string::npos);
    EXPECT_FATAL(rig.onServer([&] { PlayerInfoGiveBonusRPC::send(s, 14, 0); }), "Unknown bonus");
}

TEST(PlayerKills, MultiKill) {
    struct Case {
        int kills, missilesUsed;
        int32_t points, largest;
    };
    // Four kills pay 400 points. Three pay nothing but still count as the largest run, while a
    // single missile used in the wave rules out both the points and the record, however many kills
    // there are.
    const Case cases[] = {{4, 0, 400, 4}, {3, 0, 0, 3}, {5, 1, 0, 0}, {4, 2, 0, 0}};
    for (const Case& c : cases) {
        PlayerRig rig;
        GameController* gc = rig.serverGC();
        gc->getAwards().waveStats.playTime = 10.0;  // no early bird
        gc->getAwards().waveStats.missilesUsed.set(c.missilesUsed);
        PlayerInfo* s = rig.serverRecord();
        for (int i = 0; i < c.kills; ++i) {
            rig.onServer([&] { s->countKill(); });
            // 25 frames of 0.02 s put the kills half a second apart, which keeps the run going.
            rig.step(25);  // 0.5 s
        }
        // The run is still open, so nothing has been paid yet: its length is not known until a
        // second passes without a kill.
        EXPECT_EQ(s->score, 0);
        // With the 25 frames after the last kill that makes 65 frames, or 1.3 s.
        rig.step(40);  // over a second without a kill
        EXPECT_EQ(s->score, c.points) << c.kills;
        EXPECT_EQ(gc->getAwards().waveStats.largestMultikill.get(), c.largest) << c.kills;
        EXPECT_EQ(s->comboCount, 0);
    }
}

TEST(PlayerKills, EarlyBirdForTheFirstKillWithinFiveSeconds) {
    struct Case {
        int32_t killed;
        double flight;
        int32_t points;
    };
    // Five seconds is already too late, 4.9 is not. The last row is early enough, but an enemy was
    // killed before it.
    const Case cases[] = {{0, 0.0, 1000}, {0, 4.9, 1000}, {0, 5.0, 0}, {1, 1.0, 0}};
    for (const Case& c : cases) {
        PlayerRig rig;
        GameController* gc = rig.serverGC();
        gc->getAwards().waveStats.enemiesKilled.set(c.killed);
        gc->getAwards().waveStats.playTime = c.flight;
        PlayerInfo* s = rig.serverRecord();
        // The kill is counted on the server alone; the client gets its points from the bonus that
        // the server sends out.
        rig.serverStep([&] { s->countKill(); });
        EXPECT_EQ(s->score, c.points) << c.flight;
        EXPECT_EQ(rig.clientRecord()->score, c.points);
    }
}

TEST(PlayerSavegame, PartsReadBack) {
    PlayerRig rig;
    PlayerInfo* s = rig.serverRecord();
    // A reference into the global profile list, so the lives set below are the ones the record
    // reads and writes.
    ProfileData& profile = rig.global->profiles.profiles[rig.global->profiles.currentProfile];
    // Kind 0 holds the whole record, kind 1 the missiles alone.
    for (int kind : {0, 1}) {
        rig.onServer([&] {
            s->score = 1234;
            s->lives = 4;
            s->food = 7;
            s->nextExtraLife = 2000000;
            s->extraLifeInterval = 1000000;
            s->missiles = 3;
            profile.savedLives = 9;
            LocalPacket out;
            // The same method writes and reads, by the state of the packet. Writing kind 0 also
            // stores the record's lives in the profile, which turns its 9 into 4.
            s->serializeSavegame(kind, out);
            if (kind == 0) {
                EXPECT_EQ(profile.savedLives, 4);
            }
            // Read into the same record after play went on; the profile has 2 lives left.
            s->score = s->food = s->missiles = 0;
            // Three different life counts meet on reading: 4 in the save, 5 in the record and 2 in
            // the profile. The smaller of save and profile wins, so a save cannot bring back lives
            // that the profile has lost since.
            s->lives = 5;
            profile.savedLives = 2;
            LocalPacket in;
            // Just the bytes written so far are copied, from the start of the buffer to the
            // cursor. Rewinding then turns the new packet over to reading.
            in.doBytes(out.buffer, static_cast<int32_t>(out.cursor - out.buffer));
            in.rewindToRead();
            s->serializeSavegame(kind, in);
            EXPECT_FALSE(in.hasError());
            // Nothing may be left over, or reading and writing would disagree about the layout.
            EXPECT_EQ(in.remaining(), 0) << kind;
            EXPECT_EQ(s->missiles, 3) << kind;
            if (kind == 0) {
                EXPECT_EQ(s->score, 1234);
                EXPECT_EQ(s->lives, 2);  // lowered to the profile's
                EXPECT_EQ(s->food, 7);
                EXPECT_EQ(s->nextExtraLife, 2000000);
                EXPECT_EQ(s->extraLifeInterval, 1000000);
            } else {
                // The planet save keeps only the missiles.
                EXPECT_EQ(s->score, 0);
                EXPECT_EQ(s->lives, 5);
            }
        });
    }
}

namespace {

// The client's own record under the client role, with a wide player area,
// clear input and no network tick unless asked.
class ControlRig : public PlayerRig {
public:
    PlayerInfo* c;
    OqaInput* input;
    // A reference, so a setting changed in a test is the one the game reads in its next step.
    GameConfiguration& config;

    ControlRig() : c(clientRecord()), input(OQA->pInput), config(global->config) {
        // The tests below use mode 1 for the mouse and 2 for touch; 0 leaves both out.
        input->inputMode = 0;
        // Joining has already run some frames, so target and speed are put back to zero before a
        // test measures them.
        c->controls.ownerTarget = Vector{0, 0, 0};
        c->controls.steerVelocity = Vector{0, 0, 0};
    }
    // One owner step of dt seconds.
    void owner(double dt = FRAME, bool bNetTick = false) {
        onClient([&] {
            // The flag decides whether this step also records and sends the controls. It is set
            // each time, as the last step's value would otherwise stay.
            client->bNetTick = bNetTick;
            c->tickOwner(dt);
        });
    }
    void hold(int code, bool on = true) { input->keyState[code] = on ? 1 : 0; }
    // A running total since the client started, so tests compare it with an earlier reading.
    int paintRequests() const { return client->rpcCount[PlayerInfoRequestPaintColoursRPC::classRecord.index]; }
};

}  // namespace

TEST(PlayerControlsOwner, KeyboardGainAndBrakeBySensitivity) {
    // Half the steering rate times 0.02 s: setting 0 gives 2048 * 0.02 / 2 = 20.48.
    const float firstFrame[] = {20.48f, 40.96f, 61.44f, 81.92f, 102.4f};
    for (int sensitivity = 0; sensitivity < 5; ++sensitivity) {
        ControlRig rig;
        rig.config.steeringSensitivity = sensitivity;
        const int right = rig.config.keyBindings[GameConfiguration::KEY_RIGHT][0];
        rig.hold(right);
        rig.owner();
        EXPECT_NEAR(rig.c->controls.steerVelocity.x, firstFrame[sensitivity], 1e-3) << sensitivity;
        EXPECT_EQ(rig.c->controls.steerVelocity.y, 0.0f);
        // The target moves by the new speed times the frame: 20.48 * 0.02 = 0.4096 for the lowest
        // setting.
        EXPECT_NEAR(rig.c->controls.ownerTarget.x, firstFrame[sensitivity] * 0.02f, 1e-4);
        // Released: braked to 0 (a float's remainder goes in the next frame).
        rig.hold(right, false);
        rig.owner();
        EXPECT_NEAR(rig.c->controls.steerVelocity.x, 0.0f, 1e-4);
        EXPECT_GE(rig.c->controls.steerVelocity.x, 0.0f);
        rig.owner();
        EXPECT_EQ(rig.c->controls.steerVelocity.x, 0.0f);
    }
}

TEST(PlayerControlsOwner, SteeringCappedAndBrakedWithoutSignChange) {
    ControlRig rig;
    rig.config.steeringSensitivity = 2;
    const int up = rig.config.keyBindings[GameConfiguration::KEY_UP][0];
    rig.hold(up);
    // At 61.44 per frame the limit of 512 is reached in the ninth frame; the others show that it
    // holds.
    for (int i = 0; i < 100; ++i) rig.owner();
    EXPECT_EQ(rig.c->controls.steerVelocity.y, 512.0f);
    rig.hold(up, false);
    rig.owner();
    // One braking step: 512 - 61.44 = 450.56.
    EXPECT_NEAR(rig.c->controls.steerVelocity.y, 450.56f, 1e-3);
    for (int i = 0; i < 20; ++i) {
        rig.owner();
        ASSERT_GE(rig.c->controls.steerVelocity.y, 0.0f);
    }
    EXPECT_EQ(rig.c->controls.steerVelocity.y, 0.0f);
}

TEST(PlayerControlsOwner, AnalogueAxesMoveTheTarget) {
    ControlRig rig;
    rig.input->joystickCount = 1;
    // Without a dead zone the whole deflection counts, so the expected numbers follow straight
    // from the raw values.
    rig.input->joystickDeadZone = 0;
    rig.input->axisX[0] = 16384;   // half right
    rig.input->axisY[0] = -32768;  // full up
    // 16384 of 32768 is half, so x moves 0.5 * 512 * 0.1 = 25.6. The raw y axis points down:
    // -32768 moves the target up by 51.2.
    rig.owner(0.1);
    // maxSpeed 512 per unit of axis, world scale 1.
    EXPECT_NEAR(rig.c->controls.ownerTarget.x, 25.6f, 1e-2);
    EXPECT_NEAR(rig.c->controls.ownerTarget.y, 51.2f, 1e-2);
    // A stick moves the target directly and does not go through the speed that keys build up and
    // brake.
    EXPECT_EQ(rig.c->controls.steerVelocity.x, 0.0f);
}

TEST(PlayerControlsOwner, RecordOncePerNetworkTickThenFreshLatches) {
    ControlRig rig;
    const int fire = rig.config.keyBindings[GameConfiguration::KEY_FIRE][0];
    rig.hold(fire);
    rig.owner();
    // Let go before a network tick came. A short press must still reach the server, so the latch
    // has to outlive the key.
    rig.hold(fire, false);
    rig.owner();
    EXPECT_TRUE(rig.c->controls.bFireLatch);  // latched until the record goes
    size_t entries = rig.c->controls.controlHistory.size();
    const int sent = rig.client->rpcCount[PlayerInfoSendControlsRPC::classRecord.index];
    // The tick adds one history entry, sends one record and clears the latches, so the next record
    // starts from the keys held then.
    rig.owner(GameRig::FRAME, true);
    EXPECT_FALSE(rig.c->controls.bFireLatch);
    EXPECT_EQ(rig.c->controls.controlHistory.size(), entries + 1);
    EXPECT_EQ(rig.client->rpcCount[PlayerInfoSendControlsRPC::classRecord.index], sent + 1);
}

TEST(PlayerControlsServer, EdgesOfRecordsInOneFrame) {
    ControlRig rig;
    PlayerInfo* s = rig.serverRecord();
    rig.onServer([&] {
        // The counter is moved by hand because edges belong to the frame they were set in:
        // resetEdges leaves them alone until the counter has gone on.
        OQA->frameCount += 1;
        // Press and release within one network tick: no edge.
        s->local_setControls({}, {}, true, false, false, 0, 0);
        s->local_setControls({}, {}, false, false, false, 0, 0);
        EXPECT_FALSE(s->controls.bFire);
        EXPECT_FALSE(s->controls.bFirePressed);
        EXPECT_FALSE(s->controls.bFireReleased);

        // The first non-zero key of a frame stays.
        OQA->frameCount += 1;
        s->local_setControls({}, {5, 5, 0}, true, true, false, 0, 0);
        // Three records in one frame are merged: the missile pressed in the second keeps its edge,
        // and key 30 is not replaced by 31.
        s->local_setControls({}, {5.5f, 5, 0}, true, true, true, 30, 'a');
        s->local_setControls({}, {5.5f, 5, 0}, true, true, true, 31, 'b');
        EXPECT_EQ(s->controls.newKey, 30);
        EXPECT_EQ(s->controls.typedChar, 'a');
        EXPECT_TRUE(s->controls.bFirePressed);
        EXPECT_TRUE(s->controls.bSatelliteFirePressed);
        EXPECT_TRUE(s->controls.bMissilePressed);
        // Moving the target by half a unit still counts as steady; the jump from 5.5 to 50 further
        // down does not.
        EXPECT_TRUE(s->controls.bTargetSteady);
        // Edges stay for the rest of the frame ...
        s->controls.resetEdges();
        EXPECT_TRUE(s->controls.bFirePressed);
        // ... and go in a later one; the held states stay.
        OQA->frameCount += 1;
        s->controls.resetEdges();
        EXPECT_FALSE(s->controls.bFirePressed);
        EXPECT_FALSE(s->controls.bMissilePressed);
        EXPECT_EQ(s->controls.newKey, 0);
        EXPECT_EQ(s->controls.typedChar, 0);
        EXPECT_TRUE(s->controls.bFire);

        // A release, cleared at once by the reset request.
        OQA->frameCount += 1;
        s->local_setControls({}, {50, 5, 0}, false, true, true, 0, 0);
        EXPECT_TRUE(s->controls.bFireReleased);
        EXPECT_FALSE(s->controls.bTargetSteady);
        // The request clears the edges within the same frame, without waiting for the counter, and
        // is used up by it. The held satellite fire stays.
        s->controls.bResetControls = true;
        s->controls.resetEdges();
        EXPECT_FALSE(s->controls.bFireReleased);
        EXPECT_FALSE(s->controls.bResetControls);
        EXPECT_TRUE(s->controls.bSatelliteFire);
    });
}

TEST(PlayerControlsOwner, EstimateOverThePing) {
    ControlRig rig;
    auto* node = static_cast<Node*>(rig.client->nodes.firstChild);
    ASSERT_NE(node, nullptr);
    // The estimate is made for the moment one ping ago, here 0.1 s before the frame.
    node->ping = 0.1;
    rig.c->controls.controlHistory.clear();
    // The old estimate is put to zero so that the movement measured from it is known: 5 units in
    // 0.02 s are the 250 per second below.
    rig.c->controls.estimatedTarget = Vector{0, 0, 0};
    const double now = OQA->getFrameTime();
    rig.c->controls.controlHistory.push_back(std::make_unique<ControlHistoryEntry>(now - 2.0, Vector{-50, 0, 0}));
    rig.c->controls.controlHistory.push_back(std::make_unique<ControlHistoryEntry>(now - 0.2, Vector{0, 0, 0}));
    rig.c->controls.controlHistory.push_back(std::make_unique<ControlHistoryEntry>(now - 0.0, Vector{10, 0, 0}));
    rig.c->controls.ownerTarget = Vector{10, 0, 0};
    // No network tick in this step, so no entry is added and the count of 2 shows just what was
    // dropped.
    rig.owner(0.02);
    // t = now - 0.1: half way between the last two; the entry two seconds old is gone.
    EXPECT_EQ(rig.c->controls.controlHistory.size(), 2u);
    EXPECT_NEAR(rig.c->controls.estimatedTarget.x, 5.0f, 1e-3);
    EXPECT_NEAR(rig.c->controls.estimatedTargetDelta.x, 5.0f, 1e-3);
    // 250 units per second of 512.
    EXPECT_NEAR(rig.c->controls.estimatedVelocityX, 0.48828125f, 1e-3);
    EXPECT_NEAR(rig.c->controls.estimatedVelocityY, 0.0f, 1e-6);
}

// A mouse player's ship follows the pointer from the first frame, with no
// press needed; keys take over, and a press gives the pointer back.
TEST(PlayerControlsOwner, MouseSteersFromTheStartUntilKeysMove) {
    ControlRig rig;
    rig.input->inputMode = 1;
    // The pointer's place in the world is set directly, so no conversion from the screen enters
    // the numbers.
    rig.c->controls.ownerAim = Vector{-110, -160, 0};
    rig.owner();
    EXPECT_TRUE(rig.c->controls.bPointerSteering);
    // With the mouse the target jumps to the pointer in a single frame; there is no cap on the
    // step.
    EXPECT_EQ(rig.c->controls.ownerTarget.x, -110.0f);
    EXPECT_EQ(rig.c->controls.ownerTarget.y, -160.0f);

    const int right = rig.config.keyBindings[GameConfiguration::KEY_RIGHT][0];
    rig.hold(right);
    rig.owner();
    EXPECT_FALSE(rig.c->controls.bPointerSteering);
    rig.hold(right, false);
    // The pointer moves with no key held. The target must not follow, since letting go of the keys
    // does not hand steering back.
    rig.c->controls.ownerAim = Vector{50, 20, 0};
    rig.owner();
    EXPECT_NE(rig.c->controls.ownerTarget.x, 50.0f);

    TouchPoint* point = rig.input->addPointer();
    // A value of 1 marks a press made in this frame, and that is what gives steering back to the
    // pointer.
    point->down = 1;
    rig.owner();
    EXPECT_TRUE(rig.c->controls.bPointerSteering);
    EXPECT_EQ(rig.c->controls.ownerTarget.x, 50.0f);
    EXPECT_EQ(rig.c->controls.ownerTarget.y, 20.0f);
}

TEST(PlayerControlsOwner, SecondLocalPlayerHasNoPointerMouseKeysOrTyping) {
    // The first round runs the same input for the main player, to show that it does have an effect
    // when it is allowed.
    for (bool secondary : {false, true}) {
        ControlRig rig;
        rig.client->bSecondaryClient = secondary;
        rig.input->inputMode = 1;
        // Held mouse button, fresh key, typed letter and pressed pointer are set together, so a
        // single step shows whether any of them gets through.
        rig.input->buttonHeld[rig.config.mouseButtons[0]] = 1;
        rig.hold(0x1E);  // a key that went down in this frame
        rig.input->typedChar = 'q';
        TouchPoint* point = rig.input->addPointer();
        point->down = 1;
        rig.owner();
        EXPECT_EQ(rig.c->controls.bPointerSteering, !secondary);
        EXPECT_EQ(rig.c->controls.bFireLatch, !secondary);
        EXPECT_EQ(rig.c->controls.newKeyLatch, secondary ? 0 : 0x1E);
        EXPECT_EQ(rig.c->controls.typedCharLatch, secondary ? 0 : 'q');
    }
}

TEST(PlayerControlsOwner, SecondLocalPlayerPaintIsHueTurned) {
    ControlRig rig;
    rig.client->bSecondaryClient = true;
    SpaceshipCustomizationData& paint = rig.global->profiles.profiles[rig.global->profiles.currentProfile].paintJob;
    // A profile keeps red in the third byte, the renderer in the lowest. The red is therefore
    // first reordered to 0xFF0000FF and then turned to cyan, 0xFFFFFF00.
    paint.bodyColor = 0xFFFF0000u;  // red, as a profile keeps it
    paint.exhaustColor1 = 0xFF00FF00u;
    paint.specular = 4;  // the shine level: field 10 is the shine colour
    // Clearing the flag makes the client ask for its paint again at the next network tick, this
    // time with the colours set above.
    rig.c->bPaintReceived = false;
    rig.owner(GameRig::FRAME, true);
    rig.step(3);
    PlayerObject* ship = rig.serverRecord()->pPlayerObject.get();
    // Hull red to cyan, exhaust green to magenta (renderer's order); the
    // shine of level 4 as it is.
    EXPECT_EQ(ship->model.hullSprite.color, 0xFFFFFF00u);
    EXPECT_EQ(ship->model.specularSprite.color, 0xBFFFFFFFu);
    EXPECT_EQ(ship->model.exhaust.flameA.color, 0xFFFF00FFu);
    // The record's own colour is the first exhaust colour, after the hue turn.
    EXPECT_EQ(rig.serverRecord()->colour, 0xFFFF00FFu);
}

// A local game flies the look the profile gives (red and blue as the
// renderer takes them, the paint alpha and the shine as colours, a rare paint
// job when switched on); the second player on the machine with its hues
// turned half way round the wheel, the shine as it is.
TEST(PlayerControlsOwner, ShipFliesTheProfilesEffectiveLook) {
    struct Case {
        const char* name;
        // Changes the profile before the game is played with it; null leaves the default paint.
        GameRig::PrepareProfile prepare;
        bool bSecondPlayer;
        // Hull and first shine colour as the renderer takes them.
        uint32_t hull, shine;
    };
    const auto redBase = [](ProfileData& p) { p.paintJob.bodyColor = 0xffff0000u; };
    const Case cases[] = {
        {"default paint", nullptr, false, 0xff83888au, 0x60ffffffu},
        {"red base", redBase, false, 0xff0000ffu, 0x60ffffffu},
        {"gold digger unlocked",
         [](ProfileData& p) {
             p.unlockableObtained[UNLOCKABLESPACESHIP_GOLD] = true;
             p.unlockableOn[UNLOCKABLESPACESHIP_GOLD] = 1;
         },
         false, 0xff1882d5u, 0u},
        {"second local player, red base", redBase, true, 0xffffff00u, 0x60ffffffu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRig::Setup setup;
        setup.bShellController = false;
        // The rig must not join by itself, because the second player's flag has to be set on the
        // client before the paint is sent.
        setup.joinFrames = 0;
        setup.prepareProfile = c.prepare;
        GameRig rig(setup);
        rig.client->bSecondaryClient = c.bSecondPlayer;
        ASSERT_TRUE(rig.stepUntilJoined(rig.client));
        PlayerInfo* server = nullptr;
        PlayerInfo* client = nullptr;
        // The records do not exist until the join has gone through, so both are looked up again
        // each frame. The limit of 100 frames turns a paint job that does not arrive into a
        // failure, not an endless loop.
        for (int frame = 0; frame < 100 && !(client && client->bPaintReceived); ++frame) {
            rig.step();
            server = static_cast<MyRootObject*>(rig.server->root)->findPlayerInfoByConnection(rig.client->hostUID);
            client = server ? rig.twinOnClient(server) : nullptr;
        }
        ASSERT_TRUE(client && client->bPaintReceived);
        rig.step(2);

        // The look as the profile gives it, turned for the second player.
        SpaceshipCustomizationData look;
        SpaceshipCustomizationData::effectiveFromProfile(&look);
        // The order is the one used for the ship's values below: the two lists are compared field
        // by field, so a change to one must be made in the other.
        uint32_t want[12] = {look.bodyColor,     look.cockpitColor,
                             uint32_t(look.fuselagePaintjob), look.fuselageColor,
                             uint32_t(look.podsPaintjob),     look.podsColor,
                             uint32_t(look.wingPaintjob),     look.wingColor,
                             look.exhaustColor1, look.exhaustColor2,
                             look.specular,      look.paintOpacity};
        if (c.bSecondPlayer)
            for (int i : {0, 1, 3, 5, 7, 8, 9}) want[i] = PlayerControls::turnHue(want[i]);
        // These fixed numbers tie the list to known colours. Without them the test would compare
        // the game's conversion with itself.
        EXPECT_EQ(want[0], c.hull);
        EXPECT_EQ(want[10], c.shine);

        // Both peers must show the same look, so the ship is checked on the server and on the
        // client.
        for (PlayerInfo* record : {server, client}) {
            PlayerObject* ship = record->pPlayerObject.get();
            ASSERT_NE(ship, nullptr);
            const SpaceshipModel& m = ship->model;
            const uint32_t got[12] = {m.hullSprite.color,     m.cockpitSprite.color,
                                      uint32_t(m.fuselagePaintJob), m.fuselagePaintSprite.color,
                                      uint32_t(m.podsPaintJob),     m.podsPaintSprite.color,
                                      uint32_t(m.wingPaintJob),     m.wingPaintSprite.color,
                                      m.exhaust.flameA.color, m.exhaust.flameB.color,
                                      m.specularSprite.color, m.specularSprite2.color};
            for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
        }
    }
}

TEST(PlayerControlsOwner, PaintRequestsPerNetworkTickUntilReceived) {
    ControlRig rig;
    SpaceshipCustomizationData& paint = rig.global->profiles.profiles[rig.global->profiles.currentProfile].paintJob;
    // An exhaust colour of 0 makes the record's colour 0 too, so the colour cannot tell whether
    // the paint has arrived; the flag must.
    paint.exhaustColor1 = 0;
    rig.c->bPaintReceived = false;
    int before = rig.paintRequests();
    rig.owner(GameRig::FRAME, false);
    EXPECT_EQ(rig.paintRequests(), before);
    rig.owner(GameRig::FRAME, true);
    // Two ticks without a frame between them: the server has had no chance to answer, so the
    // client asks twice.
    rig.owner(GameRig::FRAME, true);
    EXPECT_EQ(rig.paintRequests(), before + 2);
    // Enough frames for the request to reach the server and the answer to come back.
    rig.step(4);
    // An exhaust colour of 0 leaves the colour 0, yet the requests stop.
    EXPECT_TRUE(rig.c->bPaintReceived);
    EXPECT_EQ(rig.c->colour, 0u);
    before = rig.paintRequests();
    rig.owner(GameRig::FRAME, true);
    EXPECT_EQ(rig.paintRequests(), before);
}

TEST(PlayerControlsOwner, TouchFiringMethods) {
    struct Case {
        int firingMethod;
        bool secondFinger, onFireButton;
        bool fire;
    };
    // The columns are the method, a second finger, a finger on the fire button and whether fire is
    // expected. Methods 1 and 2 give the same results here.
    const Case cases[] = {
        {0, false, false, true},  // the first finger steers and fires
        {1, false, false, false}, {2, false, false, false},
        {1, false, true, true},   {2, false, true, true},  // only the fire button fires
        {3, false, false, false}, {3, true, false, true},  // a second finger fires
    };
    for (const Case& c : cases) {
        ControlRig rig;
        rig.input->inputMode = 2;
        rig.config.touchFiringMethod = c.firingMethod;
        rig.config.touchControlMethod = 1;
        TouchPoint* first = rig.input->addPointer();
        first->screenPosition = Vector{0, 0, 0};
        // The finger is converted to HUD units first and the buttons are placed around it, so the
        // distances do not depend on the screen's scale.
        Vector w = rig.clientGC()->getHud()->screenToHud(first->screenPosition);
        // Buttons far from the finger, or the fire button under it.
        touchPauseButtonPos = w + Vector{-300, 200, 0};
        touchMissileButtonPos = w + Vector{300, -200, 0};
        // Ten units away is well within the button's reach; the other place is over 300 units off.
        // The button positions are not part of the rig, so each case sets all three.
        touchFireButtonPos = c.onFireButton ? w + Vector{10, 0, 0} : w + Vector{-300, -200, 0};
        if (c.secondFinger) {
            // Usage 3 marks the first finger as already steering, so the new one is judged as the
            // second.
            first->usage = 3;
            TouchPoint* second = rig.input->addPointer();
            second->screenPosition = Vector{100, 0, 0};
        }
        rig.owner();
        EXPECT_EQ(rig.c->controls.bFireLatch, c.fire) << c.firingMethod << c.secondFinger << c.onFireButton;
        // Touch firing drives the satellites too.
        EXPECT_EQ(rig.c->controls.bSatelliteFireLatch, c.fire);
    }
}

TEST(PlayerControlsOwner, TouchButtonsAndFollowCap) {
    ControlRig rig;
    rig.input->inputMode = 2;
    rig.config.touchControlMethod = 0;
    // This method has a fire button, and none of the fingers is on it, so fire must stay off while
    // the other buttons work.
    rig.config.touchFiringMethod = 1;
    TouchPoint* menu = rig.input->addPointer();
    TouchPoint* missile = rig.input->addPointer();
    TouchPoint* steer = rig.input->addPointer();
    menu->screenPosition = Vector{-300, 200, 0};
    missile->screenPosition = Vector{300, -200, 0};
    steer->screenPosition = Vector{0, 100, 0};
    ContextHud* hud = rig.clientGC()->getHud();
    touchPauseButtonPos = hud->screenToHud(menu->screenPosition);
    touchMissileButtonPos = hud->screenToHud(missile->screenPosition);
    touchFireButtonPos = hud->screenToHud(Vector{-300, -200, 0});
    // All three go down in the same frame and are sorted in one step, each by the button it is on;
    // the one on no button steers.
    menu->down = missile->down = steer->down = 1;
    rig.owner(0.02);
    EXPECT_EQ(menu->usage, 1);
    EXPECT_EQ(missile->usage, 2);
    EXPECT_EQ(steer->usage, 3);
    EXPECT_EQ(rig.c->controls.newKeyLatch, 1);  // Escape
    EXPECT_TRUE(rig.c->controls.bMissileLatch);
    EXPECT_FALSE(rig.c->controls.bFireLatch);
    EXPECT_TRUE(rig.c->controls.bPointerSteering);
    // Toward the finger, 50 units above it, by 1024 units per second.
    Vector w = hud->screenToHud(steer->screenPosition);
    // The ship is led to a point 50 units above the finger. The target starts at zero, so the goal
    // is also the direction, cut to 1024 * 0.02 = 20.48 units.
    Vector goal{w.x, w.y + 50, 0};
    float d = std::sqrt(goal.x * goal.x + goal.y * goal.y);
    // If the goal were nearer than one step, the target would land on it and the cap would go
    // untested.
    ASSERT_GT(d, 20.48f);
    EXPECT_NEAR(rig.c->controls.ownerTarget.x, goal.x / d * 20.48f, 1e-2);
    EXPECT_NEAR(rig.c->controls.ownerTarget.y, goal.y / d * 20.48f, 1e-2);
}

TEST(PlayerOwnership, ClientRequestsOnlyForItsOwnRecord) {
    struct Case {
        const char* name;
        std::function<void(PlayerInfo*)> send;
        std::function<bool(PlayerInfo*)> applied;
        const char* function;
    };
    // The eighth colour is the one that becomes the record's own colour, so it stands out from the
    // small numbers around it.
    const uint32_t colours[9] = {1, 2, 3, 4, 5, 6, 7, 0xFF00FF00u, 9};
    const Case cases[] = {
        {"sendControls",
         [](PlayerInfo* p) {
             PlayerInfoSendControlsRPC::send(p, {1, 2, 0}, {30, 40, 0}, true, false, false, 0, 0);
         },
         [](PlayerInfo* p) {
             return p->controls.target == Vector{30, 40, 0};
         },
         "local_setControls"},
        {"sendChatMessage", [](PlayerInfo* p) { p->sendChatMessage(L"hello"); },
         [](PlayerInfo* p) { return p->pPlayerObject && bubbleText(p->pPlayerObject->speechBubble) == L"hello"; },
         "local_sendChatMessage"},
        {"requestPaintColours", [&](PlayerInfo* p) { p->requestPaintColours(colours); },
         [](PlayerInfo* p) { return p->colour == 0xFF00FF00u; }, "local_requestPaintColours"},
        {"requestPaintJobs", [](PlayerInfo* p) { PlayerInfoRequestPaintJobsRPC::send(p, 4, 5, 6); },
         [](PlayerInfo* p) { return p->pPlayerObject && p->pPlayerObject->model.wingPaintJob == 6; },
         "local_requestPaintJobs"},
    };
    for (const Case& c : cases) {
        PlayerRig rig;
        PlayerInfo* other = nullptr;
        rig.serverStep([&] {
            // A second player whose connection number is not the client's. It is made in a server
            // step, so the client has a copy through which it can send.
            other = createInOrder(new PlayerInfo(), PlayerRig::root(rig.server)->playerInfoList.get(),
                                  [](PlayerInfo* p) { PlayerInfoConstructRPC::send(p, 0x1234u, 7, L"Other"); });
        });
        PlayerInfo* own = rig.serverRecord();
        // The owner's own traffic agrees with the requests.
        rig.clientRecord()->bPaintReceived = true;
        // The client's regular records go on during the test. With the same target as the request,
        // they cannot overwrite what is checked; marking the paint as received stops its own paint
        // requests.
        rig.clientRecord()->controls.ownerTarget = Vector{30, 40, 0};
        // The same request goes out for both records, so just the ownership decides which one
        // takes effect.
        rig.onClient([&] {
            c.send(rig.clientRecord());
            c.send(rig.twinOnClient(other));
        });
        rig.step(4);
        // Chat and paint jobs show on the clients' ships.
        PlayerInfo* ownView =
            c.function == std::string("local_setControls") || c.function == std::string("local_requestPaintColours")
                ? own
                : rig.clientRecord();
        // Looks at the other player on the same peer as the own one, so the two checks are alike.
        PlayerInfo* otherView = ownView == own ? other : rig.twinOnClient(other);
        EXPECT_TRUE(c.applied(ownView)) << c.name;
        EXPECT_FALSE(c.applied(otherView)) << c.name;
        // The log line shows that the request arrived and was refused. An unchanged record alone
        // could also mean that it has no ship to show chat or paint on.
        EXPECT_NE(rig.readLog().find(std::string(c.function) + " |   Ignored"), std::string::npos) << c.name;
    }
}

TEST(PlayerChat, LineCutAndCleaned) {
    PlayerRig rig;
    PlayerInfo* c = rig.clientRecord();
    // 41 characters, one over the limit, so the X must go.
    rig.onClient([&] { c->sendChatMessage(L"0123456789012345678901234567890123456789X"); });
    rig.step(4);
    const std::wstring forty = L"0123456789012345678901234567890123456789";
    EXPECT_EQ(bubbleText(c->pPlayerObject->speechBubble), forty);
    // The line break after the last digit is part of the search, so a longer message in the log
    // would not match.
    EXPECT_NE(rig.readLog().find("Chat message: 0123456789012345678901234567890123456789\n"), std::string::npos);
    EXPECT_EQ(rig.readLog().find("456789X"), std::string::npos);

    rig.onClient([&] {
        // Three control characters stand between the letters and must vanish without leaving a
        // gap. The literal is split after each one because a following letter such as b would be
        // read as a further hex digit.
        c->sendChatMessage(
            L"a\x01"
            L"b\x1f"
            L"c\x0a"
            L"d");
    });
    rig.step(4);
    EXPECT_EQ(bubbleText(c->pPlayerObject->speechBubble), L"abcd");
    EXPECT_NE(rig.readLog().find("Chat message: abcd\n"), std::string::npos);
}
