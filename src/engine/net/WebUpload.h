#pragma once
// One HTTP request to the web server, run on a thread of its own. The owner
// polls the state every frame and reads the reply or error text once the job
// has ended. Deleting a busy job is safe: its worker keeps the job's data
// alive until it is done.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ByteBuffer.h"

class WebUpload {
public:
    enum State : int32_t { idle = 0, busy = 1, failed = 2, done = 3 };

    WebUpload(const std::wstring& baseUrl, const std::wstring& path);
    virtual ~WebUpload();
    WebUpload(const WebUpload&) = delete;
    WebUpload& operator=(const WebUpload&) = delete;

    void addStandardFields();
    void addFormPart(const std::wstring& name, const std::wstring& fileName, const void* bytes, int length);
    void start();
    // The state; failed or done is answered once, then idle.
    int32_t poll();

    // Valid after poll answered failed / done.
    const std::wstring& getErrorText() const;
    const ByteBuffer& getReply() const;

private:
    struct Job {
        std::wstring errorText;
        ByteBuffer reply;
        std::string url;
        std::vector<uint8_t> body;
        // Written last by the worker, with release order.
        std::atomic<int32_t> state{idle};
    };

    std::shared_ptr<Job> job;
    std::wstring baseUrl;
    std::wstring path;

    static void* runUpload(void* job);
};
