#pragma once
// An enemy made of enemies: its children are its members, in the order they
// were added. It steers itself with its own navigator, lets its members
// steer themselves, and the server removes it once it is empty. Killing the
// members one after another while each is the first earns every player a
// bonus.
#include <cstdint>

#include "game/enemies/Enemy.h"

class EnemyGroup : public Enemy {
    OQA_DECLARE_CLASS();

public:
    bool bKillOrderBonus = true;
    bool bDieWhenEmpty = true;
    // Added to the navigator's facing, radians.
    float angleOffset = 0.0f;
    // Members killed while they were the first member.
    int32_t orderedKills = 0;
    // Cleared for good when a member dies while another is first.
    bool bKilledInOrder = true;

    // Counts neither in the statistics nor as a wave-end blocker.
    EnemyGroup();
    ~EnemyGroup() override = default;

    virtual bool isEmpty();
    // Server: the ordered-kill bookkeeping, while the member is still a child.
    virtual void onMemberDeath(Enemy* member);
    // Every peer: the member becomes the last child. A member that is
    // already in a child list, or that is this group or one of its
    // ancestors, is refused (see refuseMember).
    virtual void local_addMember(ReceivedPacket* from, Enemy* member);

    void tick(double time, double delta) override;
    void local_setIntangible(bool bFlag) override;

protected:
    // The reserve of the group kinds: a registered container outside the
    // tree (fatal assertions without a role that accepts objects); NULL
    // when the role refuses it.
    static OqaBase* createReserve();
    // Every peer: the member waits in the reserve, intangible, already of
    // this group. Refused like local_addMember; also without a reserve.
    void enterReserve(ReceivedPacket* from, OqaBase* reserve, Enemy* member);
    // Server: the reserve's first member becomes the last child, tangible.
    // Returns it; NULL when the reserve has none.
    Enemy* server_releaseFirst(OqaBase* reserve);
    // Every peer: a reserve with a member counts as one blocking enemy.
    static void countReserve(OqaBase* reserve);
    // The reserve's first member, NULL when none.
    static Enemy* firstReserved(OqaBase* reserve);
    // True (after the report) when the member cannot join the container
    // (already in a child list, the container or one of its ancestors):
    // from a peer the packet is marked malformed, from our own code fatal.
    bool refuseMember(ReceivedPacket* from, Enemy* member, OqaBase* container);
    // setIntangible on every live child of the container.
    static void setLiveChildrenIntangible(OqaBase* container, bool bFlag);
    // Server: the bonus and the removal once empty.
    void server_checkEmpty();
};
