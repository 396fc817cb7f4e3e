/*
 * Defines the hook pointers, null until a network service installs them.
 */
#include "engine/core/rpc/RemoteCallRole.h"

RemoteCallRole* (*RemoteCallRole::currentHook)() = nullptr;
void (*RemoteCallRole::makeCurrentHook)(RemoteCallRole* role) = nullptr;
