#include "game/session/MyRootObject.h"

#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(MyRootObject, hashClassName(L"MyRootObject"), OQA_PARENT(NetRootObject),
                           OQA_LINK_FACTORY(MyRootObject))

void MyRootObject::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    netSerializeNextObjectUID(packet);
}

void MyRootObject::server_playerConnected(Node*) {
    const uint32_t high = programRandom();
    const uint32_t low = programRandom();
    seedRandom((high << 16) | low);
}
