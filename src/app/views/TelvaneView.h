// CTelvaneView: the list pane; shows the list content of a node through CListCtrlEx.
#pragma once

#include "controls/ColumnFit.h"
#include "controls/ListCtrlEx.h"
#include "views/ListContent.h"
#include "views/TelvaneDoc.h"
#include "views/TelvaneViewCore.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CPhoneWorker;
class QLineEdit;
class QPlainTextEdit;

// The phone work of the commands runs on the worker, which writes the records meanwhile: while
// it runs, the list is not rebuilt from them. A read empties the list first; when an operation
// ends, the list shows the node selected then (the node read, unless another was selected
// meanwhile), with the rows read so far.
class CTelvaneView : public QWidget, public CDocumentView, private IListControl {
    Q_OBJECT

public:
    // ctx is the one the worker's operations get: its status, prompts and text pane reach the
    // window from any thread.
    CTelvaneView(CTelvaneDoc& doc, const FeatureContext& ctx, CPhoneWorker& worker,
                 QWidget* parent = nullptr);
    ~CTelvaneView() override;

    void ShowNode(const std::string& node, bool readFirst);
    // On "Phone Memory" and "SIM" the entry dialog: for the selected row's entry, or a new entry
    // when no row is selected.
    void SendToPhone(const std::string& node);
    // The location of the one selected (and shown) row of "Phone Memory" or "SIM" shown in the
    // list; none otherwise.
    std::optional<int> SelectedEntryLocation() const;
    // Deletes the selected row's entry after the question naming it.
    void DeleteSelectedEntry();
    void OpenRingtoneFile(const std::string& node);
    // Opens a logo file on "Startup" or "Operator" and shows it.
    void OpenLogoFile(const std::string& node);
    void SaveToFile(const std::string& node);
    // Runs work on the phone worker and returns when it has ended; as it ends the list shows the
    // node selected meanwhile, if any.
    void RunPhoneOperation(const std::function<void()>& work);

    // The status bar's pane that shows, after a read, how many rows it listed: the progress
    // pane, free once the read has ended.
    static constexpr int kCountPane = 2;
    // "1 entry", "9 entries".
    static std::string CountText(int rows);

    CListCtrlEx* List() const { return m_wndList; }
    // The enlarged logo below the list; hidden on a node without a logo to show.
    QLabel* LogoPicture() const { return m_wndLogo; }
    // Below the list of messages: the one selected, whole; hidden otherwise.
    QPlainTextEdit* MessagePreview() const { return m_pPreview; }
    TelvaneViewCore& Core() { return m_core; }
    FeatureContext& Context() { return m_core.Context(); }

    // The "_LIST_" popup, owned by the frame.
    void SetContextMenu(QMenu* menu) { m_pContextMenu = menu; }
    QMenu* ContextMenu() const { return m_pContextMenu; }
    void ShowContextMenu(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InsertColumn(int index, const std::string& heading) override;
    bool SetItemText(int row, int column, const std::string& text) override;
    bool DeleteColumn(int index) override;
    void DeleteAllItems() override;
    int ColumnCount() const override;
    void FitColumns();
    void ShowLogoPicture(const std::string& node);
    // The location a row of a phonebook list stands for; none for a row without one.
    static std::optional<int> EntryLocation(const QTreeWidgetItem* item);
    // The entry dialog for the entry at location (0: new) of node, on the worker.
    void EditEntry(const std::string& node, int location);
    // Hides the rows none of whose cells holds the filter's text (any case); all rows show while
    // the filter is closed or empty.
    void ApplyFilter();
    // The selected message in the preview, when one row of a message list is selected.
    void ShowMessagePreview();
    void CloseFilter();
    // The current row of an entry list as a write begins, to return to once the list is filled
    // again: the row of the same location; after an add, the row of a location not listed
    // before; else the row at the same place (the one after a row deleted).
    struct RowPlace {
        std::string node;
        std::optional<int> location;
        std::vector<int> listed;
        int index = -1;
    };
    RowPlace CurrentRowPlace(const std::string& node, int location) const;
    void ReturnToRow(const RowPlace& place);

    CTelvaneDoc& m_doc;
    CListCtrlEx* m_wndList;
    QLabel* m_wndLogo;
    ColumnFit m_fit; // the cells given to m_wndList since its rows were last deleted
    TelvaneViewCore m_core;
    QPointer<CPhoneWorker> m_pWorker;
    // The node whose rows the list shows.
    std::string m_shownNode;
    // The node to show when the running operation has ended.
    std::optional<std::string> m_nodeAfterOperation;
    // Whether the running operation is a read or a write, whose count shows when it has ended.
    bool m_bCountAfterOperation = false;
    QPointer<QMenu> m_pContextMenu;
    QLineEdit* m_pFilter; // above the list, opened by Ctrl+F
    QPlainTextEdit* m_pPreview;
    // The row to return to when the running entry's write has ended.
    std::optional<RowPlace> m_rowAfterOperation;
};
