#include "engine/net/Client.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "platform/WideText.h"

namespace {
// OqaInput's modifier state while Control and Alt are held.
constexpr int kControlAlt = 4;
// Pushes the next CONNECT out of reach once the server has accepted.
constexpr double kNeverAgain = 999999.0;
// A LAN client looks for its server at 255.255.255.255.
constexpr uint32_t kBroadcastIP = 0xFFFFFFFFu;
}  // namespace

Client::Client(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_, double version_,
               double netTickPeriod_)
    : NetRole(identity_, playerName_, gameType_, false, version_, netTickPeriod_) {
    maxNodes = 1;
}

Client::~Client() { OQA_LOG(L"CLIENT stop"); }

void Client::start(const NetAddress& address) {
    OQA_ASSERT(connection!=NULL);
    serverAddress = address;
    consoleLine(L"start", formatString(L"Connecting to %s", serverAddress.toString().c_str()));
}

void Client::tick(double time, double delta) {
    NetRole::tick(time, delta);
    if (time > nextConnectTime && getNodeCount() == 0) {
        sendConnect(serverAddress);
        nextConnectTime = time + CONNECTINTERVAL;
    }
    OqaInput* input = OQA->pInput;
    if (input && input->isKeyDown(DIK_X) && input->modifierState == kControlAlt) exitReason = EXIT_EMERGENCY;
}

void Client::onConnect(Node* node, ReceivedPacket* from) {
    NetRole::onConnect(node, from);
    if (serverAddress.getIP() == kBroadcastIP) serverAddress = node->address;
    nextConnectTime += kNeverAgain;
}

void Client::onDisconnect(Node*) {
    // An end the game already reached (a game over) is the one told.
    if (exitReason == EXIT_NONE) exitReason = EXIT_DISCONNECTED;
}

void Client::processPacket(Packet* packet) {
    RoleScope scope(this);
    const bool bProcessed = executePacket(packet, true);
    if (bFirstPacket && bProcessed) {
        // Once the whole initial state is there.
        postReplicateAll();
        bFirstPacket = false;
    }
}

void Client::onConnectionFailed(const std::wstring& reason) {
    NetRole::onConnectionFailed(reason);
    lastRefusalTime = OqaNetwork::now();
}

bool Client::isServerSource(const NetAddress& source, int32_t type) {
    if (serverAddress.getIP() != kBroadcastIP) return source == serverAddress;
    // A broadcast search hears every source on the searched port; the first
    // ACCEPT that answers our CONNECT names the server, and from then on
    // only that address counts: the others are strangers.
    if (source.getPort() != serverAddress.getPort()) return false;
    if (type != ACCEPT) return true;
    consoleLine(L"isServerSource", formatString(L"Server found at %s", source.toString().c_str()));
    serverAddress = source;
    return true;
}
