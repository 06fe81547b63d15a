// Message boxes on stderr, and the answers to questions and dialogs taken from the command line.
#pragma once

#include "platform/Prompts.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

class TerminalPrompts : public IPrompts {
public:
    explicit TerminalPrompts(std::ostream& err);

    // Questions (Yes/No, OK/Cancel) are answered Yes/OK without being shown when confirmed;
    // otherwise they are shown and answered No/Cancel.
    void ConfirmQuestions() { m_confirmed = true; }
    // Yes/No questions are asked on err and answered by a line of in ("y" or "yes": Yes).
    void AskQuestionsOn(std::istream& in) { m_answers = &in; }
    // The answer to the next input dialog, open-file, save-file or folder dialog; each is used
    // once, later ones are cancelled.
    void AnswerInput(std::string text) { m_input = std::move(text); }
    void AnswerOpenFile(std::string path) { m_openFile = std::move(path); }
    void AnswerSaveFile(std::string path) { m_saveFile = std::move(path); }
    void AnswerFolder(std::string path) { m_folder = std::move(path); }

    MessageAnswer MessageBox(const std::string& text, MessageButtons buttons,
                             MessageIcon icon) override;
    std::optional<std::string> InputText(const std::string& initial) override;
    std::optional<std::string> OpenFileName(const FileDialogRequest& request) override;
    std::optional<std::string> SaveFileName(const FileDialogRequest& request) override;
    std::optional<std::string> FolderName(const FolderDialogRequest& request) override;

    // Boxes with only an OK button that are not information: the errors.
    int ErrorBoxes() const { return m_errorBoxes; }
    bool SaveFileAsked() const { return m_saveAsked; }

private:
    void Show(const std::string& text);

    std::ostream& m_err;
    bool m_confirmed = false;
    std::istream* m_answers = nullptr;
    std::optional<std::string> m_input;
    std::optional<std::string> m_openFile;
    std::optional<std::string> m_saveFile;
    std::optional<std::string> m_folder;
    int m_errorBoxes = 0;
    bool m_saveAsked = false;
};
