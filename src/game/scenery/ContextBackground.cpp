#include "game/scenery/ContextBackground.h"

#include "engine/core/rpc/RPCRecord.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextBackground, 0x1CEF93A5u, OQA_PARENT(ContextBlender),
                           OQA_LINK_FACTORY(ContextBackground))

namespace {
OQA_RPC(SetSceneryTypeRPC, ContextBackground, local_setSceneryType, 0xe7bb8169,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t);
OQA_RPC(SetStarfieldStyleRPC, ContextBackground, local_setStarfieldStyle, 0x93eab183,
        RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS, int32_t);
}  // namespace

void ContextBackground::setSceneryType(int32_t kind) {
    SetSceneryTypeRPC call(this, kind);
    call.call();
}

void ContextBackground::local_setSceneryType(int32_t kind) {
    if (kind == sceneryKind) return;
    sceneryKind = kind;
}

void ContextBackground::setStarfieldStyle(int32_t style) {
    SetStarfieldStyleRPC call(this, style);
    call.call();
}

void ContextBackground::local_setStarfieldStyle(int32_t) {}
