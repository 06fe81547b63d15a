// Styled text runs in place of tree item labels.
#include "controls/StyledTreeCtrl.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {
QColor RunColour(long rgb, const QColor& fallback) {
    if (rgb < 0)
        return fallback;
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}
} // namespace

CStyledTreeCtrl::CStyledTreeCtrl(QWidget* parent) : COwnerDrawTreeCtrl(parent) {
    // Runs belong to their items: forget them when the items go, so that no later item that
    // happens to get the same address inherits them.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& parentIndex, int first, int last) {
                std::vector<QTreeWidgetItem*> pending;
                for (int row = first; row <= last; ++row) {
                    QTreeWidgetItem* item = itemFromIndex(model()->index(row, 0, parentIndex));
                    if (item != nullptr)
                        pending.push_back(item);
                }
                while (!pending.empty()) {
                    QTreeWidgetItem* item = pending.back();
                    pending.pop_back();
                    m_mapRuns.erase(item);
                    for (int i = 0; i < item->childCount(); ++i)
                        pending.push_back(item->child(i));
                }
            });
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_mapRuns.clear(); });
}

CStyledTreeCtrl::~CStyledTreeCtrl() {
    // The base class empties the model after the run map is gone.
    disconnect(model(), nullptr, this, nullptr);
}

void CStyledTreeCtrl::SetItemRuns(const CTreeItemRef& item, std::vector<CStyledRun> runs) {
    if (!item)
        return;
    if (runs.empty())
        m_mapRuns.erase(item.m_hItem);
    else
        m_mapRuns[item.m_hItem] = std::move(runs);
    viewport()->update();
}

const std::vector<CStyledRun>* CStyledTreeCtrl::GetItemRuns(const CTreeItemRef& item) const {
    const auto found = m_mapRuns.find(item.m_hItem);
    return found == m_mapRuns.end() ? nullptr : &found->second;
}

std::string CStyledTreeCtrl::GetItemTipText(const CTreeItemRef& item) const {
    const std::vector<CStyledRun>* runs = GetItemRuns(item);
    if (runs == nullptr)
        return COwnerDrawTreeCtrl::GetItemTipText(item);
    std::string text;
    for (const CStyledRun& run : *runs)
        text += run.m_strText;
    return text;
}

bool CStyledTreeCtrl::DrawTreeItem(const CTreeItemRef& item, QPainter& painter, const QRect& rect,
                                   QStyle::State state, int& width) {
    const std::vector<CStyledRun>* runs = GetItemRuns(item);
    if (runs == nullptr)
        return COwnerDrawTreeCtrl::DrawTreeItem(item, painter, rect, state, width);

    const bool selected = state.testFlag(QStyle::State_Selected);
    const QPalette& colours = palette();
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightText = colours.color(QPalette::Active, QPalette::HighlightedText);
    const QColor window = colours.color(QPalette::Active, QPalette::Base);

    std::vector<const CStyledRun*> drawn;
    for (const CStyledRun& run : *runs) {
        if (!run.m_strText.empty())
            drawn.push_back(&run);
    }
    painter.save();
    const QFont baseFont = painter.font();
    int x = rect.left() + 2;
    width = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const CStyledRun& run = *drawn[i];
        QFont font = baseFont;
        if (run.m_font) {
            font = *run.m_font;
            font.setPixelSize(std::max(1, rect.height() - 4));
        }
        painter.setFont(font);
        const QString text = QString::fromLocal8Bit(run.m_strText);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        QRect box(x, rect.top(), textWidth, rect.height());
        x += textWidth;
        if (i == 0)
            box.setLeft(box.left() - 2);
        if (i + 1 == drawn.size())
            box.setRight(box.right() + 2);
        painter.fillRect(box, selected ? highlight : RunColour(run.m_crBackground, window));
        painter.setPen(selected ? highlightText : RunColour(run.m_crText, Qt::black));
        painter.drawText(QRect(box.left() + (i == 0 ? 2 : 0), box.top(), textWidth, box.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        width += box.width();
    }
    painter.restore();
    if (hasFocus() && selected && width > 0) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = QRect(rect.left(), rect.top(), width, rect.height());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    return true;
}

void CStyledTreeCtrl::OnSelChanged(const CTreeItemRef&, const CTreeItemRef&) {}
