/*
 * Holds a role's recorded peaks against half of its own bounds and returns a gtest result that
 * carries the figures whether it passes or fails.
 */
#include "support/PeerLoadCheck.h"

#include <sstream>

#include "engine/net/NetRole.h"

testing::AssertionResult underHalfOfPeerBounds(const NetRole& role, const std::string& name) {
    const NetRole::PeerLoad& peak = role.peakLoad;
    std::ostringstream figures;
    figures << name << ": at most " << peak.madeInPayload << " objects made by one payload (bound "
            << NetRole::OBJECTSPERPAYLOAD << "), " << peak.madeInSecond << " in one second (bound "
            << NetRole::OBJECTSPERSECOND << "), " << peak.commandsInSecond << " commands in one second (bound "
            << NetRole::COMMANDSPERSECOND << "), " << peak.secondsInService << " s of one service";
    // All three peaks must lie strictly below half: a bound of 100 passes 49 and fails 50. The
    // service time is only printed.
    const bool bUnder = peak.madeInPayload < NetRole::OBJECTSPERPAYLOAD / 2 &&
                        peak.madeInSecond < NetRole::OBJECTSPERSECOND / 2 &&
                        peak.commandsInSecond < NetRole::COMMANDSPERSECOND / 2;
    return (bUnder ? testing::AssertionSuccess() : testing::AssertionFailure()) << figures.str();
}
