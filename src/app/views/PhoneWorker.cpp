// The worker thread, and the wait for an operation in a local event loop.
#include "app/views/PhoneWorker.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <exception>

CPhoneWorker::CPhoneWorker(QObject* parent) : QObject(parent) {
    m_thread.setObjectName(QStringLiteral("phone"));
    m_onThread.moveToThread(&m_thread);
    m_thread.start();
}

CPhoneWorker::~CPhoneWorker() {
    m_token.Cancel();
    m_thread.quit();
    m_thread.wait();
}

void CPhoneWorker::Cancel() {
    if (m_running)
        m_token.Cancel();
}

bool CPhoneWorker::Run(const std::function<void()>& operation, const std::function<void()>& ended,
                       const std::function<void()>& closing) {
    if (m_running)
        return false;
    m_token.Reset();
    m_running = true;
    emit runningChanged(true);
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);

    bool done = false;
    std::exception_ptr failure;
    QEventLoop loop;
    // The end is queued behind everything the operation queued for this thread, so that all of
    // it has been shown when it runs.
    const auto end = [&] {
        done = true;
        m_running = false;
        loop.quit();
        if (ended)
            ended();
        emit runningChanged(false);
    };
    QMetaObject::invokeMethod(
        &m_onThread,
        [&, closing] {
            try {
                operation();
            } catch (...) {
                failure = std::current_exception();
            }
            QMetaObject::invokeMethod(this, end, Qt::QueuedConnection);
            // Run may have returned: nothing of its own is touched from here on.
            if (closing)
                closing();
        },
        Qt::QueuedConnection);
    while (!done) {
        loop.exec();
        // The application is quitting, which ends every event loop: the operation is ended as
        // a cancel ends it, and waited for.
        if (!done) {
            m_token.Cancel();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    QGuiApplication::restoreOverrideCursor();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
