// The tree pane: selection to the list view, enabling per node, dispatch, context menu.
#include "app/views/LeftView.h"

#include "app/views/ContextMenuRequest.h"
#include "app/views/TelvaneEdit.h"
#include "app/views/TelvaneView.h"
#include "features/logos.h"
#include "views/NodeCommands.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
QPixmap FolderImage(const char* name) {
    const QString icon = QString::fromLatin1(name);
    return QIcon::fromTheme(icon, QIcon(QStringLiteral(":/icons/%1.png").arg(icon))).pixmap(16, 16);
}
} // namespace

CLeftView::CLeftView(CTelvaneDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_wndTree(new CFeatureTreeCtrl(this)) {
    setObjectName(QStringLiteral("LeftView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wndTree);
    m_wndTree->setHeaderHidden(true);
    // Labels are never cut: the column is as wide as the widest label shown, and a pane
    // narrower than that scrolls.
    m_wndTree->header()->setStretchLastSection(false);
    m_wndTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_wndTree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_wndTree->setDragEnabled(false);
    m_wndTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_wndTree->setContextMenuPolicy(Qt::NoContextMenu);
    m_wndTree->installEventFilter(this);
    m_wndTree->viewport()->installEventFilter(this);
    connect(m_wndTree, &CFeatureTreeCtrl::nodeSelected, this, &CLeftView::OnNodeSelected);
    m_doc.AddView(this);
}

CLeftView::~CLeftView() {
    m_doc.RemoveView(this);
}

void CLeftView::OnInitialUpdate() {
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    QIcon images;
    images.addPixmap(FolderImage("folder"), QIcon::Normal);
    images.addPixmap(FolderImage("folder-open"), QIcon::Selected);
    m_wndTree->setIconSize(QSize(16, 16));
    m_wndTree->SetImageList(images);
    m_wndTree->EnableToolTips(true);
    m_wndTree->BuildFeatureTree();
}

std::string CLeftView::CurrentNode() {
    m_currentNode = m_wndTree->GetCaretItem();
    return m_currentNode.GetText();
}

bool CLeftView::IsCommandEnabled(int command) {
    return ::IsCommandEnabled(static_cast<NodeCommand>(command), CurrentNode());
}

void CLeftView::OnFeatureCommand(int command) {
    CTelvaneView* view = m_doc.FindDocumentView<CTelvaneView>();
    if (!view)
        return;
    const std::string node = CurrentNode();
    switch (static_cast<NodeCommand>(command)) {
    case NodeCommand::GetFromPhone:
        view->ShowNode(node, true);
        break;
    case NodeCommand::SendToPhone:
        view->SendToPhone(node);
        break;
    case NodeCommand::OpenFile:
        if (IsLogoNode(node))
            view->OpenLogoFile(node);
        else
            view->OpenRingtoneFile(node);
        break;
    case NodeCommand::SaveToFile:
        view->SaveToFile(node);
        break;
    }
}

void CLeftView::OnNodeSelected(const std::string& name) {
    if (m_doc.FindDocumentView<CTelvaneEdit>() && (name == "Information" || name == "Date Time"))
        emit layoutRecalcRequested();
    if (CTelvaneView* view = m_doc.FindDocumentView<CTelvaneView>())
        view->ShowNode(name, false);
    emit nodeChanged();
}

void CLeftView::ShowContextMenu(const QPoint& globalPos) {
    // The menu belongs to this pane's commands: the pane becomes the active one first.
    m_wndTree->setFocus(Qt::PopupFocusReason);
    if (m_pContextMenu)
        m_pContextMenu->popup(globalPos);
}

bool CLeftView::eventFilter(QObject* watched, QEvent* event) {
    // A right press on a node's row selects that node, as a left click does, and the menu then
    // acts on it; the tree itself never sees the press.
    if (watched == m_wndTree->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        unsigned flags = 0;
        const CTreeItemRef item = m_wndTree->HitTest(mouse->position().toPoint(), &flags);
        if (mouse->button() == Qt::RightButton && item && (flags & TreeHitOnButton) == 0 &&
            item != m_wndTree->GetCaretItem())
            m_wndTree->SelectItemByClick(item, {});
    }
    // Enter on the tree, or a double click on a node's row, gets the node.
    if (event->type() == QEvent::KeyPress && watched == m_wndTree) {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit nodeActivated();
            return true;
        }
    }
    if (watched == m_wndTree->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        unsigned flags = 0;
        if (mouse->button() == Qt::LeftButton &&
            m_wndTree->HitTest(mouse->position().toPoint(), &flags) && (flags & TreeHitOnItem))
            emit nodeActivated();
    }
    if (ServeContextMenuEvent(event, true, [this] { ShowContextMenu(QCursor::pos()); }))
        return true;
    return QWidget::eventFilter(watched, event);
}
