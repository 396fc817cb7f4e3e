#pragma once
// A small blocking HTTP/1.0 client: one call sends one request over a TCP
// socket and reads the whole reply until the server closes the connection.
// Each call keeps its own socket and buffers, so several threads may call it.
#include <cstddef>
#include <cstdint>
#include <string>

// Optional data of a request.
struct HttpRequestData {
    // One header line without its line end, or nullptr.
    const char* extraHeader = nullptr;
    const uint8_t* body = nullptr;
    int32_t bodyLength = 0;
    // Out: the request's socket descriptor once it exists.
    int32_t socket = -1;
};

enum HttpMethod : int { httpGet = 2, httpHead = 3, httpPost = 4 };

enum HttpFlags : int {
    httpKeepHeaders = 1,
    httpNoFormContentType = 2,
    httpIgnoreProxy = 4,
};

struct HttpResult {
    // The reply body; for HEAD the header text.
    std::string body;
    // Only with httpKeepHeaders.
    std::string headers;
    bool hasHeaders = false;
    // errno of the failing step (or the look-up's code); 0 when none.
    int32_t errorCode = 0;
    std::string errorText;
    char statusCode[4] = {};
    char statusText[32] = {};
};

// Time allowed for connecting and for the whole reply; 30 s by default.
void setHttpTimeoutMilliseconds(int ms);
int getHttpTimeoutMilliseconds();

// Replies longer than this fail.
inline constexpr size_t httpMaxReplyBytes = 4 * 1024 * 1024;

HttpResult httpRequest(const char* url, HttpRequestData* data, int method, int flags);

// Splits a URL into scheme, host and port; returns the path.
std::string parseUrl(const std::string& url, std::string& scheme, std::string& host, int& port);

// Offset just after the empty line that ends the header, or -1.
long findHeaderEnd(const char* reply, size_t length);
