/*
 * Runs HTTP requests through libcurl on one worker thread and hands the answers back to whichever
 * thread calls Deliver. Send puts a job on the queue, Work takes it off and Perform carries it
 * out, and the answer waits in the finished list. One mutex guards both lists, and it is not held
 * during a transfer or a callback.
 */
#include "platform/services/online/http_client.hpp"

#include "platform/services/online/curl_library.hpp"

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

// Longest wait in one poll of the connection; the worker is woken earlier when the client stops.
constexpr int kPollMs = 1000;
// While closing, the grace's end is checked this often.
constexpr int kClosingPollMs = 20;

// libcurl may call this several times for one answer, so the limit is on the total: 1048576 bytes
// are accepted, one more is refused and ends as Failed.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto& body = *static_cast<std::string*>(target);
    const std::size_t bytes = size * count;
    // Returning less than was given aborts the transfer with CURLE_WRITE_ERROR.
    if (body.size() + bytes > HttpClient::kMostResponseBytes) return 0;
    body.append(data, bytes);
    return bytes;
}

HttpResponse::Transport TransportOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpResponse::Transport::Answered;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpResponse::Transport::Unreachable;
        case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Transport::TimedOut;
        default: return HttpResponse::Transport::Failed;
    }
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using Headers = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

HttpResponse Unsent(const std::string& why) {
    HttpResponse response;
    response.transport = HttpResponse::Transport::Unreachable;
    response.error = "libcurl cannot be loaded: " + why;
    return response;
}

}  // namespace

// The multi handle must exist before the worker starts, since Perform uses it without a lock. It
// outlives single requests, which lets libcurl reuse an open connection for the next one.
HttpClient::HttpClient(Settings settings) : settings(std::move(settings)) {
    curl = CurlLibrary::Load(this->settings.curlLibrary, loadProblem);
    if (!curl) return;
    multi = curl->multi_init();
    worker = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
    if (!curl) return;
    {
        std::lock_guard lock(mutex);
        // The deadline is written before the flag, because OutOfTime reads it without the lock as
        // soon as it sees the flag set.
        closingDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClosingGraceMs);
        closing = true;
    }
    // The worker may be asleep in either of two places: waiting for a job, or polling a transfer.
    // Each needs its own wake-up, or the join could wait up to a full poll longer.
    wake.notify_all();
    curl->multi_wakeup(static_cast<CURLM*>(multi));
    worker.join();
    curl->multi_cleanup(static_cast<CURLM*>(multi));
}

void HttpClient::Send(HttpRequest request, Done done) {
    ++outstanding;
    if (!curl) {
        std::lock_guard lock(mutex);
        finished.emplace_back(std::move(done), Unsent(loadProblem));
        return;
    }
    {
        std::lock_guard lock(mutex);
        queue.push_back({std::move(request), std::move(done)});
    }
    wake.notify_one();
}

void HttpClient::Deliver() {
    std::vector<std::pair<Done, HttpResponse>> ready;
    {
        std::lock_guard lock(mutex);
        // Taking the list out under the lock lets callbacks run without it, so a callback can call
        // Send, which locks the same mutex.
        ready.swap(finished);
    }
    for (auto& [done, response] : ready) {
        --outstanding;
        if (done) done(std::move(response));
    }
}

void HttpClient::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return closing || !queue.empty(); });
            // With the queue empty, the wait can only have ended because of closing. Jobs still
            // queued at closing are sent until the grace runs out.
            if (queue.empty() || OutOfTime()) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        HttpResponse response = Perform(job.request);
        if (closing) continue;  // sent for the server's sake; nobody is left to hear the answer
        std::lock_guard lock(mutex);
        finished.emplace_back(std::move(job.done), std::move(response));
    }
}

bool HttpClient::OutOfTime() const {
    return closing && std::chrono::steady_clock::now() >= closingDeadline;
}

HttpResponse HttpClient::Perform(const HttpRequest& request) {
    HttpResponse response;
    Easy easy(curl->easy_init(), curl->easy_cleanup);
    if (!easy) {
        response.error = "cannot start a request";
        return response;
    }
    CURL* e = easy.get();
    const std::string url = settings.baseUrl + request.path;
    curl->easy_setopt(e, CURLOPT_URL, url.c_str());
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which is unsafe in a program with several
    // threads.
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, settings.timeoutMs);
    // The bearer token must never follow a redirect to another host, so redirects are not followed.
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &response.body);
    curl_slist* list = curl->slist_append(nullptr, "Content-Type: application/json");
    list = curl->slist_append(list, "Accept: application/json");
    std::string authorization;
    if (!request.token.empty()) {
        authorization = "Authorization: Bearer " + request.token;
        list = curl->slist_append(list, authorization.c_str());
    }
    // libcurl does not copy the header list or the POST body, so both must outlive the transfer.
    // This list is freed before the easy handle, as locals are destroyed in reverse order.
    Headers headers(list, curl->slist_free_all);
    curl->easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    if (request.method == "POST") {
        curl->easy_setopt(e, CURLOPT_POST, 1L);
        curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
        curl->easy_setopt(e, CURLOPT_POSTFIELDS, request.body.c_str());
    }

    CURLM* m = static_cast<CURLM*>(multi);
    curl->multi_add_handle(m, e);
    CURLcode result = CURLE_OK;
    bool done = false;
    while (!done && !OutOfTime()) {
        int running = 0;
        curl->multi_perform(m, &running);
        int left = 0;
        while (CURLMsg* message = curl->multi_info_read(m, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == e) {
                result = message->data.result;
                done = true;
            }
        }
        if (!done) curl->multi_poll(m, nullptr, 0, closing ? kClosingPollMs : kPollMs, nullptr);
    }
    // The handle must leave the multi handle before it is cleaned up on return, even when the
    // transfer was abandoned.
    curl->multi_remove_handle(m, e);
    if (!done) {
        response.error = "abandoned";
        return response;
    }
    response.transport = TransportOf(result);
    if (response.transport == HttpResponse::Transport::Answered) {
        curl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = curl->easy_strerror(result);
        response.body.clear();
    }
    return response;
}

}  // namespace platform
