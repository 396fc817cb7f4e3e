/*
 * Carries a game session from its start to its end as a state machine. startSession picks the
 * first state by game type, onStateChange does the work of entering a state, stepState its work in
 * each frame, and onCountdownExpired what follows when its wait runs out. A LAN game searches as a
 * guest and hosts if nobody answers; an internet game registers with the master server and waits
 * for a match. The screen owns connection, while a network server or a guest client only borrows
 * it, so the roles must be deleted first, which is the order reset() keeps.
 */
#include "game/screens/ContextNetManager.h"

#include "app/Global.h"
#include "app/PercentageBar.h"
#include "app/ProfileData.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/Client.h"
#include "engine/net/DatagramLogLimiter.h"
#include "engine/net/GameType.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/ReceivedPacket.h"
#include "engine/net/Server.h"
#include "game/framework/GameHook.h"
#include "game/screens/MasterServerReply.h"
#include "game/screens/MasterServerRequest.h"
#include "game/screens/ProbePacer.h"
#include "game/screens/SessionRoleMakers.h"
#include "menu/ContextHallOfFame.h"
#include "menu/ContextManager.h"
#include "menu/CrashFileNames.h"
#include "menu/MenuButton.h"
#include "menu/MessageConsole.h"
#include "menu/RingTransition.h"
#include "menu/WorldMap.h"
#include "platform/ProgramRandom.h"
#include "platform/Utf8Field.h"
#include "platform/WideText.h"

NetAddress ContextNetManager::lanSearchAddress(0xFFFFFFFFu, ContextNetManager::LANPORT);

namespace {

// The language text of the ID; empty without a language.
std::wstring netManagerText(int id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

// The map of a matched peer: below the console, a quarter of its size, the
// matchmaking pin.
constexpr float kWorldMapY = -140.0f;
constexpr float kWorldMapScale = 0.25f;
constexpr int32_t kPushpinFrame = 1;
// The cancel button sits at the bottom left, this wide.
constexpr int kCancelWidth = 160;

// A search refused by a full game outlasts the time its seats held without
// play take to give way, one passed to a new port included, and its next CONNECT.
static_assert(ContextNetManager::LANREFUSEDWAITS * ContextNetManager::LOCALCOUNTDOWN >
                  NetHost::SEATGIVEWAY + NetHost::SEATHANDOVERGRACE + Client::CONNECTINTERVAL,
              "a refused LAN search gives up before a held seat gives way");

// The product identity, the player's name and the version number the roles
// are made with.
std::wstring netManagerIdentity() {
    return GLOBAL ? utf8CStringToWide(GLOBAL->config.productId, sizeof GLOBAL->config.productId) : L"QV5demo";
}
double netManagerVersion() {
    return parseDouble(GLOBAL ? utf8CStringToWide(GLOBAL->config.version, sizeof GLOBAL->config.version) : L"5.05");
}
std::wstring netManagerPlayerName() {
    const ProfileData* profile = Global::currentProfile();
    return profile ? profile->getName() : std::wstring();
}
NetAddress netManagerMasterServer() { return GLOBAL ? GLOBAL->config.getMasterServerAddress() : NetAddress(); }

// Roles are current only while they tick, draw or read; a role made here
// must not stay current.
class NetManagerRoleGuard {
public:
    // Guards may nest: startSession holds one while makeServer takes another, and each puts back
    // what it found.
    NetManagerRoleGuard() : saved(OQA->pNetwork ? THEROLE : nullptr) {}
    ~NetManagerRoleGuard() {
        if (OQA->pNetwork) THEROLE = saved;
    }
    NetManagerRoleGuard(const NetManagerRoleGuard&) = delete;
    NetManagerRoleGuard& operator=(const NetManagerRoleGuard&) = delete;

private:
    NetRole* saved;
};

}  // namespace

// --- Building ------------------------------------------------------------------------

ContextNetManager::ContextNetManager(int32_t gameType_, bool bFriendsGame_, bool bDoNotMatch_)
    : gameType(gameType_),
      bFriendsGame(bFriendsGame_),
      bDoNotMatch(bDoNotMatch_),
      heartbeatInterval(MasterServerReply::INITIALINTERVAL),
      logLimiter(std::make_unique<DatagramLogLimiter>()),
      probePacer(std::make_unique<ProbePacer>()) {
    OQA_LOG(L"Starting net manager for gametype %d, bFriendsGame=%d, bDoNotMatch=%d", static_cast<int>(gameType),
            static_cast<int>(bFriendsGame), static_cast<int>(bDoNotMatch));
    bDeleteOnClose = true;
    bCloseOnEscape = false;

    const float w = getHalfWidth();
    const float h = getHalfHeight();
    console = new MessageConsole();
    console->position[0] = 0.0f;
    console->position[1] = h;
    appendChild(console);

    Texture* bar = OQA->pResourceManager ? dynamic_cast<Texture*>(OQA->pResourceManager->find(L"percentageBar", false))
                                         : nullptr;
    progressBar = new PercentageBar(bar, 0, 1, false);
    const Vector barAt(0.0f, -h, 0.0f);
    progressBar->setTransform(nullptr, &barAt, nullptr, nullptr, nullptr);
    progressBar->bHidden = true;
    appendChild(progressBar);

    cancelButton = new MenuButton(netManagerText(TEXT_CANCEL), L"", 80.0f - w, -h, 0.0f);
    cancelButton->setWidth(kCancelWidth);
    tryAgainButton = new MenuButton(netManagerText(TEXT_TRYAGAIN), L"", 0.0f, -h, 0.0f);
    startAnywayButton = new MenuButton(netManagerText(TEXT_STARTANYWAY), L"", 0.0f, -h, 0.0f);
    addItem(cancelButton, true);
    addItem(tryAgainButton, false);
    addItem(startAnywayButton, false);
    showButton(tryAgainButton, false);
    showButton(startAnywayButton, false);

    if (GLOBAL) GLOBAL->highlightedHighScore = -1;
    // Comes last because the session writes to the console at once and its states show and hide
    // the buttons built above.
    startSession();
}

// Goes through reset() so that an internet game still unregisters and the roles are gone before
// the connection they borrow.
ContextNetManager::~ContextNetManager() { reset(); }

float ContextNetManager::getHalfWidth() {
    // An 800 wide screen gives 400 - 15 = 385; the height below works the same way, 480 giving 240
    // - 40 = 200.
    const int width = OQA->pGraphics ? OQA->pGraphics->logicalWidth : 800;
    return static_cast<float>(width / 2 - 15);
}

float ContextNetManager::getHalfHeight() {
    const int height = OQA->pGraphics ? OQA->pGraphics->logicalHeight : 480;
    return static_cast<float>(height / 2 - 40);
}

double ContextNetManager::now() { return OqaNetwork::now(); }

void ContextNetManager::showButton(MenuButton* button, bool bShown) {
    button->bHidden = !bShown;
    button->bItemDisabled = !bShown;
}

void ContextNetManager::addConsoleLine(const std::wstring& text) {
    if (console) console->addMessage(text);
}

// --- Session -------------------------------------------------------------------------

void ContextNetManager::startSession() {
    // Try again comes here as well, and a LAN host can click it while its server is still waiting,
    // so the previous session has to be torn down first.
    reset();
    console->lines.clear();
    switch (gameType) {
        case GAME_LOCAL:
        case GAME_LOCAL_TWO_PLAYERS: {
            // Everything over the emulated localhost: no socket at all.
            NetManagerRoleGuard guard;
            server = makeServer(gameType == GAME_LOCAL ? 1 : 2);
            server->connection = new NetConnection(NetAddress(L"localhost", 0), true);
            server->bOwnsConnection = true;
            server->start();
            // The server's connection was made with port 0, so the port the clients must use is
            // read back from it rather than known beforehand.
            const NetAddress serverAt(L"localhost", server->connection->address.getPort());
            client = makeClient();
            client->connection = new NetConnection(NetAddress(L"localhost", 0), true);
            client->bOwnsConnection = true;
            client->start(serverAt);
            if (gameType == GAME_LOCAL_TWO_PLAYERS) {
                secondClient = makeClient();
                secondClient->bSecondaryClient = true;
                secondClient->connection = new NetConnection(NetAddress(L"localhost", 0), true);
                secondClient->bOwnsConnection = true;
                secondClient->start(serverAt);
            }
            // Skips STATE_CREATELOCAL, whose entry would make another client over the one just
            // started.
            enterState(STATE_WAITLOCALCONNECT);
            return;
        }
        case GAME_LAN:
            if (!openConnection(0)) return;
            // reset() has cleared bHosting, so STATE_CREATELOCAL makes a guest client that calls
            // this address over the connection just opened.
            peerAddress = lanSearchAddress;
            enterState(STATE_CREATELOCAL);
            return;
        case GAME_INTERNET: {
            const int32_t port = GLOBAL ? GLOBAL->config.forcedServerPort : 0;
            // A configured port outside 0 to 65535 counts as 0, which leaves the choice to the
            // system: 70000 becomes 0 rather than being cut to 16 bits, which would give 4464.
            if (!openConnection(static_cast<uint16_t>(port < 0 || port > 65535 ? 0 : port))) return;
            enterState(STATE_REGISTERING);
            return;
        }
        case GAME_PLAYBACK: {
            NetManagerRoleGuard guard;
            client = makeClient();
            client->connection = new NetConnection(NetAddress(0u, 0));
            client->bOwnsConnection = true;
            // The client is fed from the recorded traffic, so there is no server and no connect to
            // wait for, and the state is STATE_PLAY from the start.
            client->startPlayback(getCrashNetTrafficPath());
            enterState(STATE_PLAY);
            return;
        }
        default:
            OQA_LOG(L"WARNING: no game of type %d.", static_cast<int>(gameType));
            enterState(STATE_STOP, true);
            return;
    }
}

// On failure STATE_STOP has already been entered, so a caller that gets false must return without
// choosing a state of its own.
bool ContextNetManager::openConnection(uint16_t port) {
    connection = new NetConnection(NetAddress(0u, port));
    if (connection->isOpen()) return true;
    // A port taken by another program is the player's to free, not fatal.
    addConsoleLine(formatString(L"Could not open UDP port %d: %s", static_cast<int>(port),
                                connection->getOpenError().c_str()));
    // Deleted and cleared before the stop, because STATE_STOP calls reset(), which for an internet
    // game would otherwise try to send its unregister message through this unopened connection.
    delete connection;
    connection = nullptr;
    // After a try again the screen may already be in STATE_STOP, so the entry is forced.
    enterState(STATE_STOP, true);
    return false;
}

Server* ContextNetManager::makeServer(int32_t maxPlayers) {
    NetManagerRoleGuard guard;
    return OQA_GAME_HOOK(SessionRoleMakers::makeServer)(netManagerIdentity(), netManagerPlayerName(), gameType,
                                                        maxPlayers, this, netManagerVersion());
}

Client* ContextNetManager::makeClient() {
    NetManagerRoleGuard guard;
    return OQA_GAME_HOOK(SessionRoleMakers::makeClient)(netManagerIdentity(), netManagerPlayerName(), gameType, this,
                                                        netManagerVersion());
}

void ContextNetManager::reset() {
    OQA_LOG(L"Resetting...");
    // 1. The map of the last match.
    if (worldMap) {
        // Taken out of the child list before it is deleted, or the list would keep a pointer to a
        // dead map.
        unlinkChild(worldMap);
        delete worldMap;
        worldMap = nullptr;
    }
    // 2. The roles, none of them left current.
    {
        NetManagerRoleGuard guard;
        // The roles go before the connection further down, which a network server or a guest
        // client still points to.
        delete client;
        client = nullptr;
        delete secondClient;
        secondClient = nullptr;
        delete server;
        server = nullptr;
    }
    // The guard above puts back the role it found, and that may be one of those just deleted, so
    // the current role is cleared once more after it.
    if (OQA->pNetwork) THEROLE = nullptr;
    bHosting = false;
    // Negative means that no wait for the last state is running; see isDeliveringLastState().
    lastStateDeadline = -1.0;
    // 3. Unregister, then the connection goes.
    if (gameType == GAME_INTERNET && connection) sendReset();
    delete connection;
    connection = nullptr;
    // 4. A new ticket, which replies echo: from the kernel, not from the
    //    program's generator, whose next draws its peers might work out.
    ticket = makeStartupSeed();
    OQA_LOG(L"Reset OK.");
}

// Hosts without waiting for a guest, either because the player wants no match or because none came
// and start anyway was clicked. The server takes over the connection that was registered with the
// master server, and the local client is made right after.
void ContextNetManager::hostNow() {
    bHosting = true;
    NetManagerRoleGuard guard;
    server = makeServer(GLOBAL ? GLOBAL->config.maxPlayers : 4);
    server->connection = connection;
    server->bOwnsConnection = false;
    server->start();
    enterState(STATE_CREATELOCAL);
}

// Only moves the time: the heartbeat itself leaves from stepState, which looks at
// nextHeartbeatTime while waiting for a match and, on a host with a free seat, during play.
void ContextNetManager::hurryHeartbeat() { nextHeartbeatTime = now() + HURRYDELAY; }

// --- Datagrams -----------------------------------------------------------------------

void ContextNetManager::sendProbe(const NetAddress& address, bool bLog) {
    if (!connection) return;
    // The pacer is asked before anything is built, so a held back probe costs no packet.
    if (!probePacer->take(address, now())) {
        if (bLog) OQA_LOG(L"Held back a probe to %s: one a second per address.", address.toString().c_str());
        return;
    }
    Packet packet(PACKET_NETWORK, -1);
    MasterServerRequest::writeProbe(packet);
    // The probe must leave through the socket the game uses: a router that lets in only answers
    // will then accept the peer's datagrams on that same port.
    connection->sendRaw(&packet, address);
    if (bLog) OQA_LOG(L"Sent probe to %s.", address.toString().c_str());
}

// Three uses: registering asks for a reply, waiting for a match merely keeps the entry alive, and
// a running game reports its player count. The cookie is given only when a challenge is being
// answered.
void ContextNetManager::sendHeartbeat(bool bReplyRequested, bool bServerRunning, const uint32_t* cookie) {
    if (bServerRunning) {
        // A running game's heartbeat does not ask for a reply and needs the server, whose node
        // count it reports.
        OQA_ASSERT(!bReplyRequested);
        OQA_ASSERT(server!=NULL);
    }
    if (!connection) return;
    MasterServerRequest heartbeat;
    heartbeat.ticket = ticket;
    heartbeat.bServerRunning = bServerRunning;
    heartbeat.bReplyRequested = bReplyRequested;
    heartbeat.bDoNotMatch = bDoNotMatch;
    heartbeat.language = OQA->defaultLanguage;
    heartbeat.bFriendsGame = bFriendsGame;
    heartbeat.playerCount = bServerRunning ? server->getNodeCount() : 0;
    if (GLOBAL) {
        const GameConfiguration& config = GLOBAL->config;
        heartbeat.productName = utf8CStringToWide(config.productId, sizeof config.productId);
        heartbeat.version = parseDouble(utf8CStringToWide(config.version, sizeof config.version));
        for (int i = 0; i < 3; ++i) heartbeat.location[i] = config.location[i];
        heartbeat.searchRange = config.searchRange;
        heartbeat.maxPlayers = config.maxPlayers;
        heartbeat.keyword = utf8CStringToWide(config.networkKeyword, sizeof config.networkKeyword);
    }
    heartbeat.bHasCookie = cookie != nullptr;
    if (cookie) heartbeat.cookie = *cookie;
    // Both flags are kept so that answerChallenge can repeat this heartbeat with the cookie added.
    bLastBeatReplyRequested = bReplyRequested;
    bLastBeatServerRunning = bServerRunning;
    // A heartbeat without a cookie may be answered with one challenge; the answer carries a cookie
    // and so clears this flag. A second challenge in a row is ignored, and the two sides cannot
    // keep each other sending.
    bChallengeAnswerable = !cookie;
    Packet packet(PACKET_NETWORK, -1);
    heartbeat.writeHeartbeat(packet);
    connection->sendRaw(&packet, netManagerMasterServer());
    nextHeartbeatTime = now() + heartbeatInterval;
    // Only a heartbeat that wants a reply starts the wait. One sent while waiting for a match must
    // leave that state's own countdown running.
    if (bReplyRequested) setCountdown(REPLYCOUNTDOWN);
}

void ContextNetManager::answerChallenge(uint32_t cookie, bool bLog) {
    if (!bChallengeAnswerable) return;
    // The running game's heartbeat only while its server is there.
    if (bLastBeatServerRunning && !server) return;
    if (bLog) OQA_LOG(L"Answering the master server's challenge.");
    sendHeartbeat(bLastBeatReplyRequested, bLastBeatServerRunning, &cookie);
}

// One datagram and no wait for an answer, so reset() can delete the connection right afterwards.
void ContextNetManager::sendReset() {
    if (!connection) return;
    Packet packet(PACKET_NETWORK, -1);
    MasterServerRequest::writeReset(packet);
    connection->sendRaw(&packet, netManagerMasterServer());
}

// Handles at most one datagram per call, and so per frame. It is called only in the two states
// where no role has the connection yet; during play the master server's packets come in through
// onInGameMasterServerPacket.
void ContextNetManager::readMasterServerDatagram() {
    if (!connection) return;
    Packet* datagram = connection->receive();
    if (!datagram) return;
    // Anyone else's datagram is dropped unread: the address and the port must both match.
    if (datagram->address != netManagerMasterServer()) {
        connection->releasePacket(datagram);
        return;
    }
    // Every line below is about this one datagram: they are paid from its budget.
    ReceivedPacket from(nullptr, datagram->address, nullptr, 0, logLimiter.get(), now());
    MasterServerReply reply;
    const bool bRead = reply.read(*datagram, ticket);
    // The packet goes back to the connection on every path; from here on only the values in reply
    // are used.
    connection->releasePacket(datagram);
    if (!bRead) {
        if (from.logsPayloadLine()) OQA_LOG(L"WARNING: dropped a master server datagram: %s.", reply.problem.c_str());
        return;
    }
    const bool bRegistering = state == STATE_REGISTERING;
    // A challenge fits both states. While registering, anything except a match is accepted; while
    // waiting, nothing except a match. An error that arrives after the registration is therefore
    // dropped here and does not stop the wait.
    const bool bExpected = reply.kind == MasterServerRequest::KIND_CHALLENGE ||
                           (bRegistering ? reply.kind != MasterServerRequest::KIND_MATCH
                                         : reply.kind == MasterServerRequest::KIND_MATCH);
    if (!bExpected) {
        if (from.logsPayloadLine())
            OQA_LOG(L"WARNING: dropped a master server reply of kind %d in state %d.", static_cast<int>(reply.kind),
                    static_cast<int>(state));
        return;
    }

    switch (reply.kind) {
        case MasterServerRequest::KIND_CHALLENGE:
            answerChallenge(reply.cookie, from.logsPayloadLine());
            return;
        case MasterServerRequest::KIND_REGISTERED:
            addConsoleLine(netManagerText(TEXT_NETMANAGERREGISTRATIONOK));
            // The master server sets the pace of all later heartbeats, replacing the initial
            // interval.
            heartbeatInterval = reply.interval;
            nextHeartbeatTime = now() + heartbeatInterval;
            if (bDoNotMatch)
                hostNow();
            else
                enterState(STATE_WAITINGFORMATCH);
            return;
        case MasterServerRequest::KIND_ERROR:
            // The server's text is an argument, never a format.
            addConsoleLine(formatString(netManagerText(TEXT_NETMANAGERRECEIVEDERROR).c_str(), reply.errorText.c_str()));
            enterState(STATE_STOP);
            return;
        case MasterServerRequest::KIND_MATCH: {
            // The master server decides which of the two machines hosts; the guest side will
            // connect to peerAddress.
            bHosting = reply.bHosting;
            peerAddress = reply.peerAddress;
            addConsoleLine(
                formatString(netManagerText(TEXT_NETMANAGERMATCHEDWITH).c_str(), peerAddress.toString().c_str()));
            if (!worldMap) {
                worldMap = new WorldMap(kPushpinFrame, 0.0f, kWorldMapY, 0.0f, kWorldMapScale);
                appendChild(worldMap);
            }
            worldMap->setLocation(reply.peerLocation[0], reply.peerLocation[1], reply.peerLocation[2]);
            // Sent before the roles are made and whichever side hosts, so that both peers have
            // sent something to each other before the first connection request.
            sendProbe(peerAddress, from.logsPayloadLine());
            if (bHosting) {
                addConsoleLine(netManagerText(TEXT_NETMANAGERLOCALHOST));
                OQA_ASSERT(server==NULL);
                NetManagerRoleGuard guard;
                server = makeServer(GLOBAL ? GLOBAL->config.maxPlayers : 4);
                server->connection = connection;
                // The server borrows the connection, so the peer reaches it at the address the
                // master server has handed out.
                server->bOwnsConnection = false;
                server->start();
                enterState(STATE_WAITINGFORREMOTE);
            } else {
                addConsoleLine(netManagerText(TEXT_NETMANAGERREMOTEHOST));
                // The guest holds back for GUESTCOUNTDOWN before it makes its client, which gives
                // the host time to start its server.
                enterState(STATE_MATCHEDASGUEST);
            }
            return;
        }
        default:
            return;
    }
}

// The counterpart of readMasterServerDatagram for a running game: it answers challenges and probes
// newly matched guests, but never changes the state. The packet is not released here and stays the
// caller's.
void ContextNetManager::onInGameMasterServerPacket(Packet* packet) {
    // Every line below is about this one datagram: they are paid from its budget.
    ReceivedPacket from(packet, packet->address, nullptr, 0, logLimiter.get(), now());
    if (from.logsPayloadLine()) OQA_LOG(L"Got in-game packet (t=%.3lf).", now());
    MasterServerReply reply;
    if (!reply.read(*packet, ticket)) {
        if (from.logsPayloadLine()) OQA_LOG(L"WARNING: dropped an in-game master server datagram: %s.", reply.problem.c_str());
        return;
    }
    if (reply.kind == MasterServerRequest::KIND_CHALLENGE) return answerChallenge(reply.cookie, from.logsPayloadLine());
    if (reply.kind != MasterServerRequest::KIND_MATCH) return;
    // A machine in a running game can only be matched as the host, so a reply that makes it the
    // guest does not belong to this phase and is ignored.
    if (!reply.bHosting) {
        if (from.logsPayloadLine()) OQA_LOG(L"Duplicate packet?");
        return;
    }
    sendProbe(reply.peerAddress, from.logsPayloadLine());
    nextHeartbeatTime = now() + INGAMEMATCHDELAY;
}

// --- States --------------------------------------------------------------------------

void ContextNetManager::enterState(int32_t newState, bool bForce) { StateBase::gotoState(newState, bForce); }

// The total is kept beside the rest so that the bar can show a fraction: 2.5 s left of 10 s gives
// 0.25.
void ContextNetManager::setCountdown(double seconds) {
    countdownLeft = seconds;
    countdownTotal = seconds;
}

void ContextNetManager::onStateChange() {
    OQA_LOG(L"State=%d", static_cast<int>(state));
    // Counters, countdown and buttons are cleared before the switch, so that nothing of the old
    // state survives and a case sets only what its state needs.
    attempts = 0;
    refusedWaits = 0;
    countdownLeft = countdownTotal = 0.0;
    showButton(tryAgainButton, false);
    showButton(startAnywayButton, false);

    switch (state) {
        case STATE_REGISTERING:
            addConsoleLine(netManagerText(TEXT_NETMANAGERREGISTERING));
            sendHeartbeat(true, false);
            break;
        case STATE_WAITINGFORMATCH:
            addConsoleLine(netManagerText(TEXT_NETMANAGERWAITINGFORMATCH));
            setCountdown(MATCHCOUNTDOWN);
            break;
        case STATE_WAITINGFORREMOTE:
            // A LAN host waits as long as the player likes.
            if (gameType == GAME_LAN)
                showButton(tryAgainButton, true);
            else
                setCountdown(REMOTECOUNTDOWN);
            addConsoleLine(netManagerText(TEXT_NETMANAGERWAITINGFORREMOTE));
            break;
        case STATE_MATCHEDASGUEST:
            setCountdown(GUESTCOUNTDOWN);
            break;
        case STATE_CREATELOCAL: {
            addConsoleLine(netManagerText(TEXT_NETMANAGERCREATELOCAL));
            NetManagerRoleGuard guard;
            client = makeClient();
            if (bHosting) {
                // The server already has the shared connection, so the host's own client gets a
                // socket of its own and reaches the server through localhost.
                client->connection = new NetConnection(NetAddress(0u, 0));
                client->bOwnsConnection = true;
                client->start(NetAddress(L"localhost", server->connection->address.getPort()));
            } else {
                // The guest must use the shared connection: for an internet game it is the one the
                // master server saw and the probe left from.
                client->connection = connection;
                client->bOwnsConnection = false;
                client->start(peerAddress);
            }
            // Enters the next state from within this one's entry, so nothing that belongs to
            // STATE_CREATELOCAL may follow this call.
            enterState(STATE_WAITLOCALCONNECT);
            break;
        }
        case STATE_WAITLOCALCONNECT:
            setCountdown(LOCALCOUNTDOWN);
            addConsoleLine(netManagerText(TEXT_NETMANAGERWAITLOCALCONNECT));
            break;
        case STATE_PLAY:
            addConsoleLine(netManagerText(TEXT_NETMANAGERPLAY));
            break;
        case STATE_STOP: {
            addConsoleLine(netManagerText(TEXT_STOP));
            showButton(tryAgainButton, true);
            if (RingTransition* transition = ContextManager::currentTransition()) transition->targetCoverage = 0.0f;
            // Has to come before reset() below, which deletes the client whose exit reason is read
            // here.
            if (gameType == GAME_LOCAL && client && client->exitReason == NetRole::EXIT_GAMEOVER && GLOBAL)
                GLOBAL->pushScreen(new ContextHallOfFame());
            // A game on one machine has nobody to search for again, so its screen closes, while a
            // network game stays and offers try again.
            if (isOneMachineGame(gameType)) bCloseRequested = true;
            reset();
            break;
        }
        default:
            break;
    }
}

void ContextNetManager::onCountdownExpired() {
    switch (state) {
        case STATE_REGISTERING:
            addConsoleLine(formatString(netManagerText(TEXT_NETMANAGERATTEMPTNORESPONSE).c_str(),
                                        static_cast<int>(attempts + 1)));
            // The message above counts from one, the field from zero. Below the limit a new
            // heartbeat also restarts the reply countdown; at the limit the search ends with the
            // advice to run the wizard.
            ++attempts;
            if (attempts < MAXATTEMPTS) {
                sendHeartbeat(true, false);
            } else {
                addConsoleLine(netManagerText(TEXT_NETMANAGERRUNWIZARD));
                enterState(STATE_STOP);
            }
            return;
        case STATE_WAITINGFORMATCH:
            addConsoleLine(netManagerText(TEXT_NETMANAGERNOGAMES1));
            addConsoleLine(netManagerText(TEXT_NETMANAGERNOGAMES2));
            addConsoleLine(netManagerText(TEXT_NETMANAGERNOGAMES3));
            // The state stays the same and no countdown is set, so these lines appear once,
            // heartbeats go on and a late match is still accepted while the player may start
            // anyway.
            showButton(startAnywayButton, true);
            return;
        case STATE_MATCHEDASGUEST:
            enterState(STATE_CREATELOCAL);
            return;
        case STATE_WAITLOCALCONNECT:
            // A negative time means that the client has not been refused. The second test leaves
            // out refusals older than one wait, so a host that has since gone silent no longer
            // holds up hosting here.
            if (gameType == GAME_LAN && !bHosting && client->lastRefusalTime >= 0.0 &&
                now() - client->lastRefusalTime <= LOCALCOUNTDOWN) {
                // A host refused us within this wait: it is there, its game
                // full for now (a seat held without play gives way), so no
                // game of our own; the client asks on, for a bounded time.
                if (++refusedWaits < LANREFUSEDWAITS) {
                    OQA_LOG(L"The LAN host refuses us; asking again for %.0f s.", LOCALCOUNTDOWN);
                    // Restarts the wait without entering the state again, which would set
                    // refusedWaits back to 0 and make the search endless.
                    setCountdown(LOCALCOUNTDOWN);
                    return;
                }
                OQA_LOG(L"The LAN host refused us for %.0f s; the search stops.", LANREFUSEDWAITS * LOCALCOUNTDOWN);
                enterState(STATE_STOP);
                return;
            }
            if (gameType == GAME_LAN && !bHosting) {
                // Nobody answered the search: this machine hosts on the LAN port.
                addConsoleLine(netManagerText(TEXT_NETMANAGERCREATESERVER));
                {
                    NetManagerRoleGuard guard;
                    // The client borrows the connection deleted below, so it must go first; the
                    // block ends the guard before the server's own begins.
                    delete client;
                    client = nullptr;
                }
                // Tells STATE_CREATELOCAL later on to make a local client for this server instead
                // of another guest.
                bHosting = true;
                OQA_ASSERT(server==NULL);
                delete connection;
                connection = nullptr;
                // The search ran on a port the system chose, but other guests call LANPORT, hence
                // the new socket. If the port is taken, STATE_STOP has already been entered.
                if (!openConnection(LANPORT)) return;
                NetManagerRoleGuard guard;
                server = makeServer(LANMAXPLAYERS);
                server->connection = connection;
                server->bOwnsConnection = false;
                server->start();
                enterState(STATE_WAITINGFORREMOTE);
                return;
            }
            // Reached by one-machine games, internet games and LAN hosts: for them the server is
            // already known, so there is nothing else to try.
            enterState(STATE_STOP);
            return;
        case STATE_WAITINGFORREMOTE:
            enterState(STATE_STOP);
            return;
        default:
            return;
    }
}

// --- Frames --------------------------------------------------------------------------

bool ContextNetManager::isGameShown() const { return client && client->getNodeCount() > 0; }

void ContextNetManager::tickContents(double time_, double delta_) {
    // 0. The counts of master server datagrams the log held back.
    logLimiter->flush(now());

    // 1. The server.
    if (server) server->tick(time_, delta_);

    // 2. The menu while no game runs; the game has the pointer and the keys.
    const bool bMenu = state != STATE_PLAY;
    // Taken from the state at this point, so a change later in the frame reaches the pointer and
    // the keys in the next one.
    bShowPointer = bMenu;
    bKeyNavigation = bMenu;
    pBefore = bMenu && GLOBAL ? GLOBAL->menuBackground : nullptr;
    if (bMenu) ContextMenu::tickContents(time_, delta_);

    // 3. The clients.
    if (client) client->tick(time_, delta_);
    if (secondClient) secondClient->tick(time_, delta_);

    // 4. The countdown.
    if (countdownLeft > 0.0) {
        countdownLeft -= delta_;
        progressBar->setFraction(static_cast<float>(countdownLeft / countdownTotal));
        progressBar->bHidden = false;
        if (countdownLeft <= 0.0) onCountdownExpired();
    }
    // Worked out again because the expiry may have started a new countdown, in which case the bar
    // stays.
    progressBar->bHidden = countdownLeft <= 0.0;

    // 5. The state's own step; a game that ended ends the frame.
    const int32_t before = state;
    stepState();
    // The stop has deleted the roles and just shown try again, so the buttons are first asked in
    // the next frame.
    if (before == STATE_PLAY && state == STATE_STOP) return;

    // 6. The buttons while no game runs.
    if (!isGameShown()) pollButtons();
}

void ContextNetManager::stepState() {
    switch (state) {
        case STATE_REGISTERING:
            readMasterServerDatagram();
            return;
        case STATE_WAITINGFORMATCH:
            readMasterServerDatagram();
            // Asks for no reply: it keeps the registration alive and leaves the match countdown
            // alone.
            if (now() > nextHeartbeatTime) sendHeartbeat(false, false);
            return;
        case STATE_WAITINGFORREMOTE:
            // A node on the server means that a guest has joined, and only then is the host's own
            // client made.
            if (server && server->getNodeCount() >= 1) enterState(STATE_CREATELOCAL);
            return;
        case STATE_WAITLOCALCONNECT:
            OQA_ASSERT(client!=NULL);
            if (client->getNodeCount() >= 1) enterState(STATE_PLAY);
            return;
        case STATE_PLAY:
            // Only an internet host with a free seat reports itself. While the game is full the
            // time simply passes, so the first frame after a seat becomes free sends a heartbeat
            // at once.
            if (gameType == GAME_INTERNET && server && now() > nextHeartbeatTime &&
                server->getNodeCount() < server->maxNodes)
                sendHeartbeat(false, true);
            if (client && client->exitReason != NetRole::EXIT_NONE) {
                if (isDeliveringLastState()) return;
                // Read before the stop, whose reset() deletes the client.
                addConsoleLine(client->getExitReasonText());
                enterState(STATE_STOP);
            }
            return;
        default:
            return;
    }
}

// Asked every frame once the client has exited; true keeps the state in STATE_PLAY, so the server
// goes on ticking and sending. The first call marks the last state and sets the deadline: asked
// first at t = 100, it gives up at 100 + LASTSTATEWAIT, or earlier once the peers have
// acknowledged.
bool ContextNetManager::isDeliveringLastState() {
    // Only a network host's game over: the peers reach the end themselves.
    if (!server || isOneMachineGame(gameType) || client->exitReason != NetRole::EXIT_GAMEOVER) return false;
    // The negative value lets this run once per session, so later calls cannot push the deadline
    // back.
    if (lastStateDeadline < 0.0) {
        server->markLastState();
        lastStateDeadline = now() + LASTSTATEWAIT;
    }
    if (server->hasDeliveredLastState()) return false;
    if (now() < lastStateDeadline) return true;
    OQA_LOG(L"Game over: a peer did not acknowledge the last state within %.0f s.", LASTSTATEWAIT);
    return false;
}

void ContextNetManager::pollButtons() {
    if (cancelButton->takeClicked()) bCloseRequested = true;
    if (tryAgainButton->takeClicked()) startSession();
    if (startAnywayButton->takeClicked()) hostNow();
}

void ContextNetManager::renderContents() {
    // The server is rendered even when the screen is closing; the menu and the clients are not.
    if (server) server->render();
    if (bCloseRequested) return;
    // Until the client has a node there is no game to draw, so the console, bar and buttons are
    // drawn instead.
    if (!isGameShown()) {
        ContextMenu::renderContents();
        return;
    }
    client->render();
    if (secondClient) secondClient->render();
}

void ContextNetManager::onActivate(bool bFirstTime) {
    ContextMenu::onActivate(bFirstTime);
    // Only on the first activation, so coming back from a screen opened above this one does not
    // fade the music again.
    if (bFirstTime && OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    // Network games go on while the window is in the background.
    OQA->bTickWhilePaused = gameType == GAME_LAN || gameType == GAME_INTERNET;
}

void ContextNetManager::onDeactivate(bool bClosing) {
    ContextMenu::onDeactivate(bClosing);
    // A screen that is merely covered leaves the music as it is; the menu music returns only when
    // this one closes, and a stream that is not found starts nothing.
    if (!bClosing || !OQA->pAudio || !OQA->pResourceManager) return;
    if (auto* music = dynamic_cast<SoundStream*>(OQA->pResourceManager->find(L"musicMenu", false)))
        OQA->pAudio->playMusic(music);
}
