// Mouse and keyboard handling of the multi-selection tree.
#include "controls/MultiSelTreeCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdlib>

namespace {
QTreeWidgetItem* AsItem(ISelectableTree::Item item) {
    return static_cast<QTreeWidgetItem*>(item);
}
} // namespace

CMultiSelTreeCtrl::CMultiSelTreeCtrl(QWidget* parent) : CTreeCtrlEx(parent) {
    // The selected bits are this class's business; the view itself never changes them.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeWidget::itemCollapsed, this, &CMultiSelTreeCtrl::OnItemCollapsed);
}

CMultiSelTreeCtrl::~CMultiSelTreeCtrl() {
    disconnect(this, &QTreeWidget::itemCollapsed, this, &CMultiSelTreeCtrl::OnItemCollapsed);
}

void CMultiSelTreeCtrl::SelectItemByClick(const CTreeItemRef& item,
                                          Qt::KeyboardModifiers modifiers) {
    if (!item)
        return;
    const CTreeItemRef oldCaret = GetCaretItem();
    ++m_nQuietCaret;
    m_selection.Click(item.m_hItem, modifiers.testFlag(Qt::ShiftModifier),
                      modifiers.testFlag(Qt::ControlModifier));
    --m_nQuietCaret;
    NotifySelChanged(oldCaret, item);
}

bool CMultiSelTreeCtrl::SelectRange(const CTreeItemRef& from, const CTreeItemRef& to) {
    return m_selection.SelectRange(from.m_hItem, to.m_hItem);
}

void CMultiSelTreeCtrl::ClearSelection(bool keepCaret) {
    m_selection.ClearSelection(keepCaret);
}

int CMultiSelTreeCtrl::GetSelectedCount() const {
    return m_selection.SelectedCount();
}

void CMultiSelTreeCtrl::SetCaret(const CTreeItemRef& item) {
    MoveCaret(item.m_hItem);
}

bool CMultiSelTreeCtrl::IsItemSelected(const CTreeItemRef& item) const {
    return item && item.m_hItem->isSelected();
}

void CMultiSelTreeCtrl::SetItemSelected(const CTreeItemRef& item, bool selected) {
    if (item)
        item.m_hItem->setSelected(selected);
}

CTreeItemRef CMultiSelTreeCtrl::GetAnchor() const {
    return Ref(AsItem(m_selection.Anchor()));
}

void CMultiSelTreeCtrl::OnSelChanged(const CTreeItemRef&, const CTreeItemRef&) {}

void CMultiSelTreeCtrl::NotifySelChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem) {
    OnSelChanged(oldItem, newItem);
    emit selChanged(oldItem, newItem);
}

void CMultiSelTreeCtrl::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    unsigned flags = 0;
    const CTreeItemRef item = HitTest(point, &flags);

    if (event->button() == Qt::RightButton) {
        if (item && (flags & (TreeHitOnItem | TreeHitOnIndent)) != 0 && GetSelectedCount() < 2)
            SetCaret(item);
        // The view's own press handling would move the caret; the context menu follows from
        // the context-menu event.
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || !item || (flags & TreeHitOnLabel) == 0) {
        CTreeCtrlEx::mousePressEvent(event);
        return;
    }
    event->accept();
    m_bPressTaken = true;
    if (item == GetCaretItem()) {
        emit labelEditRequested(item);
        if (item.m_hItem->flags().testFlag(Qt::ItemIsEditable))
            editItem(item.m_hItem);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_itemClicked = item;
    // Noted for every press so that the drag distance is measured from this press.
    m_ptClick = point;
    if (IsItemSelected(item)) {
        m_bSelectPending = true;
        return;
    }
    SelectItemByClick(item, event->modifiers());
    m_bSelectPending = false;
}

void CMultiSelTreeCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_bSelectPending) {
        SelectItemByClick(m_itemClicked, event->modifiers());
        m_bSelectPending = false;
    }
    m_itemClicked = {};
    if (m_bPressTaken) {
        m_bPressTaken = false;
        event->accept();
        return;
    }
    CTreeCtrlEx::mouseReleaseEvent(event);
}

void CMultiSelTreeCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_itemClicked) {
        const int distance = QApplication::startDragDistance();
        if (std::abs(point.x() - m_ptClick.x()) > distance ||
            std::abs(point.y() - m_ptClick.y()) > distance) {
            m_bSelectPending = false;
            const CTreeItemRef item = m_itemClicked;
            m_itemClicked = {};
            emit beginDrag(item, point);
        }
    }
    // A press this class took is not the view's: its drag-selection would move the caret.
    if ((event->buttons() & Qt::LeftButton) != 0 && m_bPressTaken)
        return;
    CTreeCtrlEx::mouseMoveEvent(event);
}

void CMultiSelTreeCtrl::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        if (event->modifiers().testFlag(Qt::ShiftModifier)) {
            m_selection.ExtendByArrow(key == Qt::Key_Down);
            emit treeKeyDown(key);
            event->accept();
            return;
        }
        ClearSelection(true);
    }
    CTreeCtrlEx::keyPressEvent(event);
}

void CMultiSelTreeCtrl::focusInEvent(QFocusEvent* event) {
    CTreeCtrlEx::focusInEvent(event);
    viewport()->update();
}

void CMultiSelTreeCtrl::focusOutEvent(QFocusEvent* event) {
    CTreeCtrlEx::focusOutEvent(event);
    viewport()->update();
}

void CMultiSelTreeCtrl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    CTreeCtrlEx::currentChanged(current, previous);
    // The caret carries the control's single selection with it.
    QTreeWidgetItem* oldItem = itemFromIndex(previous);
    QTreeWidgetItem* newItem = itemFromIndex(current);
    if (oldItem != nullptr)
        oldItem->setSelected(false);
    if (newItem != nullptr)
        newItem->setSelected(true);
    if (m_nQuietCaret == 0)
        NotifySelChanged(Ref(oldItem), Ref(newItem));
}

void CMultiSelTreeCtrl::OnItemCollapsed(QTreeWidgetItem* item) {
    m_selection.DeselectSubtree(item);
    // A caret the collapse hid moves to the collapsed item, which is then reported as the new
    // selection; the keys go on from there.
    for (QTreeWidgetItem* above = currentItem() ? currentItem()->parent() : nullptr; above;
         above = above->parent()) {
        if (above == item) {
            m_selection.SetAnchor(item);
            setCurrentItem(item);
            return;
        }
    }
}

ISelectableTree::Item CMultiSelTreeCtrl::FirstRoot() const {
    return GetRootItem().m_hItem;
}
ISelectableTree::Item CMultiSelTreeCtrl::NextVisible(Item item) const {
    return GetNextVisibleItem(Ref(AsItem(item))).m_hItem;
}
ISelectableTree::Item CMultiSelTreeCtrl::PrevVisible(Item item) const {
    return GetPrevVisibleItem(Ref(AsItem(item))).m_hItem;
}
ISelectableTree::Item CMultiSelTreeCtrl::FirstChild(Item item) const {
    return GetChildItem(Ref(AsItem(item))).m_hItem;
}
ISelectableTree::Item CMultiSelTreeCtrl::NextSibling(Item item) const {
    return GetNextSiblingItem(Ref(AsItem(item))).m_hItem;
}
ISelectableTree::Item CMultiSelTreeCtrl::Parent(Item item) const {
    return GetParentItem(Ref(AsItem(item))).m_hItem;
}
ISelectableTree::Item CMultiSelTreeCtrl::Caret() const {
    return currentItem();
}
void CMultiSelTreeCtrl::MoveCaret(Item item) {
    setCurrentItem(AsItem(item));
}
bool CMultiSelTreeCtrl::ItemSelected(Item item) const {
    return AsItem(item)->isSelected();
}
void CMultiSelTreeCtrl::MarkSelected(Item item, bool selected) {
    AsItem(item)->setSelected(selected);
}
