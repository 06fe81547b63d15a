// CLeftView: the feature tree pane, its context menu and the four feature commands on its node.
#pragma once

#include "app/views/FeatureTreeCtrl.h"
#include "views/TelvaneDoc.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <string>

class CLeftView : public QWidget, public CDocumentView {
    Q_OBJECT

public:
    explicit CLeftView(CTelvaneDoc& doc, QWidget* parent = nullptr);
    ~CLeftView() override;

    // The image list, the tree with tooltips on and its nodes; once.
    void OnInitialUpdate();

    CFeatureTreeCtrl* Tree() const { return m_wndTree; }
    // The tree's selected item taken as the current node; its text (empty for none).
    std::string CurrentNode();
    // Whether the current node enables one of the commands 32772 to 32775.
    bool IsCommandEnabled(int command);
    // Runs one of 32772 to 32775 on the current node through the list view.
    void OnFeatureCommand(int command);

    // The "_TREE_" popup, owned by the frame.
    void SetContextMenu(QMenu* menu) { m_pContextMenu = menu; }
    QMenu* ContextMenu() const { return m_pContextMenu; }
    void ShowContextMenu(const QPoint& globalPos);

signals:
    // "Information" or "Date Time" was selected while the document has a text pane.
    void layoutRecalcRequested();
    // The current node changed: enabling is to be refreshed.
    void nodeChanged();
    // Enter or a double click on the current node: it is to be got from the phone.
    void nodeActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnNodeSelected(const std::string& name);

    CTelvaneDoc& m_doc;
    CFeatureTreeCtrl* m_wndTree;
    QPointer<QMenu> m_pContextMenu;
    CTreeItemRef m_currentNode;
    bool m_bInitialised = false;
};
