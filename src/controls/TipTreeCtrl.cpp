// Item tooltips of the tree.
#include "controls/TipTreeCtrl.h"

#include <QHelpEvent>
#include <QToolTip>

CTipTreeCtrl::CTipTreeCtrl(QWidget* parent) : CMultiSelTreeCtrl(parent) {}

std::string CTipTreeCtrl::GetItemTipText(const CTreeItemRef& item) const {
    return item.GetText();
}

QString CTipTreeCtrl::ToolTipTextAt(const QPoint& point) const {
    const CTreeItemRef item = HitTest(point);
    if (!item || !GetLabelRect(item).contains(point))
        return {};
    QString text = QString::fromLocal8Bit(GetItemTipText(item));
    if (text.size() > kMaxTipLength) {
        // Never split a surrogate pair.
        const int length =
            text.at(kMaxTipLength - 1).isHighSurrogate() ? kMaxTipLength - 1 : kMaxTipLength;
        text.truncate(length);
    }
    return text;
}

bool CTipTreeCtrl::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !m_bToolTips)
        return CMultiSelTreeCtrl::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = ToolTipTextAt(help->pos());
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), text, viewport(), GetLabelRect(HitTest(help->pos())));
    return true;
}
