// The front-end doubles.
#include "support/Recorders.h"

void RecordingStatus::SetProgress(int position, int range) {
    progress.push_back({position, range});
    events.push_back("P " + std::to_string(position) + " " + std::to_string(range));
}

void RecordingStatus::SetMessageText(const std::string& text, int pane) {
    if (pane == 0)
        messages.push_back(text);
    events.push_back("M " + text);
}

MessageAnswer ScriptedPrompts::MessageBox(const std::string& text, MessageButtons buttons,
                                          MessageIcon icon) {
    boxes.push_back({text, buttons, icon});
    if (!answers.empty()) {
        const MessageAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
               ? MessageAnswer::Yes
               : MessageAnswer::Ok;
}

std::optional<std::string> ScriptedPrompts::InputText(const std::string& initial) {
    inputInitials.push_back(initial);
    if (inputs.empty())
        return std::nullopt;
    auto answer = inputs.front();
    inputs.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::OpenFileName(const FileDialogRequest& request) {
    fileRequests.push_back(request);
    if (fileNames.empty())
        return std::nullopt;
    auto answer = fileNames.front();
    fileNames.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::SaveFileName(const FileDialogRequest& request) {
    return OpenFileName(request);
}

std::optional<std::string> ScriptedPrompts::FolderName(const FolderDialogRequest& request) {
    folderRequests.push_back(request);
    if (folders.empty())
        return std::nullopt;
    auto answer = folders.front();
    folders.pop_front();
    return answer;
}

std::vector<std::string> ScriptedPrompts::Texts() const {
    std::vector<std::string> out;
    for (const auto& box : boxes)
        out.push_back(box.text);
    return out;
}
