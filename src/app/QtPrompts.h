// The prompts of the window: message boxes, the "Input" dialog and the file dialogs.
#pragma once

#include "platform/Prompts.h"

#include <QPointer>
#include <QWidget>

class QtPrompts : public IPrompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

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
    std::optional<std::string> FileName(const FileDialogRequest& request, bool save);

    QPointer<QWidget> m_parent;
};
