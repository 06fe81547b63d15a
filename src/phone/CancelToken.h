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

    // Sets the token, then runs every abort attached, on the cancelling thread.
    void Cancel() {
        m_cancelled.store(true);
        const std::lock_guard lock(m_aborts->mutex);
        for (const auto& entry : m_aborts->list)
            entry.second();
    }
    void Reset() noexcept { m_cancelled.store(false); }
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
    // Lock-free, so that the link's check before every request costs nothing.
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> m_cancelled{false};
    std::shared_ptr<Aborts> m_aborts = std::make_shared<Aborts>();
};
