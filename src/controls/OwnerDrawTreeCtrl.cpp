// Owner drawing of the tree's labels.
#include "controls/OwnerDrawTreeCtrl.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

namespace {
// Hands each item's painting to the tree's DrawTreeItem.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    explicit OwnerDrawDelegate(COwnerDrawTreeCtrl* tree)
        : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const CTreeItemRef item = m_tree->ItemRefFromIndex(index);
        if (!item)
            return;
        painter->save();
        painter->setFont(item.m_hItem->font(0));
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const QIcon icon = item.m_hItem->icon(0);
        if (!icon.isNull()) {
            const QSize size = m_tree->iconSize().isValid() ? m_tree->iconSize() : QSize(16, 16);
            const QRect label = m_tree->GetLabelRect(item);
            const QRect iconRect(label.left() - 2 - size.width(),
                                 label.top() + (label.height() - size.height()) / 2, size.width(),
                                 size.height());
            icon.paint(painter, iconRect, Qt::AlignCenter,
                       selected ? QIcon::Selected : QIcon::Normal);
        }
        const QRect label = m_tree->GetLabelRect(item);
        const QRect rect(label.left(), label.top(),
                         std::max(0, m_tree->viewport()->width() - label.left()), label.height());
        int width = 0;
        const bool pad = m_tree->DrawTreeItem(item, *painter, rect, option.state, width);
        painter->restore();
        if (pad)
            m_tree->PadItemLabel(item, width);
    }

private:
    COwnerDrawTreeCtrl* m_tree;
};
} // namespace

COwnerDrawTreeCtrl::COwnerDrawTreeCtrl(QWidget* parent) : CTipTreeCtrl(parent) {
    setItemDelegate(new OwnerDrawDelegate(this));
}

bool COwnerDrawTreeCtrl::DrawTreeItem(const CTreeItemRef& item, QPainter& painter,
                                      const QRect& rect, QStyle::State state, int& width) {
    const QString text = item.m_hItem->text(0);
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    // Active colours whatever the focus: a selected item looks selected without the focus too.
    const QPalette& colours = palette();
    constexpr int kTextInset = 2;
    if (state.testFlag(QStyle::State_Selected)) {
        const QRect box(rect.left(), rect.top(), textWidth + 2 * kTextInset, rect.height());
        painter.fillRect(box, colours.color(QPalette::Active, QPalette::Highlight));
        painter.setPen(colours.color(QPalette::Active, QPalette::HighlightedText));
        painter.drawText(box.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        if (hasFocus() && item == m_itemFocus) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = box;
            focus.backgroundColor = colours.color(QPalette::Active, QPalette::Highlight);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    } else {
        painter.fillRect(rect, colours.color(QPalette::Active, QPalette::Base));
        painter.setPen(colours.color(QPalette::Active, QPalette::Text));
        painter.drawText(rect.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         text);
    }
    width = textWidth;
    return false;
}

void COwnerDrawTreeCtrl::PadItemLabel(const CTreeItemRef& item, int width) {
    // The label's own area (hit testing, tooltips) grows to the drawn width; the label text
    // itself stays as it is.
    if (!item || item.m_hItem->data(0, kLabelWidthRole).toInt() == width)
        return;
    item.m_hItem->setData(0, kLabelWidthRole, width);
}

void COwnerDrawTreeCtrl::OnSelChanged(const CTreeItemRef&, const CTreeItemRef& newItem) {
    m_itemFocus = newItem;
}
