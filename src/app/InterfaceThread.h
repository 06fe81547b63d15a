// The phone worker's way to the window: status, prompts and the text pane are carried out by the
// interface thread, in the order the worker gives them. A prompt, and a question to the pane,
// waits for its answer; the others return at once. On the interface thread itself each call
// runs at once.
#pragma once

#include "platform/Prompts.h"
#include "platform/StatusSink.h"
#include "platform/TextPane.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <functional>
#include <utility>

// Calls run on the thread that made the object. Calls still queued when it goes are dropped;
// one that is waited for then gives its result's default.
class InterfaceThreadCalls {
public:
    bool OnInterfaceThread() const { return QThread::currentThread() == m_receiver.thread(); }

    // Queued behind the calls made before it.
    void Post(std::function<void()> call);

    // Waits for the result.
    template <typename Call> auto Ask(Call call) const -> decltype(call()) {
        if (OnInterfaceThread())
            return call();
        decltype(call()) result{};
        QMetaObject::invokeMethod(&m_receiver, std::move(call), Qt::BlockingQueuedConnection,
                                  &result);
        return result;
    }

private:
    mutable QObject m_receiver;
};

class InterfaceThreadStatus : public IStatusSink {
public:
    explicit InterfaceThreadStatus(IStatusSink& target) : m_target(target) {}
    void SetProgress(int position, int range) override;
    void SetMessageText(const std::string& text, int pane = 0) override;

private:
    IStatusSink& m_target;
    InterfaceThreadCalls m_calls;
};

class InterfaceThreadPrompts : public IPrompts {
public:
    explicit InterfaceThreadPrompts(IPrompts& target) : m_target(target) {}
    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None) override;
    std::optional<std::string> InputText(const std::string& initial) override;
    std::optional<std::string> InputTextLabelled(const std::string& label,
                                                 const std::string& initial) override;
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
    std::optional<std::string> FolderName(const FolderDialogRequest& request) override;
    std::optional<SmsDraft> ComposeSms(const SmsComposeRequest& request) override;
    std::optional<ContactDraft> EditContact(const ContactEntryRequest& request) override;

private:
    IPrompts& m_target;
    InterfaceThreadCalls m_calls;
};

class InterfaceThreadTextPane : public ITextPane {
public:
    explicit InterfaceThreadTextPane(ITextPane& target) : m_target(target) {}
    void AppendText(const std::string& text) override;
    std::string WholeText() const override;
    void ClearSelection() override;

private:
    ITextPane& m_target;
    InterfaceThreadCalls m_calls;
};
