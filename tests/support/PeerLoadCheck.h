#pragma once
// The real game against the bounds on a peer's payloads: what any one
// sender's payloads asked of a role (NetRole::peakLoad) stays under half of
// each bound, so that a real game never comes near them.
#include <gtest/gtest.h>

#include <string>

class NetRole;

// Success while every count of the role's peak load is under half of its
// bound; the message names the role and gives the figures either way.
testing::AssertionResult underHalfOfPeerBounds(const NetRole& role, const std::string& name);
