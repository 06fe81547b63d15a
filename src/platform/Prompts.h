// User prompts: message boxes, the one-field input dialog and the open/save file dialogs.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// A file dialog request. The filter is in the "Name (*.ext) |*.ext|...||" form; front ends
// convert it (see ConvertFileFilter).
struct FileDialogRequest {
    std::string title;
    std::string filter;
    std::string initialName;
    std::string defaultExtension;
    bool pathMustExist = false;
    bool fileMustExist = false;
    bool hideReadOnly = false;
    bool noChangeDirectory = false;
    bool overwritePrompt = false;
};

// A folder dialog request: the folder chosen must exist.
struct FolderDialogRequest {
    std::string title;
    std::string initialFolder; // empty: where the dialog starts on its own
};

// A message as the compose dialog gives it.
struct SmsDraft {
    std::string number;
    std::string text; // UTF-8
    std::string smsc; // empty: the number of the phone's first SMS centre set
    bool deliveryReport = false;
};

// What the compose dialog starts with: the SMS centre shown, and the names it offers for the
// number (name, number).
struct SmsComposeRequest {
    std::string smsc;
    std::vector<std::pair<std::string, std::string>> contacts;
};

// What the entry dialog starts with: the memory (as its node names it), the location (0 for a
// new entry, which goes to the first free one), the entry's texts and the memory's limits.
struct ContactEntryRequest {
    std::string node;
    int location = 0;
    std::string name;
    std::string number;
    std::size_t nameLength = 0;   // characters
    std::size_t numberLength = 0; // characters, '+' included
};

// The entry as the dialog gives it after OK.
struct ContactDraft {
    std::string name;
    std::string number;
};

class IPrompts {
public:
    virtual ~IPrompts() = default;
    virtual MessageAnswer MessageBox(const std::string& text,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None) = 0;
    // The "Input" dialog: shows initial in its field; the typed text unchanged after OK,
    // nothing after Cancel.
    virtual std::optional<std::string> InputText(const std::string& initial) = 0;
    // The same dialog with a line above the field that says what is asked; a front end without
    // room for it asks as InputText does.
    virtual std::optional<std::string> InputTextLabelled(const std::string& label,
                                                         const std::string& initial) {
        (void)label;
        return InputText(initial);
    }
    virtual std::optional<std::string> OpenFileName(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> SaveFileName(const FileDialogRequest& request) = 0;
    // The folder dialog: the chosen folder's path, nothing after Cancel.
    virtual std::optional<std::string> FolderName(const FolderDialogRequest& request) = 0;
    // The compose dialog: the message after OK, nothing after Cancel.
    virtual std::optional<SmsDraft> ComposeSms(const SmsComposeRequest&) { return std::nullopt; }
    // The entry dialog: the entry after OK, nothing after Cancel.
    virtual std::optional<ContactDraft> EditContact(const ContactEntryRequest&) {
        return std::nullopt;
    }
};

// Prompts of a front end that has nobody to ask: every dialog is cancelled; message boxes are
// left to the front end.
class UnattendedPrompts : public IPrompts {
public:
    std::optional<std::string> InputText(const std::string&) override { return std::nullopt; }
    std::optional<std::string> OpenFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> SaveFileName(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> FolderName(const FolderDialogRequest&) override {
        return std::nullopt;
    }
};
