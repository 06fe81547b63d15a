// The one thread phone operations run on, one at a time. Run waits for its operation in an event
// loop of its own, so the window goes on painting, answering the desktop and taking input; what
// the operation shows reaches the window through app/InterfaceThread.h.
#pragma once

#include "phone/CancelToken.h"

#include <QObject>
#include <QThread>
#include <functional>

class CPhoneWorker : public QObject {
    Q_OBJECT

public:
    explicit CPhoneWorker(QObject* parent = nullptr);
    // Ends the thread; no operation may run then.
    ~CPhoneWorker() override;

    // Runs operation on the worker thread under the busy cursor and returns once it has ended;
    // false, and nothing run, while another operation runs. ended runs on this thread as soon as
    // the operation has ended, also while a dialog opened meanwhile keeps Run from returning. An
    // exception the operation throws is thrown again here.
    // closing runs on the worker thread after the operation, while ended runs here: the work
    // nobody waits for (closing the connection); the next operation starts after it.
    bool Run(const std::function<void()>& operation, const std::function<void()>& ended = {},
             const std::function<void()>& closing = {});
    bool IsRunning() const { return m_running; }
    // Ends the running operation at once, the library call in progress aborted; nothing when
    // none runs.
    void Cancel();
    // What the link refuses the phone's requests by; reset as each operation starts.
    const CancelToken& Token() const { return m_token; }

signals:
    // An operation began or ended (its last status shown, its thread free again).
    void runningChanged(bool running);

private:
    QThread m_thread;
    QObject m_onThread; // lives on m_thread: what operations are queued to
    CancelToken m_token;
    bool m_running = false;
};
