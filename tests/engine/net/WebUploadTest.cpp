/*
 * Runs WebUpload jobs against servers on the loopback interface and compares the raw request, the
 * reply, the end state and the error text. A job gets a host and path, optionally form parts, and
 * is started; a worker then does the transfer while the test thread polls. poll() answers 1 while
 * busy, then 2 for failure or 3 for success once, and 0 after that. The reply and error text stay
 * readable once the end state has been taken.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/WebUpload.h"
#include "platform/WideText.h"
#include "support/LoopbackHttpServer.h"

namespace {

// Polls from this thread as a screen would every frame; answers the first
// state other than busy.
int32_t pollUntilEnded(WebUpload& job) {
    // A job that hangs makes this return 1 after 20 seconds, so the caller's comparison with 2 or
    // 3 fails instead of blocking the run.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        int32_t state = job.poll();
        if (state != 1 || std::chrono::steady_clock::now() > until) return state;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::wstring wideText(const std::string& text) { return utf8ToWide(text); }

std::string replyText(const WebUpload& job) {
    const ByteBuffer& reply = job.getReply();
    return std::string(reinterpret_cast<const char*>(reply.data), size_t(reply.length));
}

// Takes http_proxy out of the process environment so that a proxy set on the machine does not come
// between a job and its loopback server. It has to be constructed before start(), and the variable
// is not put back.
struct NoProxy {
    NoProxy() { unsetenv("http_proxy"); }
};

// The Content-Type boundary behind the two extra dashes that multipart requires. The leading line
// break also opens the body, so it counts in Content-Length.
const char part[] = "\r\n-----------------------------7d33992b80330\r\n";

}  // namespace

TEST(WebUploadTest, FormWithStandardFieldsAndFilePostsTheExactBytes) {
    NoProxy noProxy;
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\nresult=ok\n");
    WebUpload job(wideText(server.hostPort()), L"/qv5/highscoreupload.php");
    job.addStandardFields();
    job.addFormPart(L"score", L"", "123", 3);
    // The zero byte and the line break show that file data is sent by its length and unaltered.
    const char file[] = {'\x00', '\x01', '\r', '\n'};
    job.addFormPart(L"data", L"a.bin", file, 4);
    job.start();
    EXPECT_EQ(pollUntilEnded(job), 3);
    EXPECT_EQ(job.poll(), 0);
    EXPECT_EQ(replyText(job), "result=ok\n");

    std::string body = std::string(part) + "Content-Disposition: form-data; name=\"platform\"\r\n\r\nLinux" + part +
                       "Content-Disposition: form-data; name=\"gameName\"\r\n\r\nQV5demo" + part +
                       "Content-Disposition: form-data; name=\"gameVersion\"\r\n\r\n5.05" + part +
                       "Content-Disposition: form-data; name=\"gamePatch\"\r\n\r\nzb" + part +
                       "Content-Disposition: form-data; name=\"score\"\r\n\r\n123" + part +
                       "Content-Disposition: form-data; name=\"data\"; filename=\"a.bin\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n" +
                       std::string(file, 4) + "\r\n-----------------------------7d33992b80330--\r\n";
    std::string expected = "POST /qv5/highscoreupload.php HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: " +
                           std::to_string(body.size()) +
                           "\r\nContent-Type: multipart/form-data; boundary=---------------------------7d33992b80330"
                           "\r\nUser-Agent: hget/1.2\r\nPragma: no-cache\r\nAccept: */*\r\n\r\n" +
                           body;
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_EQ(server.request(), expected);
}

TEST(WebUploadTest, JobWithoutPartsFetchesBasePlusPath) {
    NoProxy noProxy;
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n");
    // No part is added, so the request is a GET without Content-Length or Content-Type. An empty
    // reply still ends in state 3.
    WebUpload job(wideText(server.hostPort()), L"/qv5/nettest.php");
    job.start();
    EXPECT_EQ(pollUntilEnded(job), 3);
    EXPECT_EQ(job.getReply().length, 0);
    ASSERT_TRUE(server.waitForRequest());
    EXPECT_EQ(server.request(),
              "GET /qv5/nettest.php HTTP/1.0\r\nHost: 127.0.0.1\r\nUser-Agent: hget/1.2\r\n"
              "Pragma: no-cache\r\nAccept: */*\r\n\r\n");
}

TEST(WebUploadTest, StatusCodesOutside200To299Fail) {
    NoProxy noProxy;
    // 199, 200, 299 and 300 mark both edges of the accepted range. 2x0 fails although it begins
    // with 2, and goes into the message as received; the 302 is reported, not followed.
    struct Case {
        const char* reply;
        int32_t state;
        const wchar_t* error;
    } cases[] = {
        {"HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\n", 2, L"Failed with HTTP status code 302 (Found)"},
        {"HTTP/1.0 404 Not Found\r\n\r\n", 2, L"Failed with HTTP status code 404 (Not Found)"},
        {"HTTP/1.0 2x0 Odd\r\n\r\n", 2, L"Failed with HTTP status code 2x0 (Odd)"},
        {"HTTP/1.0 199 Early\r\n\r\n", 2, L"Failed with HTTP status code 199 (Early)"},
        {"HTTP/1.0 300 Choices\r\n\r\n", 2, L"Failed with HTTP status code 300 (Choices)"},
        {"HTTP/1.0 200 OK\r\n\r\n", 3, L""},
        {"HTTP/1.0 299 Fine\r\n\r\nx", 3, L""},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server(c.reply);
        WebUpload job(wideText(server.hostPort()), L"/qv5/crashreport.php");
        job.addFormPart(L"log", L"", "x", 1);
        job.start();
        EXPECT_EQ(pollUntilEnded(job), c.state) << c.reply;
        EXPECT_EQ(job.getErrorText(), c.error) << c.reply;
        EXPECT_EQ(job.poll(), 0) << c.reply;
    }
}

TEST(WebUploadTest, RefusedConnectionFailsWithTheClientsError) {
    NoProxy noProxy;
    // The 111 expected below is ECONNREFUSED on Linux; other platforms number it differently.
    WebUpload job(L"127.0.0.1:" + std::to_wstring(closedLoopbackPort()), L"/qv5/careerupload.php");
    job.start();
    EXPECT_EQ(pollUntilEnded(job), 2);
    EXPECT_EQ(job.getErrorText(), L"Request failed (error 111:Connection refused)");
}

// The placeholder web host is never looked up: the job fails as for a host
// that the resolver does not know, in the same words, with a system error
// number rather than the resolver's negative code.
TEST(WebUploadTest, PlaceholderHostFailsAsUnknown) {
    NoProxy noProxy;
    WebUpload job(L"web.invalid", L"/qv5/nettest.php");
    job.start();
    EXPECT_EQ(pollUntilEnded(job), 2);
    EXPECT_EQ(job.getErrorText(), L"Request failed (error 2:Name or service not known)");
}

TEST(WebUploadTest, SeveralJobsRunAtOnce) {
    NoProxy noProxy;
    LoopbackHttpServer first("HTTP/1.0 200 OK\r\n\r\none", 100);
    LoopbackHttpServer second("HTTP/1.0 200 OK\r\n\r\ntwo", 100);
    WebUpload a(wideText(first.hostPort()), L"/a");
    WebUpload b(wideText(second.hostPort()), L"/b");
    a.start();
    b.start();
    EXPECT_EQ(pollUntilEnded(a), 3);
    // Job b may have ended while a was being polled; its end state waits until b itself is polled.
    EXPECT_EQ(pollUntilEnded(b), 3);
    EXPECT_EQ(replyText(a), "one");
    EXPECT_EQ(replyText(b), "two");
}

TEST(WebUploadTest, JobDeletedWhileBusyLetsItsWorkerFinish) {
    NoProxy noProxy;
    LoopbackHttpServer server("HTTP/1.0 200 OK\r\n\r\n" + std::string(100000, 'r'), 200);
    auto job = std::make_unique<WebUpload>(wideText(server.hostPort()), L"/qv5/nettest.php");
    job->addFormPart(L"n", L"", "1", 1);
    job->start();
    EXPECT_EQ(job->poll(), 1);
    // Waiting for the request makes sure that the worker is under way when the job is deleted.
    ASSERT_TRUE(server.waitForRequest());
    job.reset();
    // The worker still reads the reply into the job's data and writes its state.
    EXPECT_TRUE(server.waitForClientClose());
    // Closing the connection need not be the worker's last step, so the pause leaves it time to
    // write its state before the test ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}
