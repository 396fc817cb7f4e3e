#pragma once
// One peer of a host: the remote machine behind a connection. So far it holds
// only what the roles read; the sequencing and the ping are not written yet.
#include <cstdint>
#include <string>

#include "platform/NetAddress.h"

class Node {
public:
    // The connection ID that no real connection has.
    static constexpr uint32_t UNASSIGNEDCONNECTIONID = 0xFEFDFCFBu;

    // The remote machine's host UID.
    uint32_t connectionID;
    // The name the peer announced.
    std::wstring playerName;
    NetAddress address;

    Node(uint32_t connectionID, const std::wstring& playerName, const NetAddress& address);
};
