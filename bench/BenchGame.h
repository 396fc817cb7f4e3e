#pragma once
// A started server with a controller whose visible field is the logical
// screen; objects added under the controller go with the server, and a
// resource manager a benchmark gives the engine goes after them.
#include "engine/core/Oqa.h"
#include "engine/core/math/Vector.h"

class GameController;
class GameObject;
class GameServer;

class BenchGame {
public:
    Oqa engine{Oqa::BareTag{}};
    GameServer* server = nullptr;
    GameController* controller = nullptr;

    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // An object with one circle of the radius at (x, y).
    GameObject* add(float r, float x, float y);
};
