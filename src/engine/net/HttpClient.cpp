/*
 * Performs one blocking HTTP/1.0 request over an IPv4 TCP socket and returns the split reply.
 * httpRequest() picks the target from the URL or the proxy, looks the name up, connects, sends
 * head and body, reads until the server closes, then cuts the reply at the blank line. The socket
 * is non-blocking, and each wait goes through waitFor() against one common deadline, so the
 * timeout covers connecting, sending and receiving together. Failures come back in the result's
 * error fields.
 */
#include "engine/net/HttpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fcntl.h>
#include <netinet/in.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "platform/NetAddress.h"

namespace {

// Atomic, so it can be set while another thread makes a request; each request reads it once, when
// it works out its deadline.
std::atomic<int> timeoutMs{30000};

constexpr size_t maxUrlBytes = 8192;
constexpr size_t readPiece = 8192;

std::string errnoText(int code) {
    char text[256];
    // GNU strerror_r returns the text, which may not be in the buffer.
    return strerror_r(code, text, sizeof(text));
}

void recordError(HttpResult& result, int code) {
    result.errorCode = code;
    result.errorText = errnoText(code);
}

void fail(HttpResult& result, int code, const char* text) {
    result.errorCode = code;
    result.errorText = text;
}

// The error number shown for a failed name lookup: the resolver's own codes
// are negative and mean nothing to a reader, so the nearest errno stands in
// while the text stays the resolver's.
int lookupErrno(int gai) {
    switch (gai) {
        case EAI_AGAIN: return EAGAIN;
        case EAI_MEMORY: return ENOMEM;
        default: return ENOENT;
    }
}

// Host non-empty, port 1..65535.
bool validTarget(const std::string& host, int port) {
    return !host.empty() && port > 0 && port <= 65535;
}

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll() takes a negative timeout as waiting without limit.
int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// Waits for the event until the deadline: 1 ready, 0 timed out, -1 error.
int waitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        int n = poll(&p, 1, remainingMs(deadline));
        // A signal restarts the wait with the time that is left, so interruptions don't extend the
        // deadline.
        if (n < 0 && errno == EINTR) continue;
        // An error or hang-up on the socket also counts as ready; the caller's next socket call
        // then gives the actual error.
        return n > 0 ? 1 : n;
    }
}

// send() may take only part of the bytes, so the loop moves on by what was accepted and waits
// again for room. False means the error is already recorded in result; the caller still has to
// close the socket.
bool writeAll(int fd, const char* bytes, size_t n, Clock::time_point deadline, HttpResult& result) {
    while (n > 0) {
        int w = waitFor(fd, POLLOUT, deadline);
        if (w == 0) { recordError(result, ETIMEDOUT); return false; }
        if (w < 0) { recordError(result, errno); return false; }
        // MSG_NOSIGNAL makes a connection closed by the peer an EPIPE error here instead of a
        // SIGPIPE, which would end the process by default.
        ssize_t sent = send(fd, bytes, n, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
            recordError(result, errno);
            return false;
        }
        bytes += sent;
        n -= size_t(sent);
    }
    return true;
}

}  // namespace

void setHttpTimeoutMilliseconds(int ms) { timeoutMs.store(ms); }
int getHttpTimeoutMilliseconds() { return timeoutMs.load(); }

// Splits a URL and returns its path, query included. For "host:8080/x" without a scheme it sets
// scheme "http", host "host" and port 8080, and returns "/x". Nothing is validated here: the
// caller checks scheme, host and port.
std::string parseUrl(const std::string& url, std::string& scheme, std::string& host, int& port) {
    std::string rest;
    size_t mark = url.find("://");
    if (mark != std::string::npos) {
        scheme = url.substr(0, mark);
        rest = url.substr(mark + 3);
    } else {
        scheme = "http";
        rest = url;
    }
    size_t slash = rest.find('/');
    std::string hostPart = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? "/" : rest.substr(slash);
    // Only the part before the first slash is searched, so a colon in the path isn't taken for a
    // port.
    size_t colon = hostPart.find(':');
    if (colon != std::string::npos) {
        // Text that is no number gives port 0, which validTarget() rejects.
        port = std::atoi(hostPart.c_str() + colon + 1);
        host = hostPart.substr(0, colon);
    } else {
        port = 80;
        host = hostPart;
    }
    return path;
}

// Returns the offset just past the blank line, or -1 when there is none. Line ends may be CRLF or
// a bare LF: in "A\r\n\r\nB" the LF at index 2 is followed by CR and LF, so the result is 5, the
// index of B.
long findHeaderEnd(const char* reply, size_t length) {
    for (size_t i = 0; i < length; i++) {
        if (reply[i] != '\n') continue;
        if (i + 1 < length && reply[i + 1] == '\n') return long(i + 2);
        if (i + 2 < length && reply[i + 1] == '\r' && reply[i + 2] == '\n') return long(i + 3);
    }
    return -1;
}

HttpResult httpRequest(const char* urlText, HttpRequestData* data, int method, int flags) {
    HttpResult result;
    std::string url = urlText ? urlText : "";
    if (url.size() > maxUrlBytes) url.resize(maxUrlBytes);

    std::string scheme, host, path;
    int port = 0;
    const char* proxy = (flags & httpIgnoreProxy) ? nullptr : std::getenv("http_proxy");
    // An empty http_proxy counts as unset.
    if (proxy && *proxy) {
        std::string proxyScheme;
        parseUrl(proxy, proxyScheme, host, port);
        if (strcasecmp(proxyScheme.c_str(), "http") != 0 || !validTarget(host, port)) {
            std::fprintf(stderr, "Invalid http_proxy %s\n", proxy);
            fail(result, EINVAL, "Invalid proxy");
            return result;
        }
        // A proxy is sent the whole URL in the request line, since it has to find the target
        // itself; this is also how schemes other than http get through.
        path = url;
    } else {
        path = parseUrl(url, scheme, host, port);
        if (strcasecmp(scheme.c_str(), "http") != 0) {
            std::fprintf(stderr, "http_request cannot operate on %s URLs without a proxy\n", scheme.c_str());
            return result;
        }
        if (!validTarget(host, port)) {
            std::fprintf(stderr, "Invalid URL %s\n", url.c_str());
            fail(result, EINVAL, "Invalid URL");
            return result;
        }
    }

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A name under the reserved domain "invalid" (the placeholder web host
    // among them) is not found, as the resolver would say, without a query.
    int gai = NetAddress::isInvalidDomain(host) ? EAI_NONAME : getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (gai != 0 || !found) {
        std::fprintf(stderr, "Unknown host %s\n", host.c_str());
        if (gai == EAI_SYSTEM && errno != 0) {
            recordError(result, errno);
        } else {
            // A lookup that succeeds without an address is reported as an unknown name.
            if (gai == 0) gai = EAI_NONAME;
            fail(result, lookupErrno(gai), gai_strerror(gai));
        }
        if (found) freeaddrinfo(found);
        return result;
    }
    sockaddr_in address{};
    // The copy relies on the AF_INET hint, which makes the address a sockaddr_in. Only the first
    // address found is tried.
    std::memcpy(&address, found->ai_addr, sizeof(address));
    freeaddrinfo(found);
    address.sin_port = htons(uint16_t(port));

    // The clock starts after the name lookup, so time spent in getaddrinfo() isn't covered by the
    // timeout.
    auto deadline = Clock::now() + std::chrono::milliseconds(getHttpTimeoutMilliseconds());

    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        recordError(result, errno);
        return result;
    }
    // The caller sees the descriptor but doesn't own it: each return path from here on closes it.
    if (data) data->socket = fd;
    // Without O_NONBLOCK, connect() could block past the deadline; with it, a pending connection
    // gives EINPROGRESS and waitFor() does the waiting.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno != EINPROGRESS) {
            recordError(result, errno);
            close(fd);
            return result;
        }
        // A socket turns writable when the connection fails as well as when it succeeds, so
        // SO_ERROR decides; 0 means connected.
        int w = waitFor(fd, POLLOUT, deadline);
        int err = 0;
        socklen_t len = sizeof(err);
        if (w == 0) err = ETIMEDOUT;
        else if (w < 0) err = errno;
        else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err != 0) {
            recordError(result, err);
            close(fd);
            return result;
        }
    }

    std::string head;
    if (method == httpPost) {
        // A length of 0 is accepted as long as body isn't null; writeAll() then sends nothing.
        if (!data || !data->body || data->bodyLength < 0) {
            recordError(result, errno != 0 ? errno : EINVAL);
            result.errorText = "ERROR, invalid URL for POST request";
            std::fprintf(stderr, "ERROR: invalid URL for POST request, no content found\n");
            close(fd);
            return result;
        }
        head = "POST " + path + " HTTP/1.0\r\n";
        head += "Host: " + host + "\r\n";
        head += "Content-Length: " + std::to_string(data->bodyLength) + "\r\n";
        if (!(flags & httpNoFormContentType)) head += "Content-Type: application/x-www-form-urlencoded\r\n";
        // extraHeader must come without a final line break, as one is added here; a second would
        // end the header block early.
        if (data->extraHeader) head += std::string(data->extraHeader) + "\r\n";
        head += "User-Agent: hget/1.2\r\nPragma: no-cache\r\nAccept: */*\r\n\r\n";
    } else {
        head = (method == httpHead ? "HEAD " : "GET ") + path + " HTTP/1.0\r\n";
        head += "Host: " + host + "\r\n";
        head += "User-Agent: hget/1.2\r\n";
        if (data && data->extraHeader) head += std::string(data->extraHeader) + "\r\n";
        head += "Pragma: no-cache\r\nAccept: */*\r\n\r\n";
    }

    // The body goes out only after the whole head was sent, and both share the deadline.
    if (!writeAll(fd, head.data(), head.size(), deadline, result) ||
        (method == httpPost &&
         !writeAll(fd, reinterpret_cast<const char*>(data->body), size_t(data->bodyLength), deadline, result))) {
        close(fd);
        return result;
    }

    std::string reply;
    char piece[readPiece];
    // The request is HTTP/1.0, so the server marks the end of the reply by closing the connection;
    // a Content-Length in the reply isn't looked at.
    for (;;) {
        int w = waitFor(fd, POLLIN, deadline);
        if (w <= 0) {
            recordError(result, w == 0 ? ETIMEDOUT : errno);
            close(fd);
            return result;
        }
        ssize_t got = recv(fd, piece, sizeof(piece), 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) break;
        // Checked before appending, so the reply, headers included, never grows beyond
        // httpMaxReplyBytes. On overflow the pieces already read are dropped.
        if (reply.size() + size_t(got) > httpMaxReplyBytes) {
            std::fprintf(stderr, "ERROR: reply longer than %zu bytes\n", httpMaxReplyBytes);
            fail(result, EFBIG, "Reply too large");
            close(fd);
            return result;
        }
        reply.append(piece, size_t(got));
    }
    close(fd);

    long end = findHeaderEnd(reply.data(), reply.size());
    // Without a blank line the whole reply counts as header: the body stays empty except for HEAD,
    // and no status is parsed.
    size_t headerLength = end < 0 ? reply.size() : size_t(end);
    if (end >= 0) {
        size_t space = reply.find(' ');
        if (space != std::string::npos && space < headerLength) {
            size_t lineEnd = reply.find_first_of("\r\n", space + 1);
            if (lineEnd == std::string::npos) lineEnd = headerLength;
            // For "HTTP/1.0 404 Not Found" the first space is at 8 and the line ends at 22, so
            // codeEnd is 12, the code is "404" and the text from 13 on is "Not Found". A shorter
            // code stops at the line end.
            size_t codeEnd = std::min(space + 1 + 3, lineEnd);
            std::string code = reply.substr(space + 1, codeEnd - (space + 1));
            std::memcpy(result.statusCode, code.data(), code.size());
            if (codeEnd + 1 < lineEnd) {
                // Longer text is cut so that the last byte of statusText is left unwritten for the
                // terminator.
                size_t n = std::min<size_t>(lineEnd - (codeEnd + 1), sizeof(result.statusText) - 1);
                std::memcpy(result.statusText, reply.data() + codeEnd + 1, n);
            }
        }
    }
    if (method == httpHead) {
        // A HEAD reply has no body of its own, so the header block is handed back in body,
        // whatever httpKeepHeaders says.
        result.body = reply.substr(0, headerLength);
        return result;
    }
    if (flags & httpKeepHeaders) {
        result.headers = reply.substr(0, headerLength);
        result.hasHeaders = true;
    }
    // headerLength is at most the reply's size, so substr() can't throw; at equality the body is
    // empty.
    result.body = reply.substr(headerLength);
    return result;
}
