// Tests of work run in a watched child process: its messages arrive in order, and work that
// throws, ends its process or falls silent is reported as such.
#include "child_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace solimbra::reference {
namespace {

// A thousand messages of over 100 characters exceed the parent's 65536-byte buffer, so they take
// several reads and lines can be split between them. The numbers then show that none is lost,
// repeated or reordered.
TEST(ChildProcess, MessagesArriveInOrderAndTheWorkFinishes) {
    std::vector<int> received;
    const auto stopped = runInChild(
        [](const Emit& emit) {
            for (int i = 0; i < 1000; ++i) {
                emit(nlohmann::json{{"n", i}, {"text", std::string(100, 'x')}});
            }
        },
        [&](const nlohmann::json& message) { received.push_back(message.at("n").get<int>()); },
        10.0);
    EXPECT_FALSE(stopped.has_value()) << *stopped;
    ASSERT_EQ(received.size(), 1000u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
}

TEST(ChildProcess, WorkThatDoesNotFinishIsReported) {
    struct Case {
        const char* why;
        std::function<void(const Emit&)> work;
        const char* expected;
    };
    // One case for each way to stop: a reported exception, a signal, an exit without a closing
    // message, and the timeout.
    const Case cases[] = {
        {"an exception", [](const Emit&) { throw std::runtime_error("no such thing"); },
         "failed: no such thing"},
        {"a crash", [](const Emit&) { std::abort(); }, "ended its process by signal 6 (Aborted)"},
        {"an exit", [](const Emit&) { ::_exit(7); }, "ended its process with status 7"},
        {"silence beyond the time given, after a message",
         [](const Emit& emit) {
             // This message restarts the clock, so the limit of 1 s is counted from here, and the
             // child is killed long before its 30 s of sleep are over.
             emit(nlohmann::json{{"n", 1}});
             ::sleep(30);
         },
         "did not finish within 1 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto stopped = runInChild(
            c.work, [](const nlohmann::json&) {}, 1.0);
        // Has to end the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(stopped.has_value());
        EXPECT_EQ(*stopped, c.expected);
    }
}

}  // namespace
}  // namespace solimbra::reference
