// A request to end the phone operation in progress, made from another thread or a signal handler.
#pragma once

#include <atomic>

class CancelToken {
public:
    void Cancel() noexcept { m_cancelled.store(true); }
    void Reset() noexcept { m_cancelled.store(false); }
    bool Cancelled() const noexcept { return m_cancelled.load(); }

private:
    // Lock-free, so that a signal handler may set it.
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> m_cancelled{false};
};
