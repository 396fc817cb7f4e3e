#include "engine/net/NetHost.h"

#include "engine/core/Logger.h"

NetHost::NetHost(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_, bool bServer_,
                 double version_)
    : gameType(gameType_), bServer(bServer_), identity(identity_), version(version_), playerName(playerName_) {
    OQA_LOG(L"Creating %s host...", bServer ? L"SERVER" : L"CLIENT");
}

NetHost::~NetHost() = default;

void NetHost::onConnect(Node*) {}
void NetHost::onDisconnect(Node*) {}
void NetHost::processPacket(Packet*) {}
void NetHost::onConnectionFailed(const std::wstring&) {}
void NetHost::onBeforeAddNode(Packet*, const std::wstring&) {}

void NetHost::service() {}

void NetHost::sendToAll(Packet*) {}

void NetHost::sendToNode(Node*, Packet*) {}

void NetHost::sendConnect(const NetAddress&) {}

void NetHost::dropNode(Node* node) { onDisconnect(node); }

int NetHost::getNodeCount() const { return gameType == 4 ? 1 : 0; }
