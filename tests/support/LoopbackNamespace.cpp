/*
 * Moves the calling thread into a fresh network namespace and back again. The constructor opens a
 * descriptor on the current namespace, unshares, then sets up the new one: lo is raised by ioctl
 * and the broadcast route is added by netlink. Each step reports through a string, empty on
 * success and otherwise the step's name with the errno text, and the first failure ends the
 * set-up. The destructor returns through the saved descriptor, so it has to run on the thread that
 * ran the constructor.
 */
#include "support/LoopbackNamespace.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::string failed(const std::string& step, int code) { return step + ": " + std::strerror(code); }

// lo up: SIOCSIFFLAGS through a socket of the namespace.
std::string bringLoopbackUp() {
    // Interface ioctls need some socket as a handle, and no datagram is sent on it. It acts on the
    // namespace it was opened in, so this must run after unshare.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failed("socket", errno);
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string problem;
    if (ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        problem = failed("SIOCGIFFLAGS lo", errno);
    } else {
        // SIOCSIFFLAGS sets the flags as a whole, so IFF_UP is added to those just read.
        request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        if (ioctl(fd, SIOCSIFFLAGS, &request) != 0) problem = failed("SIOCSIFFLAGS lo up", errno);
    }
    close(fd);
    return problem;
}

// A route message and room for its attributes.
struct RouteRequest {
    nlmsghdr header;
    rtmsg route;
    // Three attributes of 4 bytes each, with 4-byte headers, take 24 of these 64 bytes.
    char attributes[64];
};

// Appends one attribute at the aligned end of the message and grows nlmsg_len over it. The caller
// sets nlmsg_len to cover the two headers first and keeps the total within the attribute room.
// Here the length goes from 28 to 36, 44 and 52.
void addAttribute(RouteRequest& request, uint16_t type, const void* data, size_t length) {
    rtattr* attribute =
        reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request) + NLMSG_ALIGN(request.header.nlmsg_len));
    attribute->rta_type = type;
    attribute->rta_len = static_cast<uint16_t>(RTA_LENGTH(length));
    std::memcpy(RTA_DATA(attribute), data, length);
    request.header.nlmsg_len = NLMSG_ALIGN(request.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
}

// 255.255.255.255/32 dev lo src 127.0.0.1 in the main table, as
// `ip route add` makes it: RTM_NEWROUTE, answered by the kernel's
// acknowledgement or its error.
std::string routeBroadcastOverLoopback() {
    const unsigned loopback = if_nametoindex("lo");
    if (loopback == 0) return failed("if_nametoindex lo", errno);
    RouteRequest request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof(rtmsg));
    request.header.nlmsg_type = RTM_NEWROUTE;
    // NLM_F_ACK makes the kernel answer on success too, so the recv below has a message to wait
    // for. With NLM_F_EXCL a route already there is an error, not a silent success.
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL;
    request.header.nlmsg_seq = 1;
    request.route.rtm_family = AF_INET;
    request.route.rtm_dst_len = 32;
    request.route.rtm_table = RT_TABLE_MAIN;
    request.route.rtm_protocol = RTPROT_BOOT;
    request.route.rtm_scope = RT_SCOPE_LINK;
    request.route.rtm_type = RTN_UNICAST;
    // Addresses go into the message in network byte order, the interface index in host order.
    const in_addr_t broadcast = htonl(INADDR_BROADCAST);
    const in_addr_t source = htonl(INADDR_LOOPBACK);
    const uint32_t device = loopback;
    addAttribute(request, RTA_DST, &broadcast, sizeof(broadcast));
    addAttribute(request, RTA_PREFSRC, &source, sizeof(source));
    addAttribute(request, RTA_OIF, &device, sizeof(device));

    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return failed("netlink socket", errno);
    sockaddr_nl kernel{};
    // nl_pid stays 0, which addresses the kernel.
    kernel.nl_family = AF_NETLINK;
    std::string problem;
    if (sendto(fd, &request, request.header.nlmsg_len, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof(kernel)) < 0) {
        problem = failed("RTM_NEWROUTE", errno);
    } else {
        alignas(nlmsghdr) char reply[512];
        const ssize_t got = recv(fd, reply, sizeof(reply), 0);
        const nlmsghdr* answer = reinterpret_cast<const nlmsghdr*>(reply);
        if (got < 0) {
            problem = failed("RTM_NEWROUTE answer", errno);
        } else if (!NLMSG_OK(answer, static_cast<size_t>(got)) || answer->nlmsg_type != NLMSG_ERROR ||
                   answer->nlmsg_len < NLMSG_LENGTH(sizeof(nlmsgerr))) {
            problem = "RTM_NEWROUTE: no acknowledgement";
        } else if (const int error = static_cast<const nlmsgerr*>(NLMSG_DATA(answer))->error; error != 0) {
            problem = failed("RTM_NEWROUTE 255.255.255.255/32 dev lo src 127.0.0.1", -error);
        }
    }
    close(fd);
    return problem;
}

}  // namespace

LoopbackNamespace::LoopbackNamespace() {
    // The thread's own namespace (a thread may have left the process's).
    const int before = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (before < 0) {
        bUnavailable = true;
        why = "no network namespace of its own for the test: " + failed("/proc/thread-self/ns/net", errno);
        return;
    }
    if (unshare(CLONE_NEWNET) != 0) {
        // Kept before close, which may change errno.
        const int code = errno;
        close(before);
        bUnavailable = true;
        why = "no network namespace of its own for the test: " + failed("unshare(CLONE_NEWNET)", code) +
              " (it takes root, CAP_SYS_ADMIN)";
        return;
    }
    // Set only once the thread has moved, so the destructor does nothing after the early returns
    // above. If a step below fails, the thread is still taken back, and unavailable() stays false.
    previous = before;
    why = bringLoopbackUp();
    // The kernel takes no route over an interface that is down, so lo comes first.
    if (why.empty()) why = routeBroadcastOverLoopback();
    if (!why.empty()) why = "the test's network namespace is not set up: " + why;
}

LoopbackNamespace::~LoopbackNamespace() {
    if (previous < 0) return;
    if (setns(previous, CLONE_NEWNET) != 0)
        ADD_FAILURE() << "the thread stays in the test's network namespace: " << failed("setns", errno);
    close(previous);
}

// Only the variable's presence counts: set to 0 or to nothing, it still requires the port.
bool LoopbackNamespace::requiredByTheRun() { return std::getenv("OQA_REQUIRE_LAN_PORT") != nullptr; }
