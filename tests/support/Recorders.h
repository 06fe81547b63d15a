// Front-end doubles: a status recorder, scripted prompts and a text pane.
#pragma once

#include "platform/Prompts.h"
#include "platform/StatusSink.h"
#include "platform/TextPane.h"

#include <deque>
#include <string>
#include <vector>

class RecordingStatus : public IStatusSink {
public:
    struct Progress {
        int position;
        int range;
        bool operator==(const Progress&) const = default;
    };
    std::vector<Progress> progress;
    std::vector<std::string> messages; // pane 0 texts in order
    // Every event as text: "P 0 100", "M Connecting...".
    std::vector<std::string> events;

    void SetProgress(int position, int range) override;
    void SetMessageText(const std::string& text, int pane) override;
    std::string LastMessage() const { return messages.empty() ? std::string() : messages.back(); }
};

class ScriptedPrompts : public IPrompts {
public:
    struct Box {
        std::string text;
        MessageButtons buttons;
        MessageIcon icon;
    };
    std::vector<Box> boxes;
    std::deque<MessageAnswer> answers;             // for boxes with a choice; default Ok / Yes
    std::deque<std::optional<std::string>> inputs; // InputText answers; default cancel
    std::vector<std::string> inputInitials;
    std::deque<std::optional<std::string>> fileNames; // open/save answers; default cancel
    std::vector<FileDialogRequest> fileRequests;
    std::deque<std::optional<std::string>> folders; // folder dialog answers; default cancel
    std::vector<FolderDialogRequest> folderRequests;
    std::deque<std::optional<SmsDraft>> drafts; // compose dialog answers; default cancel
    std::vector<SmsComposeRequest> composeRequests;

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons,
                             MessageIcon icon) override;
    std::optional<std::string> InputText(const std::string& initial) override;
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
    std::optional<std::string> FolderName(const FolderDialogRequest& request) override;
    std::optional<SmsDraft> ComposeSms(const SmsComposeRequest& request) override {
        composeRequests.push_back(request);
        if (drafts.empty())
            return std::nullopt;
        auto draft = drafts.front();
        drafts.pop_front();
        return draft;
    }
    std::deque<std::optional<ContactDraft>> entries; // entry dialog answers; default cancel
    std::vector<ContactEntryRequest> entryRequests;
    std::optional<ContactDraft> EditContact(const ContactEntryRequest& request) override {
        entryRequests.push_back(request);
        if (entries.empty())
            return std::nullopt;
        auto entry = entries.front();
        entries.pop_front();
        return entry;
    }
    std::vector<std::string> Texts() const;
};

// Like an edit control: appending moves the caret to the end, which ends any selection.
class RecordingTextPane : public ITextPane {
public:
    std::string text;
    std::size_t selectionStart = 0, selectionLength = 0;
    void AppendText(const std::string& t) override {
        text += WithCarriageReturns(t);
        selectionStart = text.size();
        selectionLength = 0;
    }
    std::string WholeText() const override { return text; }
    void ClearSelection() override {
        if (selectionStart < text.size())
            text.erase(selectionStart, selectionLength);
        selectionLength = 0;
    }
};
