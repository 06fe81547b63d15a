// The list pane: the core's list content rendered in the list control, and the list's context menu.
#include "app/views/TelvaneView.h"

#include "app/views/ContextMenuRequest.h"
#include "app/views/PhoneWorker.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>

CTelvaneView::CTelvaneView(CTelvaneDoc& doc, const FeatureContext& ctx, CPhoneWorker& worker,
                           QWidget* parent)
    : QWidget(parent), m_doc(doc), m_wndList(new CListCtrlEx(this)), m_core(ctx, *this),
      m_pWorker(&worker) {
    setObjectName(QStringLiteral("ListView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndList);
    m_wndList->setObjectName(QStringLiteral("List"));
    m_wndList->SetFullRowSelect(true);
    m_wndList->DeleteAllItems();
    m_wndList->installEventFilter(this);
    m_wndList->viewport()->installEventFilter(this);
    // The first cell of a row whose state changed: nothing is done with it.
    connect(m_wndList, &CListCtrlEx::itemStateChanged, this, [](const std::string&) {});
    m_doc.AddView(this);
}

CTelvaneView::~CTelvaneView() {
    m_doc.RemoveView(this);
}

// Both fill the list; the columns then fit what it shows.
void CTelvaneView::ShowNode(const std::string& node, bool readFirst) {
    if (m_pWorker && m_pWorker->IsRunning()) {
        m_nodeAfterOperation = node;
        return;
    }
    if (readFirst) {
        m_core.ClearList();
        m_nodeAfterOperation = node;
        RunPhoneOperation([this, node] { m_core.ReadNode(node); });
        return;
    }
    m_core.ShowNode(node, false);
    FitColumns();
}
void CTelvaneView::SendToPhone(const std::string& node) {
    RunPhoneOperation([this, node] { m_core.SendToPhone(node); });
}
void CTelvaneView::OpenRingtoneFile(const std::string& node) {
    m_core.OpenRingtoneFile(node);
    FitColumns();
}
void CTelvaneView::SaveToFile(const std::string& node) {
    RunPhoneOperation([this, node] { m_core.SaveToFile(node); });
}

void CTelvaneView::RunPhoneOperation(const std::function<void()>& work) {
    if (!m_pWorker)
        return;
    // The list shows what was read as soon as the operation has ended; the connection is closed
    // after that.
    PhoneConnection& link = m_core.Context().link;
    m_pWorker->Run(
        [&link, &work] {
            link.DeferRelease(true);
            work();
        },
        [this] {
            if (const auto node = std::exchange(m_nodeAfterOperation, std::nullopt))
                ShowNode(*node, false);
        },
        [&link] {
            link.DeferRelease(false);
            if (link.Binding().IsConnected())
                link.DisconnectPhone();
        });
}

void CTelvaneView::FitColumns() {
    m_wndList->FitColumnsToContents(m_fit.WidestCells(m_wndList->fontMetrics()));
}

// Each cell is also noted for fitting the columns after the fill.
void CTelvaneView::InsertColumn(int index, const std::string& heading) {
    if (m_wndList->InsertColumn(index, heading) >= 0)
        m_fit.InsertColumn(index);
}
bool CTelvaneView::SetItemText(int row, int column, const std::string& text) {
    if (!m_wndList->SetItemText(row, column, text))
        return false;
    m_fit.AddCell(column, text);
    return true;
}
bool CTelvaneView::DeleteColumn(int index) {
    if (!m_wndList->DeleteColumn(index))
        return false;
    m_fit.DeleteColumn(index);
    return true;
}
void CTelvaneView::DeleteAllItems() {
    m_wndList->DeleteAllItems();
    m_fit.ClearCells(m_wndList->fontMetrics());
}
int CTelvaneView::ColumnCount() const {
    return m_wndList->GetColumnCount();
}

void CTelvaneView::ShowContextMenu(const QPoint& globalPos) {
    m_wndList->setFocus(Qt::PopupFocusReason);
    if (m_pContextMenu)
        m_pContextMenu->popup(globalPos);
}

bool CTelvaneView::eventFilter(QObject* watched, QEvent* event) {
    if (ServeContextMenuEvent(event, false, [this] { ShowContextMenu(QCursor::pos()); }))
        return true;
    return QWidget::eventFilter(watched, event);
}
