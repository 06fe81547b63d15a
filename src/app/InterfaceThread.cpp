// Each call carried to the interface thread with its arguments copied.
#include "app/InterfaceThread.h"

void InterfaceThreadCalls::Post(std::function<void()> call) {
    if (OnInterfaceThread()) {
        call();
        return;
    }
    QMetaObject::invokeMethod(&m_receiver, std::move(call), Qt::QueuedConnection);
}

void InterfaceThreadStatus::SetProgress(int position, int range) {
    m_calls.Post([&target = m_target, position, range] { target.SetProgress(position, range); });
}

void InterfaceThreadStatus::SetMessageText(const std::string& text, int pane) {
    m_calls.Post([&target = m_target, text, pane] { target.SetMessageText(text, pane); });
}

MessageAnswer InterfaceThreadPrompts::MessageBox(const std::string& text, MessageButtons buttons,
                                                 MessageIcon icon) {
    return m_calls.Ask([&] { return m_target.MessageBox(text, buttons, icon); });
}

std::optional<std::string> InterfaceThreadPrompts::InputText(const std::string& initial) {
    return m_calls.Ask([&] { return m_target.InputText(initial); });
}

std::optional<std::string> InterfaceThreadPrompts::InputTextLabelled(const std::string& label,
                                                                     const std::string& initial) {
    return m_calls.Ask([&] { return m_target.InputTextLabelled(label, initial); });
}

std::optional<std::string> InterfaceThreadPrompts::OpenFileName(const FileDialogRequest& request) {
    return m_calls.Ask([&] { return m_target.OpenFileName(request); });
}

std::optional<std::string> InterfaceThreadPrompts::SaveFileName(const FileDialogRequest& request) {
    return m_calls.Ask([&] { return m_target.SaveFileName(request); });
}

std::optional<std::string> InterfaceThreadPrompts::FolderName(const FolderDialogRequest& request) {
    return m_calls.Ask([&] { return m_target.FolderName(request); });
}

std::optional<SmsDraft> InterfaceThreadPrompts::ComposeSms(const SmsComposeRequest& request) {
    return m_calls.Ask([&] { return m_target.ComposeSms(request); });
}

std::optional<ContactDraft>
InterfaceThreadPrompts::EditContact(const ContactEntryRequest& request) {
    return m_calls.Ask([&] { return m_target.EditContact(request); });
}

void InterfaceThreadTextPane::AppendText(const std::string& text) {
    m_calls.Post([&target = m_target, text] { target.AppendText(text); });
}

std::string InterfaceThreadTextPane::WholeText() const {
    return m_calls.Ask([&] { return m_target.WholeText(); });
}

void InterfaceThreadTextPane::ClearSelection() {
    m_calls.Post([&target = m_target] { target.ClearSelection(); });
}
