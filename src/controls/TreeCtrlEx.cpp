// Navigation and hit testing of the tree widget base.
#include "controls/TreeCtrlEx.h"

namespace {
// Space between the icon and the label, and inside the label on either side.
constexpr int kIconGap = 2;
constexpr int kLabelMargin = 2;
} // namespace

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
}

CTreeItemRef CTreeCtrlEx::Ref(QTreeWidgetItem* item) const {
    return {item, const_cast<CTreeCtrlEx*>(this)};
}

CTreeItemRef CTreeCtrlEx::ItemRefFromIndex(const QModelIndex& index) const {
    return Ref(itemFromIndex(index));
}

CTreeItemRef CTreeCtrlEx::GetRootItem() const {
    return Ref(topLevelItemCount() > 0 ? topLevelItem(0) : nullptr);
}

CTreeItemRef CTreeCtrlEx::GetNextSiblingItem(const CTreeItemRef& item) const {
    if (!item)
        return {};
    QTreeWidgetItem* parent = item.m_hItem->parent();
    const int index =
        parent ? parent->indexOfChild(item.m_hItem) : indexOfTopLevelItem(item.m_hItem);
    const int count = parent ? parent->childCount() : topLevelItemCount();
    if (index < 0 || index + 1 >= count)
        return Ref(nullptr);
    return Ref(parent ? parent->child(index + 1) : topLevelItem(index + 1));
}

CTreeItemRef CTreeCtrlEx::GetParentItem(const CTreeItemRef& item) const {
    return Ref(item ? item.m_hItem->parent() : nullptr);
}

CTreeItemRef CTreeCtrlEx::GetChildItem(const CTreeItemRef& item) const {
    if (!item || item.m_hItem->childCount() == 0)
        return Ref(nullptr);
    return Ref(item.m_hItem->child(0));
}

CTreeItemRef CTreeCtrlEx::GetFirstVisibleItem() const {
    if (QTreeWidgetItem* top = itemAt(QPoint(1, 1)))
        return Ref(top);
    return GetRootItem();
}

CTreeItemRef CTreeCtrlEx::GetNextVisibleItem(const CTreeItemRef& item) const {
    if (!item || !IsItemVisible(item.m_hItem))
        return Ref(nullptr);
    return Ref(itemBelow(item.m_hItem));
}

CTreeItemRef CTreeCtrlEx::GetPrevVisibleItem(const CTreeItemRef& item) const {
    if (!item || !IsItemVisible(item.m_hItem))
        return Ref(nullptr);
    return Ref(itemAbove(item.m_hItem));
}

CTreeItemRef CTreeCtrlEx::GetCaretItem() const {
    return Ref(currentItem());
}

bool CTreeCtrlEx::IsItemVisible(const QTreeWidgetItem* item) const {
    if (item == nullptr || item->isHidden())
        return false;
    for (const QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) {
        if (!p->isExpanded() || p->isHidden())
            return false;
    }
    return true;
}

QRect CTreeCtrlEx::IconRect(const QModelIndex& index) const {
    const QRect cell = visualRect(index);
    if (!index.isValid() || index.data(Qt::DecorationRole).isNull())
        return QRect(cell.left(), cell.top(), 0, cell.height());
    QSize size = iconSize();
    if (!size.isValid())
        size = QSize(16, 16);
    return QRect(cell.left() + kIconGap, cell.top() + (cell.height() - size.height()) / 2,
                 size.width(), size.height());
}

QRect CTreeCtrlEx::GetLabelRect(const CTreeItemRef& item) const {
    if (!item)
        return {};
    const QModelIndex index = indexFromItem(item.m_hItem);
    const QRect cell = visualRect(index);
    if (!cell.isValid())
        return {};
    const QRect icon = IconRect(index);
    const int left = icon.width() > 0 ? icon.right() + 1 + kIconGap : cell.left();
    const QFontMetrics metrics(item.m_hItem->font(0));
    const int textWidth = metrics.horizontalAdvance(item.m_hItem->text(0));
    const int drawnWidth = item.m_hItem->data(0, kLabelWidthRole).toInt();
    // A padded label is as wide as what was drawn, margins included.
    const int width = drawnWidth > 0 ? drawnWidth : textWidth + 2 * kLabelMargin;
    return QRect(left, cell.top(), width, cell.height());
}

CTreeItemRef CTreeCtrlEx::HitTest(const QPoint& point, unsigned* flags) const {
    unsigned hit = TreeHitNowhere;
    QTreeWidgetItem* item = itemAt(point);
    if (item != nullptr) {
        const QModelIndex index = indexFromItem(item);
        const QRect cell = visualRect(index);
        const QRect icon = IconRect(index);
        const QRect label = GetLabelRect(Ref(item));
        if (point.x() < cell.left()) {
            const bool onButton =
                item->childCount() > 0 && point.x() >= cell.left() - indentation();
            hit = onButton ? TreeHitOnButton : TreeHitOnIndent;
        } else if (icon.width() > 0 && point.x() <= icon.right()) {
            hit = TreeHitOnIcon;
        } else if (label.contains(point)) {
            hit = TreeHitOnLabel;
        } else {
            hit = TreeHitOnRight;
        }
    }
    if (flags != nullptr)
        *flags = hit;
    return Ref(item);
}
