#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class CurlLibrary;

struct HttpRequest {
    std::string method;  // "GET" or "POST"
    std::string path;    // below the base address, starting with '/'
    std::string body;    // JSON, sent with POST
    std::string token;   // sent as the bearer token when not empty; never logged
};

struct HttpResponse {
    enum class Transport {
        Answered,     // the server sent a status, whatever it was
        Unreachable,  // no connection: refused, no such host, no route
        TimedOut,     // the connect or total timeout ran out
        Failed,       // anything else: a broken or oversized answer, a TLS failure
    };
    Transport transport = Transport::Failed;
    long status = 0;
    std::string body;
    std::string error;  // why the transport failed, for the log
};

// Sends HTTP requests one after another on a worker thread of its own, so that no caller ever waits for
// the network, and hands each answer back on the thread that calls Deliver (the main thread, once a
// frame). Requests are sent in the order they were made. Destroying the client gives the requests
// already made a short grace to reach the server (a score reported just before the game quits is not
// lost), then aborts what is left and joins the worker; no callback runs once destruction begins.
// Without libcurl (it is loaded when the first client is made) no worker starts, and every request is
// answered Unreachable, with the reason the library could not be loaded, at the next Deliver.
class HttpClient {
public:
    // The library the package depends on.
    static constexpr const char* kCurlLibrary = "libcurl.so.4";

    struct Settings {
        std::string baseUrl;  // without a trailing '/'
        long connectTimeoutMs = 3000;
        long timeoutMs = 10000;
        std::string curlLibrary = kCurlLibrary;
    };
    using Done = std::function<void(HttpResponse)>;

    // Answers above this size are refused (Failed): the server never sends so much.
    static constexpr std::size_t kMostResponseBytes = 1 << 20;
    // How long destruction lets the requests already made go on.
    static constexpr int kClosingGraceMs = 1500;

    explicit HttpClient(Settings settings);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Done done);
    // Runs the callbacks of the requests that have finished, in the order they finished. A callback may
    // send more; their answers come at a later Deliver.
    void Deliver();
    // Requests sent and not yet delivered.
    std::size_t Outstanding() const { return outstanding.load(); }
    // Whether requests can go out at all: libcurl was loaded.
    bool CanSend() const { return curl != nullptr; }
    // Why libcurl could not be loaded, or empty.
    const std::string& LoadProblem() const { return loadProblem; }

private:
    struct Job {
        HttpRequest request;
        Done done;
    };

    void Work();
    HttpResponse Perform(const HttpRequest& request);
    // Closing and past the grace: what is on the wire is abandoned.
    bool OutOfTime() const;

    const Settings settings;
    std::string loadProblem;
    std::shared_ptr<const CurlLibrary> curl;
    void* multi = nullptr;  // the curl multi handle; polled so that Stop can wake it
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queue;
    std::vector<std::pair<Done, HttpResponse>> finished;
    std::atomic<bool> closing{false};
    std::chrono::steady_clock::time_point closingDeadline;
    std::atomic<std::size_t> outstanding{0};
    std::thread worker;
};

}  // namespace platform
