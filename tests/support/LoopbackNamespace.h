#pragma once
// The calling thread in a network namespace of its own for the life of the
// object, so that what a test sends stays on this machine whatever address it
// names: the namespace has the loopback interface only, up, and the limited
// broadcast address routed over it from 127.0.0.1, as after
//
//   ip link set lo up
//   ip route add 255.255.255.255/32 dev lo src 127.0.0.1
//
// A broadcast then comes back to the sockets in the namespace, from
// 127.0.0.1, and reaches no network. The sockets that the thread opens
// meanwhile, and the threads it starts, are in the namespace; at the end the
// thread goes back to the namespace it was in. Making a namespace needs root
// (CAP_SYS_ADMIN); the class asks the kernel itself (netlink), no program.
//
//   LoopbackNamespace isolated;
//   if (isolated.unavailable() && LoopbackNamespace::requiredByTheRun())
//       FAIL() << isolated.problem() << "; OQA_REQUIRE_LAN_PORT is set";
//   if (isolated.unavailable()) GTEST_SKIP() << isolated.problem();
//   ASSERT_EQ(isolated.problem(), "");
#include <string>

class LoopbackNamespace {
public:
    LoopbackNamespace();
    // Back to the thread's previous namespace (a test failure if it cannot).
    ~LoopbackNamespace();
    LoopbackNamespace(const LoopbackNamespace&) = delete;
    LoopbackNamespace& operator=(const LoopbackNamespace&) = delete;

    // Empty when the thread is in the namespace, set up; else why not.
    const std::string& problem() const { return why; }
    // No namespace can be made here (not root, not permitted, no kernel
    // support): the thread stayed where it was. A namespace made but not set
    // up is a problem without this.
    bool unavailable() const { return bUnavailable; }
    // The run must have the LAN port (OQA_REQUIRE_LAN_PORT, which
    // scripts/test sets): a LAN test that cannot have it fails there, where
    // a hand run skips it.
    static bool requiredByTheRun();

private:
    // The thread's namespace before, to go back to; -1 when it never left.
    int previous = -1;
    bool bUnavailable = false;
    std::string why;
};
