// Each box is written as its text, then line ends so that it forms a paragraph of its own.
#include "cli/TerminalPrompts.h"

#include <string>
#include <utility>

TerminalPrompts::TerminalPrompts(std::ostream& err) : m_err(err) {}

void TerminalPrompts::Show(const std::string& text) {
    m_err << text;
    if (text.empty() || text.back() != '\n')
        m_err << '\n';
    m_err << '\n' << std::flush;
}

MessageAnswer TerminalPrompts::MessageBox(const std::string& text, MessageButtons buttons,
                                          MessageIcon icon) {
    switch (buttons) {
    case MessageButtons::Ok:
        Show(text);
        if (icon != MessageIcon::Information)
            ++m_errorBoxes;
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
        if (m_confirmed)
            return MessageAnswer::Ok;
        Show(text);
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        if (m_confirmed)
            return MessageAnswer::Yes;
        if (m_answers) {
            m_err << text << " [y/N] " << std::flush;
            std::string line;
            std::getline(*m_answers, line);
            return line == "y" || line == "Y" || line == "yes" ? MessageAnswer::Yes
                                                               : MessageAnswer::No;
        }
        Show(text);
        return MessageAnswer::No;
    }
    return MessageAnswer::Cancel;
}

std::optional<std::string> TerminalPrompts::InputText(const std::string&) {
    return std::exchange(m_input, std::nullopt);
}

std::optional<std::string> TerminalPrompts::OpenFileName(const FileDialogRequest&) {
    return std::exchange(m_openFile, std::nullopt);
}

std::optional<std::string> TerminalPrompts::SaveFileName(const FileDialogRequest&) {
    m_saveAsked = true;
    return std::exchange(m_saveFile, std::nullopt);
}

std::optional<std::string> TerminalPrompts::FolderName(const FolderDialogRequest&) {
    return std::exchange(m_folder, std::nullopt);
}
