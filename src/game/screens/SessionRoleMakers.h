#pragma once
// How the lobby makes the game's server and client roles, whose classes
// build above the screens: the session installs the makers at static
// initialisation.
#include <cstdint>
#include <string>

class Client;
class ContextNetManager;
class Server;

struct SessionRoleMakers {
    static inline Server* (*makeServer)(const std::wstring& identity, const std::wstring& playerName, int32_t gameType,
                                        int32_t maxClients, ContextNetManager* owner, double version) = nullptr;
    static inline Client* (*makeClient)(const std::wstring& identity, const std::wstring& playerName, int32_t gameType,
                                        ContextNetManager* owner, double version) = nullptr;
};
