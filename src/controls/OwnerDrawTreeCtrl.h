// COwnerDrawTreeCtrl: paints every item's label itself, selected items always in the highlight
// colours whether or not the tree has the focus.
#pragma once

#include "controls/TipTreeCtrl.h"

#include <QStyle>

class QPainter;

class COwnerDrawTreeCtrl : public CTipTreeCtrl {
    Q_OBJECT
public:
    explicit COwnerDrawTreeCtrl(QWidget* parent = nullptr);

    // Draws one item into rect (its label's left edge to the viewport's right edge). True when the
    // drawing needs the label padded to width pixels.
    virtual bool DrawTreeItem(const CTreeItemRef& item, QPainter& painter, const QRect& rect,
                              QStyle::State state, int& width);
    // Makes the item's own label area as wide as the drawn content.
    virtual void PadItemLabel(const CTreeItemRef& item, int width);

    CTreeItemRef m_itemFocus;

protected:
    void OnSelChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem) override;
};
