/*
 * Sends a multipart form, or a plain GET when no part was added, from a detached worker thread.
 * The owner adds its parts first, then starts the job and polls it. Both threads share one
 * reference-counted job without a lock: the owner fills in the request before the thread exists,
 * the worker fills in the result, and the atomic state hands that result back. The body must
 * therefore not be touched once the job has started.
 */
#include "engine/net/WebUpload.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>

#include "engine/net/HttpClient.h"
#include "platform/Platform.h"
#include "platform/Utf8Field.h"
#include "platform/WideText.h"

namespace {

// The request header names this string bare, while in the body two more hyphens precede it, so
// both must be built from the same constant.
const char boundary[] = "---------------------------7d33992b80330";

void appendText(std::vector<uint8_t>& body, const std::string& text) {
    body.insert(body.end(), text.begin(), text.end());
}

// The UTF-8 of the text, cut by whole characters to fit size bytes with a terminator.
std::string fitted(const std::wstring& text, int size) {
    // The field starts zeroed and strnlen is bounded by its size, so the length found never runs
    // past the buffer.
    std::vector<char> field(size_t(size), 0);
    toUtf8Field(field.data(), size, text);
    return std::string(field.data(), strnlen(field.data(), field.size()));
}

}  // namespace

WebUpload::WebUpload(const std::wstring& baseUrl, const std::wstring& path)
    : job(std::make_shared<Job>()), baseUrl(baseUrl), path(path) {}

WebUpload::~WebUpload() = default;

void WebUpload::addFormPart(const std::wstring& name, const std::wstring& fileName, const void* bytes, int length) {
    std::vector<uint8_t>& body = job->body;
    // The leading line break ends the data of the part before, which is why no part writes one
    // after its own bytes.
    appendText(body, std::string("\r\n--") + boundary + "\r\n");
    appendText(body, "Content-Disposition: form-data; name=\"" + wideToUtf8(name) + "\"");
    if (!fileName.empty()) {
        appendText(body, "; filename=\"" + wideToUtf8(fileName) + "\"\r\nContent-Type: application/octet-stream");
    }
    appendText(body, "\r\n\r\n");
    // Null bytes or a length of zero or less leave a part with headers and an empty value.
    if (bytes && length > 0) {
        const uint8_t* p = static_cast<const uint8_t*>(bytes);
        body.insert(body.end(), p, p + length);
    }
}

void WebUpload::addStandardFields() {
    const std::string values[4] = {fitted(getPlatformName(), 256), fitted(OQA_PRODUCT_ID, 32),
                                   fitted(OQA_VERSION, 16), fitted(OQA_PATCH_TAG, 256)};
    const wchar_t* names[4] = {L"platform", L"gameName", L"gameVersion", L"gamePatch"};
    for (int i = 0; i < 4; i++) addFormPart(names[i], L"", values[i].data(), int(values[i].size()));
}

void WebUpload::start() {
    // The closing boundary has two extra hyphens at its end. An empty body is left empty, because
    // runUpload takes that as the sign to send a GET.
    if (!job->body.empty()) appendText(job->body, std::string("\r\n--") + boundary + "--\r\n");
    job->url = wideToUtf8(baseUrl + path);
    // Set before the thread is created; set afterwards, it could overwrite the done or failed of a
    // quick worker and leave the owner polling forever.
    job->state.store(busy, std::memory_order_release);
    // The worker holds its own reference, so that deleting a busy job is safe.
    auto* held = new std::shared_ptr<Job>(job);
    pthread_t thread;
    int rc = pthread_create(&thread, nullptr, &WebUpload::runUpload, held);
    if (rc != 0) {
        // No worker took over the reference, so it is freed here. The error text is written before
        // the state, in the same order as in the worker.
        delete held;
        job->errorText = formatString(L"Error creating thread (result=%d)", rc);
        job->state.store(failed, std::memory_order_release);
        return;
    }
    // Nobody joins the thread; the owner learns of its end through the state alone.
    pthread_detach(thread);
}

void* WebUpload::runUpload(void* arg) {
    // Takes over the heap-held reference and drops it on return, which frees the job if the
    // WebUpload is already gone.
    std::unique_ptr<std::shared_ptr<Job>> held(static_cast<std::shared_ptr<Job>*>(arg));
    Job& j = **held;
    HttpResult result;
    if (!j.body.empty()) {
        HttpRequestData data;
        std::string header = std::string("Content-Type: multipart/form-data; boundary=") + boundary;
        // extraHeader is a raw pointer into header, so that string has to live until httpRequest
        // returns.
        data.extraHeader = header.c_str();
        data.body = j.body.data();
        data.bodyLength = int32_t(j.body.size());
        result = httpRequest(j.url.c_str(), &data, httpPost, httpNoFormContentType);
    } else {
        result = httpRequest(j.url.c_str(), nullptr, httpGet, 0);
    }
    int32_t end;
    if (result.errorCode != 0) {
        j.errorText = formatString(L"Request failed (error %d:%ls)", result.errorCode,
                                   utf8ToWide(result.errorText).c_str());
        end = failed;
    } else {
        // The status is built digit by digit: "204" gives 2, 20, 204. Text that is not exactly
        // three digits, such as "20" or "2x4", gives 0 and fails the range check below.
        int code = 0;
        bool digits = std::strlen(result.statusCode) == 3;
        for (int i = 0; i < 3 && digits; i++) {
            if (result.statusCode[i] < '0' || result.statusCode[i] > '9') digits = false;
            else code = code * 10 + (result.statusCode[i] - '0');
        }
        if (!digits) code = 0;
        if (code < 200 || code > 299) {
            j.errorText = formatString(L"Failed with HTTP status code %ls (%ls)",
                                       utf8ToWide(result.statusCode).c_str(),
                                       utf8ToWide(result.statusText).c_str());
            end = failed;
        } else {
            if (!result.body.empty()) j.reply.append(result.body.data(), int(result.body.size()));
            end = done;
        }
    }
    // The release store comes after errorText and reply are complete; the acquire load in poll
    // then sees them whole.
    j.state.store(end, std::memory_order_release);
    return nullptr;
}

int32_t WebUpload::poll() {
    int32_t s = job->state.load(std::memory_order_acquire);
    if (s == failed || s == done) {
        // Relaxed is enough, since the worker writes nothing after its final state. The texts stay
        // in the job and can still be read after this reset.
        job->state.store(idle, std::memory_order_relaxed);
    }
    return s;
}

const std::wstring& WebUpload::getErrorText() const { return job->errorText; }
const ByteBuffer& WebUpload::getReply() const { return job->reply; }
