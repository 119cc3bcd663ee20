/*
 * Starts a browser process with a pipe in each direction and exchanges JSON messages with it. Open
 * attaches to a new page and keeps its session id, which Evaluate needs, so Open comes first. Both
 * go through Call, which sends one numbered request and reads until the answer with that number
 * arrives. Receive cuts the byte stream into messages and keeps the remainder for the next read.
 * Failures surface as exceptions, those of the pipe with the browser's log attached.
 */
#include "support/headless_browser.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace server_test {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// A pipe whose ends sit above the descriptors the child's 3 and 4 are made from, so that moving one end
// into place never closes the other.
void HighPipe(int ends[2]) {
    int made[2];
    if (pipe(made) != 0) throw std::runtime_error("cannot make a pipe for the browser");
    for (int i = 0; i < 2; ++i) {
        // Takes the lowest free descriptor from 10 up. Close-on-exec keeps these ends out of the
        // child, except for the copies made on purpose.
        ends[i] = fcntl(made[i], F_DUPFD_CLOEXEC, 10);
        close(made[i]);
        if (ends[i] < 0) throw std::runtime_error("cannot move a pipe for the browser");
    }
}

}  // namespace

HeadlessBrowser::HeadlessBrowser() {
    char pattern[] = "/tmp/swerve-browser-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a browser profile folder");
    profile = pattern;
    int commands[2], answers[2];
    HighPipe(commands);
    HighPipe(answers);

    std::vector<std::string> command = {"chromium", "--headless", "--remote-debugging-pipe", "--disable-gpu",
                                        "--no-first-run", "--no-default-browser-check", "--disable-extensions",
                                        "--user-data-dir=" + profile.string(), "about:blank"};
    if (geteuid() == 0) command.insert(command.begin() + 1, "--no-sandbox");  // its sandbox refuses root
    std::vector<char*> argv;
    // argv points into the strings of `command`, which must stay unchanged until the spawn.
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = (profile / "browser.log").string();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    // The child reads commands on 3 and writes answers on 4; descriptors made by dup2 do not carry
    // the close-on-exec flag, so these two survive.
    posix_spawn_file_actions_adddup2(&files, commands[0], 3);
    posix_spawn_file_actions_adddup2(&files, answers[1], 4);
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // The child has its own copies. Were the answers' write end left open here, a browser that
    // quit would never show as end of file in Receive.
    close(commands[0]);
    close(answers[1]);
    toBrowser = commands[1];
    fromBrowser = answers[0];
    if (spawned != 0) {
        pid = -1;
        throw std::runtime_error("cannot start chromium: run scripts/setup");
    }
}

HeadlessBrowser::~HeadlessBrowser() {
    if (toBrowser >= 0) close(toBrowser);  // a closed pipe is the browser's cue to quit
    if (fromBrowser >= 0) close(fromBrowser);
    if (pid > 0) {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        int status = 0;
        // WNOHANG yields 0 while the browser still runs. After five seconds it is killed, and the
        // second waitpid reaps it.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    std::error_code ignored;
    // Comes after the wait, since a running browser still writes to its profile; the error code
    // keeps the destructor from throwing.
    std::filesystem::remove_all(profile, ignored);
}

void HeadlessBrowser::Open(const std::string& url) {
    // These two calls address the browser itself, as no session exists yet. With `flatten`, the
    // page's messages share this pipe and are told apart by sessionId.
    const json target = Call("Target.createTarget", {{"url", "about:blank"}}, false);
    const json attached = Call("Target.attachToTarget", {{"targetId", target["targetId"]}, {"flatten", true}}, false);
    sessionId = attached["sessionId"];
    Call("Page.enable", json::object(), true);
    Call("Page.navigate", {{"url", url}}, true);
}

json HeadlessBrowser::Evaluate(const std::string& expression) {
    const json result =
        Call("Runtime.evaluate", {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, true);
    if (result.contains("exceptionDetails")) throw std::runtime_error("script error: " + result["exceptionDetails"].dump());
    // An expression that yields undefined has no "value" and comes back as null.
    return result["result"].value("value", json());
}

// Evaluates at least once, even with no patience, and returns the last value so that the caller
// can compare and report it. A script error ends the wait at once.
json HeadlessBrowser::EvaluateUntil(const std::string& expression, const json& expected, std::chrono::seconds patience) {
    const auto deadline = Clock::now() + patience;
    json value = Evaluate(expression);
    while (value != expected && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        value = Evaluate(expression);
    }
    return value;
}

std::string HeadlessBrowser::Log() const {
    std::ifstream in(profile / "browser.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

json HeadlessBrowser::Call(const std::string& method, json params, bool inPage) {
    const int id = ++nextId;
    json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (inPage) message["sessionId"] = sessionId;
    Send(message);
    // One deadline for the whole exchange, so a stream of events cannot prolong it.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        const json answer = Receive(deadline);
        // Ids start at 1, so the 0 given to a message without an id never matches.
        if (answer.value("id", 0) != id) continue;  // an event, or the page's own traffic
        if (answer.contains("error")) throw std::runtime_error(method + " failed: " + answer["error"].dump());
        return answer.value("result", json::object());
    }
}

void HeadlessBrowser::Send(const json& message) {
    // JSON text escapes control characters, so the NUL occurs only as the terminator.
    const std::string bytes = message.dump() + '\0';
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // A pipe may accept only part of a long message; the loop goes on from where it stopped.
        const ssize_t n = write(toBrowser, bytes.data() + sent, bytes.size() - sent);
        if (n <= 0) throw std::runtime_error("the browser stopped listening:\n" + Log());
        sent += static_cast<std::size_t>(n);
    }
}

json HeadlessBrowser::Receive(Clock::time_point deadline) {
    for (;;) {
        // A read may bring half a message or several. From "A NUL B" this returns A and leaves B
        // pending until its own NUL arrives.
        const std::size_t end = pending.find('\0');
        if (end != std::string::npos) {
            const std::string message = pending.substr(0, end);
            pending.erase(0, end + 1);
            return json::parse(message);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd readable{fromBrowser, POLLIN, 0};
        // The time left is checked first, because poll takes a negative timeout as no limit.
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0)
            throw std::runtime_error("the browser did not answer in time:\n" + Log());
        char buffer[65536];
        const ssize_t n = read(fromBrowser, buffer, sizeof buffer);
        if (n <= 0) throw std::runtime_error("the browser closed its pipe:\n" + Log());
        pending.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace server_test
