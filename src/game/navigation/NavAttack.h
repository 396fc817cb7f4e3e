#pragma once
// An attack order: holds where the previous command left off and, on the
// server, tells the owner to attack there.
#include <cstdint>

#include "game/navigation/NavCommand.h"

class NavAttack : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    int32_t attackType = 0;

    // After the command's fields: attackType.
    void netSerializeState(Packet& packet) override;
    // Target := the start position and angle; the server sends the attack.
    void local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition, float startAngle) override;
    virtual void local_construct(int32_t attackType);
};
