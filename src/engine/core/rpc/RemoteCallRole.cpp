#include "engine/core/rpc/RemoteCallRole.h"

RemoteCallRole* (*RemoteCallRole::currentHook)() = nullptr;
