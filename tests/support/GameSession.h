#pragma once
// A game on one machine for the game's tests: a RolePair whose server root
// starts a game, a Global with a current profile "Ann" (prepared by the test
// before the game starts, e.g. with saved games), a log, and a temporary user
// folder. Roles of the pair's game type; the client has not joined yet.
#include <functional>
#include <memory>
#include <string>

#include "app/Global.h"
#include "support/RolePair.h"
#include "support/TempHome.h"

class GameController;
class MyRootObject;
class ProfileData;

struct SessionGlobal : Global {
    void createMainMenu() override {}

protected:
    ContextManager* createContextManager() override { return nullptr; }
};

class GameSession {
public:
    using Prepare = std::function<void(ProfileData& profile)>;

    TempHome home;
    std::unique_ptr<SessionGlobal> global;
    std::unique_ptr<RolePair> pair;

    explicit GameSession(const Prepare& prepare = {}, int gameType = 0);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    ProfileData& profile();
    MyRootObject* serverRoot() const;
    MyRootObject* clientRoot() const;
    GameController* serverGame() const;
    GameController* clientGame() const;
    std::string log() const;
    // One frame of each role's tree with the role current.
    void tickServer(double delta = 0.05);
    void tickClient(double delta = 0.05);
};
