/*
 * Checks the URL parser, the search for the end of a reply's head, and whole requests over real
 * loopback sockets. The usual request test fixes the proxy setting, starts a server with a canned
 * reply, calls httpRequest, and then compares the bytes the server received and the HttpResult
 * that came back. The proxy variable and the time limit outlive a single call, so small guard
 * objects set them and undo them when their scope ends. The later tests push the limits on total
 * time, address length and reply size.
 */
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Sets or clears http_proxy for one test and restores "not set" afterwards.
struct ProxySetting {
    explicit ProxySetting(const char* value) {
        // The last argument overwrites a value already in the environment. A null value clears the
        // variable instead, so a proxy configured on the machine running the tests cannot take the
        // requests away from the loopback server.
        if (value) setenv("http_proxy", value, 1);
        else unsetenv("http_proxy");
    }
    ~ProxySetting() { unsetenv("http_proxy"); }
};

// Changes the HTTP time limit for one scope. The initializer list reads the old limit into saved
// before the body sets the new one, so the destructor can put it back even when an ASSERT leaves
// the test early.
struct TimeoutSetting {
    explicit TimeoutSetting(int ms) : saved(getHttpTimeoutMilliseconds()) { setHttpTimeoutMilliseconds(ms); }
    ~TimeoutSetting() { setHttpTimeoutMilliseconds(saved); }
    int saved;
};

}  // namespace

// The path is the return value; scheme, host and port come back through the references. Missing
// parts get defaults, so "host:8080" yields http, port 8080 and the path "/". A port that is not a
// number becomes 0, not 80, and httpRequest refuses port 0 with EINVAL.
TEST(HttpClientTest, ParsesUrls) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"host/x/y.php", "http", "host", 80, "/x/y.php"},
        {"host:8080", "http", "host", 8080, "/"},
        {"https://web.example:443/a?b=1", "https", "web.example", 443, "/a?b=1"},
        {"http://h:abc/", "http", "h", 0, "/"},
        {"", "http", "", 80, "/"},
    };
    for (const Case& c : cases) {
        std::string scheme, host;
        // Starts at a value no case expects, so a parser that left the port unwritten would fail,
        // even in the case whose answer is 0.
        int port = -1;
        EXPECT_EQ(parseUrl(c.url, scheme, host, port), c.path) << c.url;
        EXPECT_EQ(scheme, c.scheme) << c.url;
        EXPECT_EQ(host, c.host) << c.url;
        EXPECT_EQ(port, c.port) << c.url;
    }
}

// The answer is the offset of the first body byte: "A\r\n\r\n" is five bytes long, so the body
// starts at 5. Bare newlines count as an empty line too. Without a complete empty line the answer
// is -1, even when only the last "\n" is still to come.
TEST(HttpClientTest, FindsHeaderEnd) {
    EXPECT_EQ(findHeaderEnd("A\r\n\r\nbody", 9), 5);
    EXPECT_EQ(findHeaderEnd("A\n\nbody", 7), 3);
    EXPECT_EQ(findHeaderEnd("A\r\nB\r\n", 6), -1);
    EXPECT_EQ(findHeaderEnd("A\r\n\r", 4), -1);
}

TEST(HttpClientTest, GetOfBareHostSendsTheExactHeadAndSplitsTheReply) {
    ProxySetting proxy(nullptr);
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\nX-Kind: test\r\n\r\nhello");
    HttpRequestData data;
    // httpKeepHeaders asks for the head in result.headers, which then holds the status line and
    // the closing empty line as well. The body is split off either way.
    HttpResult result = httpRequest(server.hostPort().c_str(), &data, httpGet, httpKeepHeaders);
    ASSERT_TRUE(server.waitForRequest());
    // The comparison is exact, so the order of the header lines is part of what is tested. The
    // Host line carries the address without the port, although the URL names one.
    EXPECT_EQ(server.request(),
              "GET / HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: hget/1.2\r\n"
              "Pragma: no-cache\r\nAccept: */*\r\n\r\n");
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_STREQ(result.statusCode, "200");
    EXPECT_STREQ(result.statusText, "OK");
    EXPECT_EQ(result.body, "hello");
    EXPECT_EQ(result.headers, "HTTP/1.0 200 OK\r\nX-Kind: test\r\n\r\n");
    EXPECT_GE(data.socket, 0);
}

TEST(HttpClientTest, PostWithOwnContentTypeSendsOneContentTypeLine) {
    ProxySetting proxy(nullptr);
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
    const char body[] = "a=1";
    HttpRequestData data;
    // The extra header is given without a line end; the client adds it and places the line between
    // Content-Length and User-Agent. httpNoFormContentType keeps the client from adding a
    // Content-Type of its own.
    data.extraHeader = "Content-Type: multipart/form-data; boundary=---------------------------7d33992b80330";
    data.body = reinterpret_cast<const uint8_t*>(body);
    // Counts the three characters but not the array's terminating NUL. This number goes out as
    // Content-Length and also decides how many bytes follow the head.
    data.bodyLength = 3;
    std::string url = server.hostPort() + "/qv5/nettest.php";
    HttpResult result = httpRequest(url.c_str(), &data, httpPost, httpNoFormContentType);
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_EQ(server.request(),
              "POST /qv5/nettest.php HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 3\r\n"
              "Content-Type: multipart/form-data; boundary=---------------------------7d33992b80330\r\n"
              "User-Agent: hget/1.2\r\nPragma: no-cache\r\nAccept: */*\r\n\r\na=1");
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(result.body, "");
}

TEST(HttpClientTest, PostWithoutBodyFails) {
    ProxySetting proxy(nullptr);
    // A working server stands behind the address, so the failure can only come from the missing
    // body.
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
    HttpResult result = httpRequest(server.hostPort().c_str(), nullptr, httpPost, 0);
    EXPECT_NE(result.errorCode, 0);
    EXPECT_EQ(result.errorText, "ERROR, invalid URL for POST request");
}

// An HTTP error status is not a failed request: 404 and 302 leave errorCode at 0, and the redirect
// is handed back with its body instead of being followed. The status text is cut to 31 characters.
// A reply without an empty line also gives errorCode 0, but with status and body empty, so callers
// have to look at statusCode too.
TEST(HttpClientTest, StatusLines) {
    ProxySetting proxy(nullptr);
    struct Case {
        const char* reply;
        const char* code;
        const char* text;
        const char* body;
    } cases[] = {
        {"HTTP/1.0 404 Not Found\r\n\r\n", "404", "Not Found", ""},
        {"HTTP/1.0 302 Found\r\nLocation: /x\r\n\r\nmoved", "302", "Found", "moved"},
        {"HTTP/1.0 200 A status text that is longer than thirty-one\r\n\r\nx", "200",
         "A status text that is longer th", "x"},
        {"HTTP/1.0 200 OK\r\nno empty line", "", "", ""},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server(c.reply);
        HttpResult result = httpRequest(server.hostPort().c_str(), nullptr, httpGet, 0);
        EXPECT_EQ(result.errorCode, 0) << c.reply;
        EXPECT_STREQ(result.statusCode, c.code) << c.reply;
        EXPECT_STREQ(result.statusText, c.text) << c.reply;
        EXPECT_EQ(result.body, c.body) << c.reply;
    }
}

// For HEAD the head itself is the answer and lands in body. A missing empty line therefore loses
// nothing here, whereas the same reply to a GET gives an empty body.
TEST(HttpClientTest, HeadWithoutEmptyLineAnswersTheWholeReplyAsHeader) {
    ProxySetting proxy(nullptr);
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\nno empty line");
    HttpResult result = httpRequest(server.hostPort().c_str(), nullptr, httpHead, 0);
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_EQ(server.request().substr(0, 16), "HEAD / HTTP/1.0\r");
    EXPECT_EQ(result.body, "HTTP/1.0 200 OK\r\nno empty line");
    EXPECT_STREQ(result.statusCode, "");
}

TEST(HttpClientTest, ProxyGetsTheWholeUrlAndFlagFourIgnoresIt) {
    LoopbackHttpServer proxyServer("HTTP/1.0 200 OK\r\n\r\nvia proxy");
    std::string proxyUrl = "http://" + proxyServer.hostPort() + "/";
    ProxySetting proxy(proxyUrl.c_str());
    // The host in this URL cannot be resolved, so an answer shows that only the proxy was
    // contacted. The Host line accordingly names the proxy's address, while the request line keeps
    // the whole URL.
    HttpResult result = httpRequest("http://web.invalid/qv5/nettest.php", nullptr, httpGet, 0);
    ASSERT_TRUE(proxyServer.waitForRequest());
    EXPECT_EQ(proxyServer.request(),
              "GET http://web.invalid/qv5/nettest.php HTTP/1.0\r\nHost: 127.0.0.1\r\n"
              "User-Agent: hget/1.2\r\nPragma: no-cache\r\nAccept: */*\r\n\r\n");
    EXPECT_EQ(result.body, "via proxy");

    LoopbackHttpServer direct("HTTP/1.0 200 OK\r\n\r\ndirect");
    std::string url = "http://" + direct.hostPort() + "/p";
    // http_proxy is still set at this point. Only the flag sends the request straight to the
    // second server, and with a plain path in the request line.
    HttpResult ignored = httpRequest(url.c_str(), nullptr, httpGet, httpIgnoreProxy);
    ASSERT_TRUE(direct.waitForRequest());
    EXPECT_EQ(direct.request().substr(0, 16), "GET /p HTTP/1.0\r");
    EXPECT_EQ(ignored.body, "direct");
}

TEST(HttpClientTest, BadProxyValuesFailLikeBadUrls) {
    // The values cover a scheme other than http, an empty host, port 0 and a port above 65535.
    // Kept in 16 bits, 70000 would turn into 70000 - 65536 = 4464, a port that could well be open.
    for (const char* value : {"ftp://127.0.0.1:21/", "http://:3128/", "http://127.0.0.1:0/", "http://127.0.0.1:70000/"}) {
        ProxySetting proxy(value);
        HttpResult result = httpRequest("http://web.invalid/", nullptr, httpGet, 0);
        EXPECT_EQ(result.errorCode, EINVAL) << value;
        EXPECT_EQ(result.body, "") << value;
    }
    // The same addresses as the page asked for, without a proxy: never
    // looked up or connected to (port 70000 is not 4464).
    for (const char* url : {"http://:3128/", "http://127.0.0.1:0/", "http://127.0.0.1:70000/"}) {
        ProxySetting proxy(nullptr);
        HttpResult result = httpRequest(url, nullptr, httpGet, 0);
        EXPECT_EQ(result.errorCode, EINVAL) << url;
        EXPECT_EQ(result.body, "") << url;
    }
}

// A host (or proxy) under the reserved top-level domain "invalid", the
// program's placeholder web host among them, is not looked up: it is unknown
// with the resolver's own words for a name that does not exist and the system
// error number for "no such entry" (never the resolver's negative code), and
// the same line on standard error as any unknown host.
TEST(HttpClientTest, HostUnderTheInvalidDomainIsUnknown) {
    struct Case {
        const char* proxy;
        const char* url;
        const char* host;
    } cases[] = {
        {nullptr, "http://web.invalid/qv5/nettest.php", "web.invalid"},
        {nullptr, "http://no-such-host.invalid:8080/", "no-such-host.invalid"},
        {nullptr, "x.INVALID/a", "x.INVALID"},
        {nullptr, "http://invalid./", "invalid."},
        {"http://proxy.invalid:3128/", "http://127.0.0.1:1/", "proxy.invalid"},
    };
    for (const Case& c : cases) {
        ProxySetting proxy(c.proxy);
        // Capturing has to begin before the request and end with GetCapturedStderr in the same
        // round, because googletest allows only one capture of the stream at a time.
        testing::internal::CaptureStderr();
        HttpResult result = httpRequest(c.url, nullptr, httpGet, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("Unknown host ") + c.host + "\n") << c.url;
        EXPECT_EQ(result.errorCode, 2) << c.url;
        EXPECT_EQ(result.errorText, "Name or service not known") << c.url;
        EXPECT_EQ(result.body, "") << c.url;
        EXPECT_STREQ(result.statusCode, "") << c.url;
    }
}

// Without a proxy an unsupported scheme is not reported as an error: errorCode stays 0 and only
// the empty status shows that nothing was fetched.
TEST(HttpClientTest, NonHttpSchemeWithoutProxyAnswersTheEmptyResult) {
    ProxySetting proxy(nullptr);
    HttpResult result = httpRequest("ftp://127.0.0.1/file", nullptr, httpGet, 0);
    EXPECT_EQ(result.errorCode, 0);
    EXPECT_EQ(result.errorText, "");
    EXPECT_STREQ(result.statusCode, "");
}

TEST(HttpClientTest, RefusedConnectionRecordsTheError) {
    ProxySetting proxy(nullptr);
    std::string url = "127.0.0.1:" + std::to_string(closedLoopbackPort());
    HttpResult result = httpRequest(url.c_str(), nullptr, httpGet, 0);
    EXPECT_EQ(result.errorCode, ECONNREFUSED);
    EXPECT_EQ(result.errorText, "Connection refused");
}

TEST(HttpClientTest, ServerThatNeverRepliesTimesOut) {
    ProxySetting proxy(nullptr);
    TimeoutSetting timeout(300);
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n", -1);
    auto began = std::chrono::steady_clock::now();
    HttpResult result = httpRequest(server.hostPort().c_str(), nullptr, httpGet, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(result.errorCode, ETIMEDOUT);
    EXPECT_EQ(result.errorText, "Connection timed out");
    // The lower bound sits a little under the 300 ms limit to allow for timer rounding; the upper
    // one is generous so that a loaded machine does not fail the test.
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 5.0);
    EXPECT_TRUE(server.waitForClientClose());
}

// The time limit holds for the whole reply: a server that sends a byte
// every 0.1 s, each well within it, is still cut off once it has passed.
TEST(HttpClientTest, AReplyDrippedOutTimesOutWhole) {
    ProxySetting proxy(nullptr);
    TimeoutSetting timeout(300);
    // The reply is 19 bytes of head and 100 of body, so at 0.1 s a byte it would take about 12 s.
    // A limit restarted by each received byte would never expire, and the 5 s bound below would
    // catch that.
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(100, 'x'), 0, 100);
    auto began = std::chrono::steady_clock::now();
    HttpResult result = httpRequest(server.hostPort().c_str(), nullptr, httpGet, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(result.errorCode, ETIMEDOUT);
    EXPECT_EQ(result.body, "");
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 5.0);
}

// A server that takes the connection and never reads: the request's bytes
// stop going out, and the time limit ends the wait for them.
TEST(HttpClientTest, ARequestNobodyReadsTimesOut) {
    ProxySetting proxy(nullptr);
    TimeoutSetting timeout(300);
    // Listens, so the connection is made, but never accepts it.
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    socklen_t length = sizeof address;
    // The port was left 0 for bind, which makes the system choose a free one; it is read back here
    // for the URL.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string url = "127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/qv5/crashreport.php";
    // More than the two ends' buffers hold.
    const std::string body(64u << 20, 'b');
    HttpRequestData data;
    data.body = reinterpret_cast<const uint8_t*>(body.data());
    data.bodyLength = static_cast<int>(body.size());
    auto began = std::chrono::steady_clock::now();
    HttpResult result = httpRequest(url.c_str(), &data, httpPost, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // Closed only after the request has returned. Closing earlier could reset the waiting
    // connection and end the request with another error than the timeout.
    close(listener);
    EXPECT_EQ(result.errorCode, ETIMEDOUT);
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 5.0);
}

// An address is cut to its first 8,192 bytes before it is used.
TEST(HttpClientTest, AnAddressIsCutTo8192Bytes) {
    ProxySetting proxy(nullptr);
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
    const std::string start = server.hostPort() + "/";
    // The 'a' run fills the address up to exactly 8192 bytes. With a 16-byte start that is 8176 of
    // them, and every 'b' lies past the cut, so none may show up in the request line.
    const std::string url = start + std::string(8192 - start.size(), 'a') + std::string(1000, 'b');
    HttpResult result = httpRequest(url.c_str(), nullptr, httpGet, 0);
    EXPECT_EQ(result.errorCode, 0);
    ASSERT_TRUE(server.waitForRequest());
    const std::string request = server.request();
    EXPECT_EQ(request.rfind("GET /" + std::string(8192 - start.size(), 'a') + " HTTP/1.0\r\n", 0), 0u)
        << request.substr(0, 80);
}

TEST(HttpClientTest, ReplyLargerThanTheCapFails) {
    ProxySetting proxy(nullptr);
    // 4 MiB of body plus the head is over the 4 MiB cap.
    LoopbackHttpServer big("HTTP/1.0 200 OK\r\n\r\n" + std::string(4 * 1024 * 1024, 'x'));
    HttpResult result = httpRequest(big.hostPort().c_str(), nullptr, httpGet, 0);
    EXPECT_EQ(result.errorCode, EFBIG);
    EXPECT_EQ(result.body, "");

    // A reply of several 64 KiB steps comes back whole.
    std::string body(200000, 'y');
    // A different last byte makes the end recognizable; in a uniform body a misplaced final piece
    // would go unnoticed.
    body[199999] = 'z';
    LoopbackHttpServer fits("HTTP/1.0 200 OK\r\n\r\n" + body);
    HttpResult whole = httpRequest(fits.hostPort().c_str(), nullptr, httpGet, 0);
    EXPECT_EQ(whole.errorCode, 0);
    EXPECT_EQ(whole.body, body);
}
