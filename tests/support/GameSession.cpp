/*
 * Builds a server and client pair for a test, with a logger, an application object and a prepared
 * current profile put in place just before the server is constructed. The test then advances each
 * role's root by hand and reads both sides through the accessors. All of them need the constructor
 * to have finished, since they go through the pair or the application object.
 */
#include "support/GameSession.h"

#include "app/ProfileData.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "game/controller/GameController.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "support/LoggedEngine.h"

GameSession::GameSession(const Prepare& prepare, int gameType) {
    RolePair::Options options;
    options.gameType = gameType;
    // The engine exists once the pair builds its server: the log, the user
    // data and the saved games go in first.
    options.makeServer = [this, prepare, gameType] {
        OQA->pLogger = new Logger();
        global = std::make_unique<SessionGlobal>();
        GLOBAL = global.get();
        // Reads through global, so it must follow the assignment above; prepare runs last and can
        // override the name and number set here.
        ProfileData& ann = profile();
        ann.reset();
        ann.setName(L"Ann");
        ann.number = 0xabcd;
        if (prepare) prepare(ann);
        return new GameServer(L"QV5demo", L"Host", gameType, 4, nullptr, 5.05);
    };
    pair = std::make_unique<RolePair>(options);
}

GameSession::~GameSession() {
    // The application object saves into the user folder while the engine lives.
    GLOBAL = nullptr;
    global.reset();
    pair.reset();
}

ProfileData& GameSession::profile() { return global->profiles.profiles[global->profiles.currentProfile]; }

MyRootObject* GameSession::serverRoot() const { return dynamic_cast<MyRootObject*>(pair->server->root); }
MyRootObject* GameSession::clientRoot() const { return dynamic_cast<MyRootObject*>(pair->client->root); }
// Requires a server root that is a MyRootObject; clientGame instead yields null when the client
// has no such root.
GameController* GameSession::serverGame() const { return serverRoot()->gameController.get(); }
GameController* GameSession::clientGame() const {
    return clientRoot() ? clientRoot()->gameController.get() : nullptr;
}

std::string GameSession::log() const { return LoggedEngine::logTextIn(home); }

void GameSession::tickServer(double delta) {
    RolePair::as(pair->server, [&] { pair->server->root->tick(0, delta); });
}

void GameSession::tickClient(double delta) {
    RolePair::as(pair->client, [&] { pair->client->root->tick(0, delta); });
}
