// Ctrl+C while telvane-cli backs up: the first SIGINT is taken by the watching thread and asked
// for between two nodes; the working thread never sees it.
#include "cli/InterruptWatch.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {
bool Blocked() {
    sigset_t now;
    pthread_sigmask(SIG_BLOCK, nullptr, &now);
    return sigismember(&now, SIGINT) == 1;
}
} // namespace

TEST(InterruptWatch, TheFirstSigintIsTakenAsAStopRequest) {
    ASSERT_FALSE(Blocked());
    std::atomic<int> told{0};
    {
        InterruptWatch watch([&] { ++told; });
        EXPECT_TRUE(Blocked()) << "no library call of this thread is cut short by it";
        EXPECT_FALSE(watch.Requested());
        ASSERT_EQ(::kill(::getpid(), SIGINT), 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The note comes after the request is set.
        while (told.load() == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(told.load(), 1);
        EXPECT_TRUE(watch.Requested());
    }
    EXPECT_FALSE(Blocked()) << "as it was before";
}
