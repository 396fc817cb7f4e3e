#include "game/session/MyRootObject.h"

#include "engine/core/io/Packet.h"
#include "game/controller/GameController.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(MyRootObject, hashClassName(L"MyRootObject"), OQA_PARENT(NetRootObject),
                           OQA_LINK_FACTORY(MyRootObject))

void MyRootObject::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    OqaBase* controller = gameController.get();
    packet.doPointer2(&controller);
    if (!packet.bWriting) {
        if (controller && !controller->getRuntimeClass()->isDerivedFrom(&GameController::classRecord)) {
            packet.setError(L"Pointer to an object of the wrong class.");
            controller = nullptr;
        }
        gameController.set(static_cast<GameController*>(controller));
    }
    netSerializeNextObjectUID(packet);
}

void MyRootObject::server_playerConnected(Node*) {
    const uint32_t high = programRandom();
    const uint32_t low = programRandom();
    seedRandom((high << 16) | low);
}
