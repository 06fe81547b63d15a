// The phone worker: operations on one other thread, one at a time, while this thread's events go
// on; the cancel token; failures carried back.
#include "app/views/PhoneWorker.h"
#include "controls/qt_test_main.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

TEST(PhoneWorker, RunsEachOperationOnTheSameOtherThreadWhileThisThreadsEventsGoOn) {
    CPhoneWorker worker;
    QSignalSpy running(&worker, &CPhoneWorker::runningChanged);
    std::set<std::thread::id> threads;
    for (int i = 0; i < 2; ++i) {
        // The operation can end only once a timer of this thread has fired.
        std::promise<void> released;
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(worker.IsRunning());
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
            released.set_value();
        });
        bool ran = false;
        ASSERT_TRUE(worker.Run([&] {
            released.get_future().wait();
            threads.insert(std::this_thread::get_id());
            ran = true;
        }));
        EXPECT_TRUE(ran) << "Run returns once the operation has ended";
        EXPECT_FALSE(worker.IsRunning());
    }
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_FALSE(threads.count(std::this_thread::get_id()));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(running.count(), 4);
    const bool expected[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(running.at(i).at(0).toBool(), expected[i]) << i;
}

TEST(PhoneWorker, WhatFollowsAnOperationRunsAsItEndsAlsoUnderADialogOpenedMeanwhile) {
    CPhoneWorker worker;
    std::promise<void> released;
    bool ended = false;
    bool returned = false;
    bool endedUnderTheDialog = false;
    QTimer::singleShot(0, [&] {
        // A dialog opened while the operation runs: an event loop of its own.
        released.set_value();
        endedUnderTheDialog = QTest::qWaitFor([&] { return ended; }, 10000) && !returned;
    });
    worker.Run([&] { released.get_future().wait(); }, [&] { ended = true; });
    returned = true;
    EXPECT_TRUE(endedUnderTheDialog);
}

TEST(PhoneWorker, OneOperationAtATime) {
    CPhoneWorker worker;
    bool second = false;
    bool refused = false;
    QTimer::singleShot(0, [&] { refused = !worker.Run([&] { second = true; }); });
    std::promise<void> released;
    QTimer::singleShot(0, [&] { released.set_value(); });
    worker.Run([&] { released.get_future().wait(); });
    EXPECT_TRUE(refused);
    EXPECT_FALSE(second);
}

TEST(PhoneWorker, CancelSetsTheTokenOfTheRunningOperationOnly) {
    CPhoneWorker worker;
    worker.Cancel();
    EXPECT_FALSE(worker.Token().Cancelled()) << "nothing runs";
    bool seen = false;
    QTimer::singleShot(0, [&] { worker.Cancel(); });
    worker.Run([&] {
        while (!worker.Token().Cancelled())
            std::this_thread::yield();
        seen = true;
    });
    EXPECT_TRUE(seen);
    worker.Run([&] { seen = worker.Token().Cancelled(); });
    EXPECT_FALSE(seen) << "the next operation starts afresh";
}

TEST(PhoneWorker, AFailureOfTheOperationIsThrownByRun) {
    CPhoneWorker worker;
    EXPECT_THROW(worker.Run([] { throw std::runtime_error("broken"); }), std::runtime_error);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    bool ran = false;
    EXPECT_TRUE(worker.Run([&] { ran = true; }));
    EXPECT_TRUE(ran);
}

} // namespace
