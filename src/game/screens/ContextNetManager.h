#pragma once
// The matchmaking screen: turns a kind of game into a running one. It makes
// the game's server and client roles, connects them and then hosts the game,
// ticking and drawing the roles; while no game runs it shows a status
// console, a countdown bar and up to three buttons.
//
// Internet games register with the master server (heartbeats, the match, a
// probe towards the matched peer, the reset when the attempt ends); LAN
// games search the local network on port 23016 and host there when nobody
// answers; games on one machine run over the emulated localhost and open no
// socket; a playback replays the crash trace. A host that refuses a LAN
// search (its game is full for now) is an answer: the search hosts no game
// of its own then, but asks on for LANREFUSEDWAITS waits and then stops.
//
// The master server is outside input: only datagrams from its exact address
// and port are read, each through MasterServerReply's checks, and only a
// reply that echoes this screen's ticket (its nonce, unknown to anyone off
// the path to the master server) counts; a reply that is malformed, not ours
// or not expected in the state is dropped, and its log line goes through the
// per-source limiter. Probes go to an address once a second at most.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/PlayerLimit.h"
#include "menu/ContextMenu.h"
#include "platform/NetAddress.h"

class Client;
class DatagramLogLimiter;
class MenuButton;
class MessageConsole;
class NetConnection;
class Packet;
class PercentageBar;
class ProbePacer;
class Server;
class WorldMap;

class ContextNetManager : public ContextMenu {
public:
    enum State : int32_t {
        STATE_NONE = 0,
        STATE_REGISTERING = 1,
        STATE_WAITINGFORMATCH = 2,
        STATE_WAITINGFORREMOTE = 3,
        STATE_MATCHEDASGUEST = 4,
        STATE_CREATELOCAL = 5,
        STATE_WAITLOCALCONNECT = 6,
        STATE_PLAY = 7,
        STATE_STOP = 8,
    };
    // A LAN host listens here; a LAN search asks here.
    static constexpr uint16_t LANPORT = 23016;
    // Registration: seconds per attempt, and attempts before giving up.
    static constexpr double REPLYCOUNTDOWN = 3.0;
    static constexpr int32_t MAXATTEMPTS = 3;
    // Countdowns on entering states 2, 3, 4 and 6.
    static constexpr double MATCHCOUNTDOWN = 10.0;
    static constexpr double REMOTECOUNTDOWN = 5.0;
    static constexpr double GUESTCOUNTDOWN = 3.0;
    static constexpr double LOCALCOUNTDOWN = 5.0;
    // How soon the next heartbeat goes after a player came or went, and
    // after a match that arrived during the game.
    static constexpr double HURRYDELAY = 1.0;
    static constexpr double INGAMEMATCHDELAY = 5.0;
    // Longest a host whose game is over waits for its peers to take the
    // last state before the server closes.
    static constexpr double LASTSTATEWAIT = 1.0;
    // Waits of LOCALCOUNTDOWN a LAN search goes on asking a host that
    // refuses it (its game is full) before it stops, the host's reason on
    // the console: 15 s, past the time a seat held without play takes to
    // give way (NetHost::SEATGIVEWAY, and SEATHANDOVERGRACE when it was
    // passed to a new port) and a CONNECT's interval after it.
    static constexpr int32_t LANREFUSEDWAITS = 3;
    // Players of a LAN host made after a search found nobody.
    static constexpr int32_t LANMAXPLAYERS = MAXNETWORKPLAYERS;
    // Where a LAN search sends its CONNECT: 255.255.255.255 port LANPORT.
    // Tests aim it at a host of their own.
    static NetAddress lanSearchAddress;

    // Status lines; a child.
    MessageConsole* console = nullptr;
    // Sent with every heartbeat and echoed by every reply: the nonce of the
    // registration. Drawn anew at every reset from the kernel's random
    // source, so that nobody can guess it.
    uint32_t ticket = 0;
    int32_t gameType;
    bool bFriendsGame;
    bool bDoNotMatch;
    // Seconds; nothing counts while countdownLeft is 0 or less.
    double countdownLeft = 0.0;
    double countdownTotal = 0.0;
    // Unanswered registration attempts.
    int32_t attempts = 0;
    // Waits of a LAN search in state 6 that its host answered with a refusal.
    int32_t refusedWaits = 0;
    double heartbeatInterval;
    // TimeKeeper seconds.
    double nextHeartbeatTime = 0.0;
    // The last heartbeat's kind, sent again with the cookie of the master
    // server's challenge; one challenge is answered per heartbeat, so that
    // forged ones cannot make this program send more.
    bool bLastBeatReplyRequested = false;
    bool bLastBeatServerRunning = false;
    bool bChallengeAnswerable = false;
    // The screen's own UDP endpoint of LAN and internet games; owned, never
    // by a role.
    NetConnection* connection = nullptr;
    // Owned.
    Server* server = nullptr;
    Client* client = nullptr;
    // The second local player's client (two players on one machine).
    Client* secondClient = nullptr;
    // The LAN search address, or the matched peer.
    NetAddress peerAddress;
    bool bHosting = false;
    // A host's game is over and its server delivers the last state until
    // this TimeKeeper time; negative at every other time.
    double lastStateDeadline = -1.0;
    // The matched peer's place; a child, only between a match and the next reset.
    WorldMap* worldMap = nullptr;
    // The countdown; a child.
    PercentageBar* progressBar = nullptr;
    // Children.
    MenuButton* cancelButton = nullptr;
    MenuButton* tryAgainButton = nullptr;
    MenuButton* startAnywayButton = nullptr;

    // Logs the start, builds the screen and starts the session. Deleted when
    // closed; the back key does not close it.
    ContextNetManager(int32_t gameType, bool bFriendsGame, bool bDoNotMatch);
    // Resets (which unregisters an internet game), then the screen goes.
    ~ContextNetManager() override;

    // A complete new start: reset, an empty console, then the game type's roles.
    void startSession();
    // Ends the current attempt: the map, the roles, the reset datagram of an
    // internet game and the connection go; a new ticket.
    void reset();

    // The server, the menu (while no game runs), the clients, the
    // countdown, the state's step, the buttons.
    void tickContents(double time, double delta) override;
    // The server, then the menu while no game runs, else the clients.
    void renderContents() override;
    // The music fades at the first activation; network games tick while the
    // window is inactive.
    void onActivate(bool bFirstTime) override;
    // Closing starts the menu music again.
    void onDeactivate(bool bClosing) override;
    // The entry steps of the state just entered.
    virtual void onStateChange();
    void onStateTimeout() override { onStateChange(); }
    // The countdown ran out in the current state.
    void onCountdownExpired();

    // The datagrams; nothing without the connection. A probe goes to an
    // address once a second at most (ProbePacer); bLog is the verdict of the
    // log limiter on the datagram that asked for it.
    void sendProbe(const NetAddress& address, bool bLog = true);
    // With a cookie: the answer to the master server's challenge.
    void sendHeartbeat(bool bReplyRequested, bool bServerRunning, const uint32_t* cookie = nullptr);
    // The last heartbeat again with the challenge's cookie, once per heartbeat.
    void answerChallenge(uint32_t cookie, bool bLog);
    void sendReset();
    // Hosts at once on the screen's connection.
    void hostNow();
    // The next heartbeat in HURRYDELAY seconds; the game server's connect
    // and leave hooks call it.
    void hurryHeartbeat();
    // A datagram from the master server's address that reached a game role:
    // a match that echoes the ticket and tells this host about a new peer is
    // answered with a probe.
    void onInGameMasterServerPacket(Packet* packet);
    // A line for the status console, from the roles.
    void addConsoleLine(const std::wstring& text);

    // The menu's half extents: half the logical width less 15, half the
    // logical height less 40.
    static float getHalfWidth();
    static float getHalfHeight();
    // TimeKeeper seconds (0 without a time keeper).
    static double now();

private:
    void enterState(int32_t newState, bool bForce = false);
    void setCountdown(double seconds);
    // The connection of a LAN or internet game bound to any address at the
    // port; a port that cannot be bound gives a console line naming it and
    // Stop, and false.
    bool openConnection(uint16_t port);
    // Roles of this screen's game; the new role is not left current.
    Server* makeServer(int32_t maxPlayers);
    Client* makeClient();
    // Reads one datagram in states 1 and 2 and acts on a reply the state takes.
    void readMasterServerDatagram();
    void stepState();
    // A network host's game is over: whether its server still gives its
    // peers the last state (until each acknowledged it, LASTSTATEWAIT at most).
    bool isDeliveringLastState();
    void pollButtons();
    // Whether a game runs: a client with a live connection.
    bool isGameShown() const;
    static void showButton(MenuButton* button, bool bShown);

    // The lines that datagrams from the master server's address cause, held
    // to the source's share; and the probes' pace.
    std::unique_ptr<DatagramLogLimiter> logLimiter;
    std::unique_ptr<ProbePacer> probePacer;
};
