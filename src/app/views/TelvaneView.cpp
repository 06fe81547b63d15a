// The list pane: the core's list content rendered in the list control, and the list's context menu.
#include "app/views/TelvaneView.h"

#include "app/views/ContextMenuRequest.h"
#include "app/views/LogoPicture.h"
#include "app/views/PhoneWorker.h"
#include "features/contacts.h"
#include "features/logos.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

CTelvaneView::CTelvaneView(CTelvaneDoc& doc, const FeatureContext& ctx, CPhoneWorker& worker,
                           QWidget* parent)
    : QWidget(parent), m_doc(doc), m_wndList(new CListCtrlEx(this)), m_wndLogo(new QLabel(this)),
      m_core(ctx, *this), m_pWorker(&worker), m_pFilter(new QLineEdit(this)),
      m_pPreview(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("ListView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pFilter->setObjectName(QStringLiteral("ListFilter"));
    m_pFilter->setPlaceholderText(QStringLiteral("Show only the rows holding..."));
    m_pFilter->setClearButtonEnabled(true);
    m_pFilter->hide();
    m_pFilter->installEventFilter(this);
    connect(m_pFilter, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    layout->addWidget(m_pFilter);
    layout->addWidget(m_wndList);
    m_wndLogo->setObjectName(QStringLiteral("LogoPicture"));
    m_wndLogo->setAlignment(Qt::AlignCenter);
    m_wndLogo->setFrameShape(QFrame::StyledPanel);
    m_wndLogo->hide();
    layout->addWidget(m_wndLogo);
    m_pPreview->setObjectName(QStringLiteral("MessagePreview"));
    m_pPreview->setReadOnly(true);
    m_pPreview->setMaximumHeight(8 * m_pPreview->fontMetrics().lineSpacing());
    m_pPreview->hide();
    layout->addWidget(m_pPreview);
    connect(m_wndList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowMessagePreview(); });
    // Ctrl+F anywhere in the window opens the filter; Escape in it closes it.
    auto* find = new QAction(this);
    find->setObjectName(QStringLiteral("findInList"));
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this] {
        m_pFilter->show();
        m_pFilter->setFocus(Qt::ShortcutFocusReason);
        m_pFilter->selectAll();
    });
    addAction(find);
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
    m_shownNode = node;
    if (readFirst) {
        m_core.ClearList();
        ShowLogoPicture(std::string());
        m_nodeAfterOperation = node;
        m_bCountAfterOperation = true;
        RunPhoneOperation([this, node] { m_core.ReadNode(node); });
        return;
    }
    m_core.ShowNode(node, false);
    FitColumns();
    ShowLogoPicture(node);
}
void CTelvaneView::SendToPhone(const std::string& node) {
    if (ContactLimitsOf(node)) {
        const std::optional<int> location =
            node == m_shownNode ? SelectedEntryLocation() : std::nullopt;
        EditEntry(node, location.value_or(0));
        return;
    }
    // The node then shows what the send left in its list, as the phone holds it read back (the
    // alarm, a logo), with its count, once the operation has ended.
    if (!(m_pWorker && m_pWorker->IsRunning())) {
        m_nodeAfterOperation = node;
        m_bCountAfterOperation = true;
    }
    RunPhoneOperation([this, node] { m_core.SendToPhone(node); });
}

std::optional<int> CTelvaneView::EntryLocation(const QTreeWidgetItem* item) {
    if (item == nullptr)
        return std::nullopt;
    bool number = false;
    const int location = item->text(0).toInt(&number);
    if (!number || location <= 0)
        return std::nullopt;
    return location;
}

std::optional<int> CTelvaneView::SelectedEntryLocation() const {
    if (!ContactLimitsOf(m_shownNode))
        return std::nullopt;
    QList<QTreeWidgetItem*> shown = m_wndList->selectedItems();
    shown.removeIf([](const QTreeWidgetItem* item) { return item->isHidden(); });
    if (shown.size() != 1)
        return std::nullopt;
    return EntryLocation(shown.constFirst());
}

void CTelvaneView::EditEntry(const std::string& node, int location) {
    if (!(m_pWorker && m_pWorker->IsRunning())) {
        m_nodeAfterOperation = node;
        m_bCountAfterOperation = true;
        m_rowAfterOperation = CurrentRowPlace(node, location);
    }
    RunPhoneOperation([this, node, location] { m_core.EditEntry(node, location); });
}

void CTelvaneView::DeleteSelectedEntry() {
    const std::optional<int> location = SelectedEntryLocation();
    if (!location || (m_pWorker && m_pWorker->IsRunning()))
        return;
    const std::string node = m_shownNode;
    m_nodeAfterOperation = node;
    m_bCountAfterOperation = true;
    m_rowAfterOperation = CurrentRowPlace(node, *location);
    RunPhoneOperation([this, node, at = *location] { m_core.DeleteEntry(node, at); });
}

CTelvaneView::RowPlace CTelvaneView::CurrentRowPlace(const std::string& node, int location) const {
    RowPlace place;
    // A node not shown has no row to return to.
    if (node != m_shownNode)
        return place;
    place.node = node;
    if (location != 0)
        place.location = location;
    for (int row = 0; row < m_wndList->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_wndList->topLevelItem(row);
        if (const std::optional<int> listed = EntryLocation(item))
            place.listed.push_back(*listed);
        if (item == m_wndList->currentItem() ||
            (place.location && EntryLocation(item) == place.location))
            place.index = row;
    }
    return place;
}

void CTelvaneView::ReturnToRow(const RowPlace& place) {
    if (place.node.empty() || place.node != m_shownNode)
        return;
    const int count = m_wndList->topLevelItemCount();
    QTreeWidgetItem* found = nullptr;
    for (int row = 0; row < count && !found; ++row) {
        QTreeWidgetItem* item = m_wndList->topLevelItem(row);
        const std::optional<int> location = EntryLocation(item);
        if (item->isHidden() || !location)
            continue;
        if (place.location ? *location == *place.location
                           : std::find(place.listed.begin(), place.listed.end(), *location) ==
                                 place.listed.end())
            found = item;
    }
    // The row that took the place of one deleted, else the last one before it.
    for (int row = place.index; !found && row >= 0 && row < count; ++row)
        if (!m_wndList->topLevelItem(row)->isHidden())
            found = m_wndList->topLevelItem(row);
    for (int row = std::min(place.index, count) - 1; !found && row >= 0; --row)
        if (!m_wndList->topLevelItem(row)->isHidden())
            found = m_wndList->topLevelItem(row);
    if (!found)
        return;
    m_wndList->setCurrentItem(found);
    m_wndList->scrollToItem(found);
}

void CTelvaneView::OpenRingtoneFile(const std::string& node) {
    m_core.OpenRingtoneFile(node);
    FitColumns();
}
void CTelvaneView::OpenLogoFile(const std::string& node) {
    m_core.OpenLogoFile(node);
    FitColumns();
    ShowLogoPicture(node);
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
    if (!m_pWorker->IsRunning())
        m_core.Context().status.SetMessageText(std::string(), kCountPane);
    m_pWorker->Run(
        [&link, &work] {
            link.DeferRelease(true);
            work();
        },
        [this] {
            if (const auto node = std::exchange(m_nodeAfterOperation, std::nullopt))
                ShowNode(*node, false);
            if (const auto row = std::exchange(m_rowAfterOperation, std::nullopt))
                ReturnToRow(*row);
            // After the read's last status ("Ready"), which came before this.
            if (std::exchange(m_bCountAfterOperation, false))
                m_core.Context().status.SetMessageText(CountText(m_wndList->GetItemCount()),
                                                       kCountPane);
        },
        [&link] {
            link.DeferRelease(false);
            if (link.Binding().IsConnected())
                link.DisconnectPhone();
        });
}

std::string CTelvaneView::CountText(int rows) {
    return rows == 1 ? "1 entry" : std::to_string(rows) + " entries";
}

void CTelvaneView::ShowLogoPicture(const std::string& node) {
    const QImage image =
        IsLogoNode(node) ? LogoImage(LogoOfNode(m_core.Data(), node), kLogoPictureScale) : QImage();
    if (image.isNull()) {
        m_wndLogo->clear();
        m_wndLogo->hide();
        return;
    }
    m_wndLogo->setPixmap(QPixmap::fromImage(image));
    m_wndLogo->show();
}

void CTelvaneView::FitColumns() {
    m_wndList->FitColumnsToContents(m_fit.WidestCells(m_wndList->fontMetrics()));
    ApplyFilter();
}

void CTelvaneView::ApplyFilter() {
    const QString wanted = m_pFilter->isVisible() ? m_pFilter->text() : QString();
    for (int row = 0; row < m_wndList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_wndList->topLevelItem(row);
        bool holds = wanted.isEmpty();
        for (int column = 0; !holds && column < m_wndList->columnCount(); ++column)
            holds = item->text(column).contains(wanted, Qt::CaseInsensitive);
        // Each change of a row's state costs the view a layout: only changes are made.
        if (item->isHidden() == holds)
            item->setHidden(!holds);
    }
}

void CTelvaneView::ShowMessagePreview() {
    const auto column = [this](const char* heading) {
        for (int c = 0; c < m_wndList->GetColumnCount(); ++c)
            if (m_wndList->GetColumnHeading(c) == heading)
                return c;
        return -1;
    };
    const int number = column("Remote Number"), text = column("Text");
    const QList<QTreeWidgetItem*> selected = m_wndList->selectedItems();
    if (number < 0 || text < 0 || selected.size() != 1) {
        m_pPreview->clear();
        m_pPreview->hide();
        return;
    }
    const QTreeWidgetItem* item = selected.front();
    const auto cell = [item](int c) { return c < 0 ? QString() : item->text(c); };
    const QString status = cell(column("Status"));
    const bool outgoing = status == QLatin1String("Sent") || status == QLatin1String("UnSent");
    QString shown = (outgoing ? QStringLiteral("To: ") : QStringLiteral("From: ")) + cell(number);
    if (const QString date = cell(column("Sent Date")); !date.isEmpty())
        shown += QStringLiteral("\nDate: ") + date;
    if (const QString part = cell(column("Details")); part.contains(QLatin1Char('/')))
        shown += QStringLiteral("\nPart: ") + part;
    shown += QStringLiteral("\n\n") + cell(text);
    m_pPreview->setPlainText(shown);
    m_pPreview->show();
}

void CTelvaneView::CloseFilter() {
    m_pFilter->clear();
    m_pFilter->hide();
    ApplyFilter();
    m_wndList->setFocus(Qt::OtherFocusReason);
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
    if (watched == m_pFilter) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            !(m_pWorker && m_pWorker->IsRunning())) {
            CloseFilter();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    // Delete on the list's selected entry is Edit > Delete (which asks first); in the filter
    // and the other fields it edits the text.
    if (watched == m_wndList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier &&
            SelectedEntryLocation()) {
            DeleteSelectedEntry();
            return true;
        }
    }
    // Enter on a row of a phonebook that is written, or a double click on it, opens its entry.
    if (ContactLimitsOf(m_shownNode)) {
        QTreeWidgetItem* activated = nullptr;
        if (watched == m_wndList && event->type() == QEvent::KeyPress) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                activated = m_wndList->currentItem();
        }
        if (watched == m_wndList->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<const QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                activated = m_wndList->itemAt(mouse->position().toPoint());
        }
        const std::optional<int> location =
            activated && !activated->isHidden() ? EntryLocation(activated) : std::nullopt;
        if (location) {
            if (!(m_pWorker && m_pWorker->IsRunning()))
                EditEntry(m_shownNode, *location);
            return true;
        }
    }
    if (ServeContextMenuEvent(event, false, [this] { ShowContextMenu(QCursor::pos()); }))
        return true;
    return QWidget::eventFilter(watched, event);
}
