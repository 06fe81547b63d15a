// Ctrl+C while telvane-cli works: the first SIGINT is taken by the watching thread as a request
// to stop, the second ends the program; the working thread never sees either.
#include "cli/InterruptWatch.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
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

TEST(InterruptWatchDeathTest, TheSecondSigintEndsTheProgramAsCtrlCDoes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::atomic<int> told{0};
            InterruptWatch watch([&] { ++told; });
            ::kill(::getpid(), SIGINT);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (told.load() == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ::kill(::getpid(), SIGINT);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::_Exit(told.load() == 1 ? 0 : 1);
        },
        ::testing::KilledBySignal(SIGINT), "");
}
