// CMainStatusBar: the main window's status bar with its eight named panes.
#pragma once

#include "controls/StatusBarEx.h"

class IPrompts;

class CMainStatusBar : public CStatusBarEx {
    Q_OBJECT
public:
    explicit CMainStatusBar(QWidget* parent = nullptr);

    // Creates the bar with all its controls and the eight panes.
    bool CreateMain(QWidget* parent);

    std::string GetPaneName(int index) const override;
    void ShowActiveTasks(const CStatusMessage* current) override;
    // The text ShowActiveTasks shows.
    std::string ActiveTasksText() const;
    // Where ShowActiveTasks puts its box; a QMessageBox when none is set.
    void SetPrompts(IPrompts* prompts) { m_pPrompts = prompts; }

    // The "Cancel" button at the end of the progress pane, shown (enabled) while a phone
    // operation runs; disabled once the cancel has been asked for.
    void ShowCancelButton(bool shown);
    QToolButton* CancelButton() const { return m_pCancel; }

    bool CreateExtraControls() override;
    void OnControlsDestroyed() override;
    void OnControlsRepositioned() override;

signals:
    void cancelClicked();

private:
    IPrompts* m_pPrompts = nullptr;
    QToolButton* m_pCancel = nullptr;
};
