#include "engine/net/NetHost.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/BasicLink.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/AddressCookie.h"
#include "engine/net/DatagramLogLimiter.h"
#include "engine/net/GameType.h"
#include "engine/net/NetConnection.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/ReceivedPacket.h"
#include "platform/Md5.h"
#include "platform/NetAddress.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"

namespace {

// The oldest build this one plays with, and the rounding of a float version.
const wchar_t* const kMinimumVersion = L"5.03";
constexpr double kVersionTolerance = 0.001;
// A node whose name and all its numbered forms are taken.
constexpr int kNameSuffixes = 15;

// Raw little-endian 32 bits, checked like every other field.
void doRaw32(Packet* packet, uint32_t* value) {
    uint8_t bytes[4] = {static_cast<uint8_t>(*value), static_cast<uint8_t>(*value >> 8),
                        static_cast<uint8_t>(*value >> 16), static_cast<uint8_t>(*value >> 24)};
    packet->doBytes(bytes, 4);
    if (!packet->bWriting)
        *value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

}  // namespace

NetHost::NetHost(const std::wstring& identity_, const std::wstring& playerName_, int32_t gameType_, bool bServer_,
                 double version_)
    : gameType(gameType_),
      bServer(bServer_),
      sendPacket(new Packet(PACKET_NETWORK, SENDPACKETSIZE)),
      identity(identity_),
      version(version_),
      playerName(playerName_),
      logLimiter(new DatagramLogLimiter()) {
    OQA_LOG(L"Creating %s host...", bServer ? L"SERVER" : L"CLIENT");
}

NetHost::~NetHost() {
    disconnectAll();
    inQready.deleteAllChildren();
    delete sendPacket;
    delete logLimiter;
    if (bOwnsConnection) delete connection;
    connection = nullptr;
}

void NetHost::onConnect(Node*, ReceivedPacket*) {}
void NetHost::onDisconnect(Node*) {}
void NetHost::processPacket(Packet*) {}
bool NetHost::takesPayloadNow(const Packet*) { return true; }
void NetHost::onConnectionFailed(const std::wstring&) {}
void NetHost::onBeforeAddNode(Packet*, const std::wstring&) {}
bool NetHost::isServerSource(const NetAddress&, int32_t) { return true; }
bool NetHost::hasPlayer(Node* node) { return node->hasBecomePlayer(); }

uint32_t NetHost::drawHostUID() {
    uint32_t uid;
    do uid = makeStartupSeed();
    while (uid == DATAGRAMMARKER);
    return uid;
}

std::wstring NetHost::getText(int stringID) {
    if (!OQA || !OQA->pLanguage || OQA->pLanguage->currentLanguage < 0) return L"";
    return OQA->pLanguage->getText(stringID);
}

// --- Service loop ------------------------------------------------------------

void NetHost::service() {
    // Every waiting datagram.
    if (connection) {
        while (Packet* datagram = connection->receive()) {
            serviceInPacket(datagram);
            connection->releasePacket(datagram);
        }
    }

    // Complete payloads, one at a time: handling one may drop its node
    // and with it the node's other payloads. One that is not taken now
    // waits, and so do its sender's later ones.
    for (;;) {
        BasicLink* link = inQready.firstChild;
        while (link && (!isLive(link) || !takesPayloadNow(static_cast<Packet*>(link)))) link = link->next;
        if (!link) break;
        inQready.unlinkChild(link);
        Packet* payload = static_cast<Packet*>(link);
        processPacket(payload);
        delete payload;
    }

    // After a stall of this program the silence so far was its own: every
    // peer's clock starts again, once what arrived meanwhile was read above.
    const double now = OqaNetwork::now();
    const double gap = lastServiceTime >= 0 ? now - lastServiceTime : 0.0;
    const bool bStalled = gap > STALLGAP;
    lastServiceTime = now;
    if (bStalled) OQA_LOG(L"No network service for %.1f s: the peers' silence is measured from now.", gap);
    // Peers in this process stall with it: a game on one machine never times out.
    const bool bJudgesSilence = !isOneMachineGame(gameType);

    // Nodes fallen silent, or so far behind that what is kept for them
    // would grow without end.
    for (BasicLink* link = nodes.firstChild; link;) {
        BasicLink* following = link->next;
        Node* node = static_cast<Node*>(link);
        if (isLive(node) && bStalled) node->lastReceiveTime = std::max(node->lastReceiveTime, now);
        if (isLive(node) && bJudgesSilence && now > node->lastReceiveTime + nodeTimeout) {
            OQA_LOG(L"Node %s timed out.", node->address.toString().c_str());
            dropNode(node);
        } else if (isLive(node)) {
            const std::wstring excess = node->describeUnackedExcess();
            if (!excess.empty()) {
                OQA_LOG(L"Dropping the node %s at %s: %s.", node->name.c_str(), node->address.toString().c_str(),
                        excess.c_str());
                dropNode(node);
            } else if (bServer && node->bKeyed && now > node->acceptTime + Node::PLAYERDEADLINE &&
                       !hasPlayer(node)) {
                // Admitted and never played: the slot goes back, and the
                // address waits before it gets another.
                OQA_LOG(L"Dropping the node %s at %s: not a player %.0f seconds after its ACCEPT.", node->name.c_str(),
                        node->address.toString().c_str(), Node::PLAYERDEADLINE);
                takeSeatBack(node, now);
            }
        }
        link = following;
    }

    // What the log held back.
    logLimiter->flush(now);
}

std::shared_ptr<ReceivedPacket> NetHost::receiveFrom(Packet* packet, Node* node, uint64_t number) {
    return std::make_shared<ReceivedPacket>(packet, packet->address, node, number, logLimiter, OqaNetwork::now());
}

void NetHost::serviceInPacket(Packet* packet) {
    if (packet->remaining() < 4) return;
    // Every line below is about this datagram: they are paid from its budget,
    // and so are those of a payload it completes.
    const std::shared_ptr<ReceivedPacket> context = receiveFrom(packet, nullptr, ++datagramsReceived);
    uint32_t first = 0;
    doRaw32(packet, &first);
    if (first == DATAGRAMMARKER)
        serviceInPacketSpecial(*context);
    else
        serviceInPacketNormal(context, first);
}

// --- Connection-level datagrams ----------------------------------------------

namespace {
void consoleLine(bool bServer, const std::wstring& message) {
    oqaLog(L"%s %s |   %s", bServer ? L"S      " : L"     C ", L"serviceInPacketSpecial", message.c_str());
}
}  // namespace

bool NetHost::isCompatible(const std::wstring& other) const {
    if (other.find(L"QV5") == std::wstring::npos) return false;
    const bool bDemoThere = other.find(L"demo") != std::wstring::npos;
    const bool bDemoHere = identity.find(L"demo") != std::wstring::npos;
    return bDemoThere == bDemoHere;
}

namespace {

const wchar_t* const kSpecialNames[] = {L"CONNECT", L"ACCEPT", L"REFUSE", L"DISCONNECT", L"CHALLENGE"};
const wchar_t* const kSpecialArticles[] = {L"a", L"an", L"a", L"a", L"a"};

double minimumVersion() { return std::wcstod(kMinimumVersion, nullptr); }

}  // namespace

void NetHost::serviceInPacketSpecial(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    const NetAddress source = packet->address;
    if (packet->remaining() < 4) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: dropped a datagram without its type from %s.", source.toString().c_str());
        return;
    }
    uint32_t rawType = 0;
    doRaw32(packet, &rawType);
    switch (rawType) {
        case CONNECT:
            return serviceConnect(from);
        case ACCEPT:
            return serviceAccept(from);
        case REFUSE:
            return serviceRefuse(from);
        case DISCONNECT:
            return serviceDisconnect(from);
        case CHALLENGE:
            return serviceChallenge(from);
        default:
            if (from.logsTransportLine())
                OQA_LOG(L"WARNING: dropped a datagram of unknown type %u from %s.", rawType,
                        source.toString().c_str());
            return;
    }
}

bool NetHost::isMalformed(ReceivedPacket& from, int32_t type) {
    const Packet* packet = from.getPacket();
    if (!packet->hasError()) return false;
    if (from.logsTransportLine())
        oqaLogFn(L"serviceInPacketSpecial", L"WARNING: dropped a malformed %s datagram from %s (%s).",
                 kSpecialNames[type], packet->address.toString().c_str(),
                 packet->getErrorReason() ? packet->getErrorReason() : L"malformed");
    return true;
}

bool NetHost::isAnswerOfOurServer(ReceivedPacket& from, int32_t type, const uint32_t* echoedNonce) {
    const NetAddress& source = from.getSource();
    if (!answersOurConnect(echoedNonce)) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: ignored %s %s from %s that does not answer our CONNECT.", kSpecialArticles[type],
                    kSpecialNames[type], source.toString().c_str());
        return false;
    }
    if (!isServerSource(source, type)) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: ignored %s %s from %s, which is not the server.", kSpecialArticles[type],
                    kSpecialNames[type], source.toString().c_str());
        return false;
    }
    return true;
}

void NetHost::serviceConnect(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    if (!bServer) return;
    const NetAddress source = packet->address;
    if (from.logsTransportLine())
        consoleLine(bServer, formatString(L"New Connect attempt from %s", source.toString().c_str()));
    // Every field first: nothing is answered before the source has
    // shown that it receives.
    std::wstring otherIdentity;
    double otherVersion = 0;
    std::wstring name;
    packet->doUString(&otherIdentity, MAXNAMELENGTH);
    packet->doDoubleAsFloat(&otherVersion);
    packet->doUString(&name, MAXNAMELENGTH);
    uint32_t nonce = 0;
    if (isKeyed()) doRaw32(packet, &nonce);
    if (isMalformed(from, CONNECT)) return;
    const bool bHasCookie = packet->remaining() >= 4;
    uint32_t cookie = 0;
    if (bHasCookie) doRaw32(packet, &cookie);
    Node* known = findNodeByAddress(source);
    // A refusal echoes the nonce, so that the client knows it answers its CONNECT.
    const uint32_t* refusalNonce = isKeyed() ? &nonce : nullptr;
    if (!isProvenSource(source, bHasCookie, cookie)) {
        // A live peer's CONNECT is old news; else a CHALLENGE, never
        // more bytes back than came in.
        if (known && known->hasHeardFromPeer()) {
            if (from.logsTransportLine()) consoleLine(bServer, formatString(L"%s already exists", source.toString().c_str()));
        } else if (packet->length >= CHALLENGELENGTH) {
            sendChallenge(source, nonce);
        }
        return;
    }
    if (known) {
        if (from.logsTransportLine()) consoleLine(bServer, formatString(L"%s already exists", source.toString().c_str()));
        // Nothing heard from the peer yet: our ACCEPT was lost (an
        // in-process datagram expires when a frame outlasts its
        // lifetime), and a solo game would end at the node's time-out.
        // Paced: a flood of CONNECTs draws a few ACCEPTs a second.
        const double now = OqaNetwork::now();
        if (!known->hasHeardFromPeer() && now >= known->acceptSentTime + ACCEPTRESENDINTERVAL) {
            if (from.logsTransportLine()) OQA_LOG(L"Sending ACCEPT again to %s.", source.toString().c_str());
            known->connectNonce = nonce;
            sendAccept(known);
        }
        return;
    }
    // Full: refused, unless a seat is held without play and may give way.
    if (getNodeCount() >= maxNodes && !(isKeyed() && longestUnplayedSeat(0, false))) {
        if (from.logsTransportLine()) consoleLine(bServer, formatString(L"Sending FULL to %s", source.toString().c_str()));
        sendRefuse(source, getText(TEXT_ERRORSERVERISFULL), refusalNonce);
        return;
    }
    if (!isCompatible(otherIdentity)) {
        sendRefuse(source, getText(TEXT_ERRORINCOMPATIBLEGAME), refusalNonce);
        return;
    }
    if (minimumVersion() > otherVersion + kVersionTolerance) {
        sendRefuse(source, formatString(getText(TEXT_ERRORMINVERSIONCLIENT).c_str(), kMinimumVersion, otherVersion),
                   refusalNonce);
        return;
    }
    Node* givesWay = nullptr;
    bool bFull = false;
    if (const wchar_t* withheld = isKeyed() ? whySeatWithheld(source, &givesWay, &bFull) : nullptr) {
        // The client asks again within a second; told when the game is full.
        if (from.logsTransportLine()) OQA_LOG(L"Holding back the CONNECT of %s: %s.", source.toString().c_str(), withheld);
        if (bFull) sendRefuse(source, getText(TEXT_ERRORSERVERISFULL), refusalNonce);
        return;
    }
    // The address's time without play goes with its seat to its new port.
    double seatSince = OqaNetwork::now();
    if (givesWay) {
        if (givesWay->address.getIP() == source.getIP()) seatSince = givesWay->seatSince;
        OQA_LOG(L"The seat of %s at %s gives way to %s: held without play by its address for %.1f seconds.",
                givesWay->name.c_str(), givesWay->address.toString().c_str(), source.toString().c_str(),
                OqaNetwork::now() - givesWay->seatSince);
        takeSeatBack(givesWay, OqaNetwork::now());
    }
    // A socket that joins and leaves over and over writes no more lines
    // than its other datagrams.
    if (from.logsTransportLine()) consoleLine(bServer, L"Accepting connection...");
    Node* node = addNode(packet, name);
    if (isKeyed()) {
        node->drawSessionKey();
        node->connectNonce = nonce;
    }
    node->acceptTime = OqaNetwork::now();
    node->seatSince = seatSince;
    if (isKeyed()) admissions.push_back({source.getIP(), node->acceptTime});
    sendAccept(node);
    if (from.logsTransportLine()) consoleLine(bServer, L"Done.");
    onConnect(node, &from);
}

void NetHost::serviceChallenge(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    // Only a client still looking for its server answers, to the
    // server (in a LAN search, any source on the searched port):
    // each source once per CONNECT it sent, and a few sources.
    if (bServer || getNodeCount() >= maxNodes) return;
    const NetAddress source = packet->address;
    if (!isChallengeAnswerable(source) || !isServerSource(source, CHALLENGE)) {
        if (from.logsTransportLine()) OQA_LOG(L"WARNING: ignored a CHALLENGE from %s.", source.toString().c_str());
        return;
    }
    uint32_t cookie = 0;
    doRaw32(packet, &cookie);
    // On a real socket: the echo of our CONNECT's nonce. One without it
    // does not use up the source's answer, so a forged CHALLENGE that comes
    // first cannot make the real one ignored.
    uint32_t echoedNonce = 0;
    if (isKeyed()) doRaw32(packet, &echoedNonce);
    if (isMalformed(from, CHALLENGE)) return;
    if (!answersOurConnect(&echoedNonce)) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: ignored a CHALLENGE from %s that does not answer our CONNECT.",
                    source.toString().c_str());
        return;
    }
    challengesAnswered.push_back(source);
    sendConnect(source, &cookie);
}

void NetHost::serviceAccept(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    if (bServer) return;
    if (getNodeCount() >= maxNodes) return;
    const NetAddress source = packet->address;
    if (findNodeByAddress(source)) {
        if (from.logsTransportLine()) OQA_LOG(L"%s already exists", source.toString().c_str());
        return;
    }
    // Every field first: nothing of an ACCEPT is looked at, logged or
    // shown before it proved that it answers our CONNECT.
    std::wstring otherIdentity;
    double otherVersion = 0;
    uint32_t serverUID = 0;
    uint32_t ownUID = 0;
    packet->doUString(&otherIdentity, MAXNAMELENGTH);
    packet->doDoubleAsFloat(&otherVersion);
    doRaw32(packet, &serverUID);
    doRaw32(packet, &ownUID);
    // On a real socket: the echo of our CONNECT's nonce, and the key.
    uint32_t echoedNonce = 0;
    uint32_t sessionKey[Node::SESSIONKEYWORDS] = {};
    if (isKeyed()) {
        doRaw32(packet, &echoedNonce);
        for (uint32_t& word : sessionKey) doRaw32(packet, &word);
    }
    if (isMalformed(from, ACCEPT)) return;
    if (!isAnswerOfOurServer(from, ACCEPT, &echoedNonce)) return;
    if (from.logsTransportLine())
        consoleLine(bServer, formatString(L"Connection acccepted by %s", source.toString().c_str()));
    if (!isCompatible(otherIdentity)) {
        sendRefuse(source, getText(TEXT_ERRORINCOMPATIBLEGAME));
        return;
    }
    if (minimumVersion() > otherVersion + kVersionTolerance) {
        onConnectionFailed(formatString(getText(TEXT_ERRORMINVERSIONSERVER).c_str(), kMinimumVersion, otherVersion));
        return;
    }
    if (serverUID == DATAGRAMMARKER || ownUID == DATAGRAMMARKER) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: dropped an ACCEPT with the marker as host UID from %s.", source.toString().c_str());
        return;
    }
    Node* node = addNode(packet, L"ServerPlayer");
    node->nodeUID = serverUID;
    if (isKeyed()) {
        std::copy(std::begin(sessionKey), std::end(sessionKey), node->sessionKey);
        node->bKeyed = true;
    }
    hostUID = ownUID;
    onConnect(node, &from);
}

void NetHost::serviceRefuse(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    const NetAddress source = packet->address;
    // A server has asked no one to admit it.
    if (bServer) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: ignored a REFUSE from %s: a server takes none.", source.toString().c_str());
        return;
    }
    // Once accepted, only a keyed DISCONNECT or the time-out ends the session.
    if (getNodeCount() >= maxNodes) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: ignored a REFUSE from %s: the server has accepted us.", source.toString().c_str());
        return;
    }
    std::wstring reason;
    packet->doUString(&reason, MAXREFUSALLENGTH);
    // On a real socket: the nonce of the CONNECT it answers (none
    // from a server of an older build).
    uint32_t echoedNonce = 0;
    const bool bHasNonce = isKeyed() && packet->remaining() >= 4;
    if (bHasNonce) doRaw32(packet, &echoedNonce);
    if (isMalformed(from, REFUSE)) return;
    if (!isAnswerOfOurServer(from, REFUSE, bHasNonce ? &echoedNonce : nullptr)) return;
    // One refusal per CONNECT sent: more are repeats, or forged.
    if (!bRefusalAnswerable) {
        if (from.logsTransportLine())
            OQA_LOG(L"WARNING: ignored a second REFUSE from %s for one CONNECT.", source.toString().c_str());
        return;
    }
    bRefusalAnswerable = false;
    onConnectionFailed(reason);
}

void NetHost::serviceDisconnect(ReceivedPacket& from) {
    Packet* packet = from.getPacket();
    const NetAddress source = packet->address;
    if (from.logsTransportLine())
        oqaLogFn(L"serviceInPacketSpecial", L"%s: New DISCONNECT notify from %s", bServer ? L"SERVER" : L"CLIENT",
                 source.toString().c_str());
    if (packet->remaining() < 4) return;
    uint32_t senderUID = 0;
    doRaw32(packet, &senderUID);
    // Address and port both: a datagram from elsewhere cannot end the peer.
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        Node* node = static_cast<Node*>(link);
        if (!isLive(node) || node->nodeUID != senderUID || node->address != source) continue;
        // Keyed: the checksum of the bytes before it, under the session key.
        if (node->bKeyed) {
            const int32_t signedLength = packet->usedLength() - packet->remaining();
            uint32_t check = 0;
            doRaw32(packet, &check);
            if (packet->hasError() || check != node->checksum(packet->buffer, signedLength, nullptr, 0)) {
                if (from.logsTransportLine())
                    OQA_LOG(L"WARNING: ignored a DISCONNECT from %s that fails the session's check.",
                            source.toString().c_str());
                return;
            }
        }
        dropNode(node);
        return;
    }
}

template <class Fields>
void NetHost::sendSpecial(int32_t type, const NetAddress& destination, Fields fields) {
    if (!connection) return;
    Packet packet(PACKET_NETWORK, 0);
    uint32_t marker = DATAGRAMMARKER;
    uint32_t rawType = static_cast<uint32_t>(type);
    doRaw32(&packet, &marker);
    doRaw32(&packet, &rawType);
    fields(packet);
    connection->sendRaw(&packet, destination);
}

void NetHost::sendConnect(const NetAddress& serverAddress, const uint32_t* cookie) {
    // A CONNECT of our own may be answered by a CHALLENGE of each of a few sources.
    if (!cookie) {
        bChallengeAnswerable = true;
        challengesAnswered.clear();
    }
    // And by one REFUSE.
    bRefusalAnswerable = true;
    // One nonce for every CONNECT of this host: an ACCEPT of any of them answers.
    if (!bConnectNonceDrawn) {
        connectNonce = makeStartupSeed();
        bConnectNonceDrawn = true;
    }
    sendSpecial(CONNECT, serverAddress, [&](Packet& packet) {
        std::wstring ownIdentity = identity.substr(0, MAXNAMELENGTH);
        std::wstring name = playerName.substr(0, MAXNAMELENGTH);
        double ownVersion = version;
        packet.doUString(&ownIdentity, MAXNAMELENGTH);
        packet.doDoubleAsFloat(&ownVersion);
        packet.doUString(&name, MAXNAMELENGTH);
        if (isKeyed()) {
            uint32_t nonce = connectNonce;
            doRaw32(&packet, &nonce);
        }
        if (cookie) {
            uint32_t echoed = *cookie;
            doRaw32(&packet, &echoed);
        }
    });
}

void NetHost::sendChallenge(const NetAddress& address, uint32_t nonce) {
    sendSpecial(CHALLENGE, address, [&](Packet& packet) {
        uint32_t cookie = makeCookie(address, OqaNetwork::now());
        doRaw32(&packet, &cookie);
        // The CONNECT's nonce back: one who did not see the CONNECT cannot
        // write a CHALLENGE the client answers.
        doRaw32(&packet, &nonce);
    });
}

uint32_t NetHost::makeCookie(const NetAddress& source, double time, int periodsBack) {
    // A keyed digest of the address and the period: only a receiver at the
    // address learns it.
    if (!bCookieSecretDrawn) {
        for (uint32_t& word : cookieSecret) word = makeStartupSeed();
        bCookieSecretDrawn = true;
    }
    return makeAddressCookie(cookieSecret, source, time, COOKIEPERIOD, periodsBack);
}

bool NetHost::isKeyed() const { return connection && !connection->bEmulated; }

bool NetHost::isProvenSource(const NetAddress& source, bool bHasCookie, uint32_t cookie) {
    if (connection && connection->bEmulated) return true;
    if (!bHasCookie) return false;
    const double now = OqaNetwork::now();
    return cookie == makeCookie(source, now) || cookie == makeCookie(source, now, 1);
}

void NetHost::sendAccept(Node* node) {
    node->acceptSentTime = OqaNetwork::now();
    sendSpecial(ACCEPT, node->address, [&](Packet& packet) {
        std::wstring ownIdentity = identity.substr(0, MAXNAMELENGTH);
        double ownVersion = version;
        uint32_t ownUID = hostUID;
        uint32_t givenUID = node->nodeUID;
        packet.doUString(&ownIdentity, MAXNAMELENGTH);
        packet.doDoubleAsFloat(&ownVersion);
        doRaw32(&packet, &ownUID);
        doRaw32(&packet, &givenUID);
        // The CONNECT's nonce back, and the session key.
        if (node->bKeyed) {
            uint32_t nonce = node->connectNonce;
            doRaw32(&packet, &nonce);
            for (uint32_t word : node->sessionKey) doRaw32(&packet, &word);
        }
    });
}

void NetHost::sendRefuse(const NetAddress& address, const std::wstring& reason, const uint32_t* nonce) {
    sendSpecial(REFUSE, address, [&](Packet& packet) {
        std::wstring text = reason.substr(0, MAXREFUSALLENGTH);
        packet.doUString(&text, MAXREFUSALLENGTH);
        // After the text, where a client of an older build does not look.
        if (nonce) {
            uint32_t echoed = *nonce;
            doRaw32(&packet, &echoed);
        }
    });
}

bool NetHost::answersOurConnect(const uint32_t* echoedNonce) const {
    return !isKeyed() || (echoedNonce && bConnectNonceDrawn && *echoedNonce == connectNonce);
}

bool NetHost::isChallengeAnswerable(const NetAddress& source) const {
    return bChallengeAnswerable && static_cast<int32_t>(challengesAnswered.size()) < MAXCHALLENGEANSWERS &&
           std::find(challengesAnswered.begin(), challengesAnswered.end(), source) == challengesAnswered.end();
}

Node* NetHost::longestUnplayedSeat(uint32_t ip, bool bGivingWay) {
    const double now = OqaNetwork::now();
    Node* oldest = nullptr;
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        Node* node = static_cast<Node*>(link);
        if (!isLive(node) || !node->bKeyed || (ip && node->address.getIP() != ip) || hasPlayer(node)) continue;
        if (bGivingWay && (now < node->seatSince + SEATGIVEWAY || now < node->acceptTime + SEATHANDOVERGRACE)) continue;
        if (!oldest || node->seatSince < oldest->seatSince) oldest = node;
    }
    return oldest;
}

void NetHost::takeSeatBack(Node* node, double now) {
    // Its source waits before it gets another; a second port of its address
    // that lost a seat meanwhile makes the address wait.
    const NetAddress source = node->address;
    const bool bAgain = std::any_of(seatWaits.begin(), seatWaits.end(), [&](const SeatWait& wait) {
        return !wait.bWholeAddress && wait.until > now && wait.source.getIP() == source.getIP();
    });
    seatWaits.push_back({source, false, now + RETAKENSEATWAIT});
    if (bAgain) {
        seatWaits.push_back({source, true, now + RETAKENSEATWAIT});
        OQA_LOG(L"The address of %s waits %.0f seconds: a second of its seats taken back for not playing.",
                source.toString().c_str(), RETAKENSEATWAIT);
    }
    sendDisconnect(node);
    dropNode(node);
}

const wchar_t* NetHost::whySeatWithheld(const NetAddress& source, Node** givesWay, bool* bFull) {
    *givesWay = nullptr;
    *bFull = false;
    // The waits that are over go.
    const double now = OqaNetwork::now();
    seatWaits.erase(std::remove_if(seatWaits.begin(), seatWaits.end(),
                                   [&](const SeatWait& wait) { return wait.until <= now; }),
                    seatWaits.end());
    for (const SeatWait& wait : seatWaits) {
        if (wait.bWholeAddress && wait.source.getIP() == source.getIP())
            return L"its address waits after seats of two of its ports taken back for not playing";
        if (!wait.bWholeAddress && wait.source == source) return L"it waits after a seat taken back for not playing";
    }
    // Joins and leaves over and over: each admission sent the whole state.
    admissions.erase(std::remove_if(admissions.begin(), admissions.end(),
                                    [&](const Admission& admission) { return admission.time + ADMISSIONWINDOW <= now; }),
                     admissions.end());
    if (std::count_if(admissions.begin(), admissions.end(),
                      [&](const Admission& admission) { return admission.ip == source.getIP(); }) >=
        ADMISSIONSPERADDRESS)
        return L"its address was admitted as often as it may be in a minute";
    // The seats of the address whose peers do not play yet: the one held
    // longest gives way once past SEATGIVEWAY, so that players behind one
    // address are not kept out by a socket beside them.
    int32_t unplayed = 0;
    for (BasicLink* link = nodes.firstChild; link; link = link->next) {
        Node* node = static_cast<Node*>(link);
        if (isLive(node) && node->bKeyed && node->address.getIP() == source.getIP() && !hasPlayer(node)) ++unplayed;
    }
    if (unplayed >= UNPLAYEDSEATSPERADDRESS) {
        Node* own = longestUnplayedSeat(source.getIP(), true);
        if (!own) return L"its address holds a seat whose peer does not play yet";
        *givesWay = own;
        return nullptr;
    }
    // No free seat: the one held longest without play gives way.
    if (getNodeCount() >= maxNodes) {
        Node* oldest = longestUnplayedSeat(0, true);
        if (!oldest) {
            *bFull = true;
            return L"no seat is free, and none is held without play long enough to give way";
        }
        *givesWay = oldest;
    }
    return nullptr;
}

void NetHost::sendDisconnect(Node* node) {
    sendSpecial(DISCONNECT, node->address, [&](Packet& packet) {
        uint32_t ownUID = hostUID;
        doRaw32(&packet, &ownUID);
        // Keyed: the checksum of the bytes before it.
        if (node->bKeyed) {
            uint32_t check = node->checksum(packet.buffer, packet.usedLength(), nullptr, 0);
            doRaw32(&packet, &check);
        }
    });
}

// --- Nodes -------------------------------------------------------------------

Node* NetHost::addNode(Packet* packet, const std::wstring& name) {
    onBeforeAddNode(packet, name);
    Node* node = new Node();
    node->host = this;
    node->address = packet->address;
    nodes.appendChild(node);

    const std::wstring base = name.empty() ? std::wstring(L"Anonymous") : name;
    std::wstring chosen = base;
    for (int suffix = 1; isNameInUse(chosen) && suffix <= kNameSuffixes; ++suffix)
        chosen = base + formatString(L"-%d", suffix);
    node->name = chosen;
    return node;
}

bool NetHost::isNameInUse(const std::wstring& name) {
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (isLive(link) && static_cast<Node*>(link)->name == name) return true;
    return false;
}

Node* NetHost::findNodeByAddress(const NetAddress& address) {
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (isLive(link) && static_cast<Node*>(link)->address == address) return static_cast<Node*>(link);
    return nullptr;
}

Node* NetHost::findNodeByUID(uint32_t uid) {
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (isLive(link) && static_cast<Node*>(link)->nodeUID == uid) return static_cast<Node*>(link);
    return nullptr;
}

int NetHost::getNodeCount() const {
    if (gameType == GAME_PLAYBACK) return 1;
    int count = 0;
    for (const BasicLink* link = nodes.firstChild; link; link = link->next)
        if (isLive(link)) ++count;
    return count;
}

void NetHost::deleteNode(Node* node) {
    for (BasicLink* link = inQready.firstChild; link;) {
        BasicLink* following = link->next;
        if (static_cast<Packet*>(link)->sender == node) delete link;
        link = following;
    }
    delete node;
}

void NetHost::dropNode(Node* node) {
    onDisconnect(node);
    if (node) deleteNode(node);
}

void NetHost::disconnectAll() {
    for (BasicLink* link = nodes.firstChild; link;) {
        BasicLink* following = link->next;
        Node* node = static_cast<Node*>(link);
        if (isLive(node)) {
            sendDisconnect(node);
            // Virtual calls reach only this class's own operation here.
            NetHost::onDisconnect(node);
            deleteNode(node);
        }
        link = following;
    }
}

// --- Sequenced datagrams -----------------------------------------------------

void NetHost::sendToAll(Packet* payload) {
    for (BasicLink* link = nodes.firstChild; link; link = link->next)
        if (isLive(link)) sendToNode(static_cast<Node*>(link), payload);
}

void NetHost::sendToNode(Node* node, Packet* payload) {
    if (!node) return;
    const int32_t total = payload->usedLength();
    const int32_t n = total / Node::MAXFRAGMENT + 1;
    const int32_t piece = total / n + 1;
    int32_t offset = 0;
    do {
        sendFragment(payload, node, offset, piece);
        offset += piece;
    } while (offset < total);
}

void NetHost::sendFragment(Packet* payload, Node* node, int32_t offset, int32_t length) {
    // The last fragment ends the payload.
    const int32_t total = payload->usedLength();
    bool bMore = true;
    if (offset + length >= total) {
        bMore = false;
        length = total - offset;
    }

    // Header: sender, sequence with the more bit, acknowledgement.
    sendPacket->rewindToWrite();
    uint32_t uid = hostUID;
    doRaw32(sendPacket, &uid);
    sendPacket->sequence = ++node->sequenceOut;
    sendPacket->bMoreFragments = bMore;
    sendPacket->doSequenceHeader();
    int32_t ack = node->sequenceIn;
    sendPacket->doUInt(&ack);

    // A resend request rides on the first fragment only.
    if (offset == 0) {
        int32_t request = node->getResendRequest();
        if (request > 0) {
            uint8_t bit = 0;
            sendPacket->doBits(&bit, 1);
            sendPacket->doUInt(&request);
        }
    }

    // The payload chunk: length and CRC-32 of the slice.
    uint8_t bit = 1;
    sendPacket->doBits(&bit, 1);
    sendPacket->doUInt(&length);
    uint32_t crc = node->checksum(sendPacket->buffer, sendPacket->usedLength(), payload->buffer + offset, length);
    doRaw32(sendPacket, &crc);

    // Header and slice in one datagram, kept until acknowledged.
    Packet* datagram = sendPacket->concatenate(payload, offset, length);
    datagram->sequence = node->sequenceOut;
    datagram->bMoreFragments = bMore;
    if (connection) connection->sendRaw(datagram, node->address);
    node->addUnacknowledged(datagram);
}

void NetHost::serviceInPacketNormal(const std::shared_ptr<ReceivedPacket>& context, uint32_t senderUID) {
    ReceivedPacket& from = *context;
    Packet* packet = from.getPacket();
    const NetAddress source = packet->address;
    // The node with that UID at that IP.
    Node* node = nullptr;
    for (BasicLink* link = nodes.firstChild; link && !node; link = link->next) {
        Node* candidate = static_cast<Node*>(link);
        if (isLive(candidate) && candidate->nodeUID == senderUID && candidate->address.getIP() == source.getIP())
            node = candidate;
    }
    if (!node) {
        packet->sender = nullptr;
        return;
    }
    packet->sender = node;
    from.setNode(node);

    // Anyone can write a datagram with the peer's address and UID, so one
    // that fails a check is ignored whole; a peer whose stream is really
    // broken stalls and times out.
    auto drop = [&](const wchar_t* why) {
        if (from.logsTransportLine())
            oqaLogFn(L"serviceInPacketNormal", L"WARNING: ignored a malformed datagram from %s for the node at %s (%s).",
                     source.toString().c_str(), node->address.toString().c_str(), why);
    };

    // The sequence and the acknowledgement, judged once the checksum holds.
    packet->doSequenceHeader();
    if (packet->hasError()) return drop(L"short header");
    const int32_t sequence = packet->sequence;
    int32_t ack = 0;
    packet->doUInt(&ack);
    if (packet->hasError()) return drop(L"short header");

    // At most one resend request, then exactly one payload chunk whose
    // CRC holds; nothing of the datagram is used before all of it passed.
    bool bRequestSeen = false;
    int32_t requested = 0;
    Packet* fragment = nullptr;
    while (!fragment) {
        uint8_t type = 0;
        packet->doBits(&type, 1);
        if (packet->hasError()) return drop(L"no payload chunk");
        if (type == 0) {
            if (bRequestSeen) return drop(L"two resend requests");
            bRequestSeen = true;
            packet->doUInt(&requested);
            if (packet->hasError()) return drop(L"short resend request");
            continue;
        }
        int32_t length = 0;
        uint32_t crc = 0;
        packet->doUInt(&length);
        doRaw32(packet, &crc);
        if (packet->hasError()) return drop(L"short payload chunk");
        if (length < 0 || length > Node::MAXFRAGMENT) return drop(L"fragment too long");
        if (length != packet->remaining()) return drop(L"payload length does not match the datagram");
        // The checksum covers the header before it and the slice; keyed, only
        // a peer of the handshake can write it.
        const int32_t headerLength = packet->usedLength() - packet->remaining() - 4;
        fragment = packet->extractPacket(length);
        if (node->checksum(packet->buffer, headerLength, fragment->buffer, length) != crc) {
            if (from.logsTransportLine())
                oqaLogFn(L"serviceInPacketNormal", L"WARNING: received corrupt packet contents (from=%s, sequence=%d)",
                         source.toString().c_str(), static_cast<int>(sequence));
            delete fragment;
            return;
        }
    }

    // Old, repeated or far-ahead datagrams are ignored whole; the
    // acknowledgement is never past what was sent.
    if (sequence <= node->sequenceIn || sequence > node->sequenceIn + Node::RECEIVEWINDOW) {
        delete fragment;
        return;
    }
    if (ack < 0 || ack > node->sequenceOut) {
        delete fragment;
        return drop(L"acknowledgement of a datagram never sent");
    }

    // A valid datagram: the peer is where it sent this from.
    if (node->address != source) {
        if (from.logsTransportLine())
            oqaLogFn(L"serviceInPacketNormal", L"Node %s moved from %s to %s.", node->name.c_str(),
                     node->address.toString().c_str(), source.toString().c_str());
        node->address = source;
    }

    // Its acknowledgement, its resend request, its fragment.
    if (ack > node->ackIn) node->ackIn = ack;
    node->processAcknowledgement();
    if (bRequestSeen) {
        NetStatistics* statistics = connection ? connection->getStatistics() : nullptr;
        if (statistics) ++statistics->resendRequests;
        Packet* kept = node->findUnacknowledged(requested);
        if (kept && kept->time + 1.1 * node->ping < OqaNetwork::now() && connection) {
            connection->sendRaw(kept, node->address);
            ++connection->getStatistics()->resends;
        }
    }
    // The payloads the fragment completes are executed with this datagram's context.
    BasicLink* const lastReady = inQready.lastChild;
    const bool bWellFormed = node->newIncoming(fragment);
    for (BasicLink* link = lastReady ? lastReady->next : inQready.firstChild; link; link = link->next)
        static_cast<Packet*>(link)->received = context;
    if (!bWellFormed) {
        // The fragments taken in order no longer make a payload.
        oqaLogFn(L"serviceInPacketNormal", L"Dropping the node %s: malformed datagram (%s).", source.toString().c_str(),
                 node->getMalformedReason().c_str());
        dropNode(node);
    }
}
