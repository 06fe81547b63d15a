// A request to end the phone operation in progress, made from another thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CancelToken {
    struct Aborts {
        std::mutex mutex;
        std::vector<std::pair<const void*, std::function<void()>>> list;
        int deferrals = 0;    // Deferrals alive
        bool pending = false; // a cancel waits for the last of them
    };

public:
    // Keeps an abort attached while it lives; it may outlive the token.
    class Attachment {
    public:
        Attachment() = default;
        ~Attachment() { Reset(); }
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;
        // Returns once the abort neither runs nor will run.
        void Reset() {
            if (!m_aborts)
                return;
            const std::lock_guard lock(m_aborts->mutex);
            std::erase_if(m_aborts->list,
                          [this](const auto& entry) { return entry.first == this; });
            m_aborts.reset();
        }

    private:
        friend class CancelToken;
        std::shared_ptr<Aborts> m_aborts;
    };

    // Holds a cancel back while it lives: a step that must not be cut in two (a write and its
    // read-back) runs to its end, and a cancel made meanwhile takes effect when the last
    // deferral ends, on the thread that ends it, or when the phone stops answering
    // (EndHoldOnSilence). One made after the cancel holds nothing back. None: nothing to hold
    // back.
    class Deferral {
    public:
        explicit Deferral(const CancelToken* token) : m_token(token) {
            if (m_token) {
                const std::lock_guard lock(m_token->m_aborts->mutex);
                ++m_token->m_aborts->deferrals;
            }
        }
        ~Deferral() {
            if (!m_token)
                return;
            const std::lock_guard lock(m_token->m_aborts->mutex);
            if (--m_token->m_aborts->deferrals == 0 && m_token->m_aborts->pending) {
                m_token->m_aborts->pending = false;
                m_token->CancelLocked();
            }
        }
        Deferral(const Deferral&) = delete;
        Deferral& operator=(const Deferral&) = delete;

    private:
        const CancelToken* m_token;
    };

    // Sets the token, then runs every abort attached, on the cancelling thread; while a
    // Deferral lives, both wait for its end.
    void Cancel() {
        const std::lock_guard lock(m_aborts->mutex);
        if (m_aborts->deferrals > 0 && !m_cancelled.load()) {
            m_aborts->pending = true;
            return;
        }
        CancelLocked();
    }
    // The phone did not answer within the step: a cancel held back takes effect now, as the
    // step may take the library's timeouts over again.
    void EndHoldOnSilence() const {
        const std::lock_guard lock(m_aborts->mutex);
        if (!m_aborts->pending)
            return;
        m_aborts->pending = false;
        CancelLocked();
    }
    void Reset() {
        const std::lock_guard lock(m_aborts->mutex);
        m_aborts->pending = false;
        m_cancelled.store(false);
    }
    bool Cancelled() const noexcept { return m_cancelled.load(); }

    // What a cancel also runs while the attachment lives: a link's request to the library to
    // stop the call in progress. It must be safe to run from any thread.
    void Attach(Attachment& attachment, std::function<void()> abort) const {
        attachment.Reset();
        const std::lock_guard lock(m_aborts->mutex);
        m_aborts->list.emplace_back(&attachment, std::move(abort));
        attachment.m_aborts = m_aborts;
    }

private:
    void CancelLocked() const {
        m_cancelled.store(true);
        for (const auto& entry : m_aborts->list)
            entry.second();
    }

    // Lock-free, so that the link's check before every request costs nothing.
    static_assert(std::atomic<bool>::is_always_lock_free);
    mutable std::atomic<bool> m_cancelled{false};
    std::shared_ptr<Aborts> m_aborts = std::make_shared<Aborts>();
};
