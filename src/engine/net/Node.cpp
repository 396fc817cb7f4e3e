#include "engine/net/Node.h"

Node::Node(uint32_t connectionID_, const std::wstring& playerName_, const NetAddress& address_)
    : connectionID(connectionID_), playerName(playerName_), address(address_) {}
