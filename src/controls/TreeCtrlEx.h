// CTreeCtrlEx: a tree widget whose navigation returns items together with their tree.
#pragma once

#include "controls/TreeItemRef.h"

#include <QTreeWidget>

// Where a client point lies relative to an item.
enum TreeHitFlags : unsigned {
    TreeHitNowhere = 0x01,
    TreeHitOnIcon = 0x02,
    TreeHitOnLabel = 0x04,
    TreeHitOnIndent = 0x08,
    TreeHitOnButton = 0x10,
    TreeHitOnRight = 0x20,
    TreeHitOnItem = TreeHitOnIcon | TreeHitOnLabel,
};

class CTreeCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    // Item data (column 0) with the width an owner-drawn label takes, when wider than its text.
    static constexpr int kLabelWidthRole = Qt::UserRole + 0x4C57;

    explicit CTreeCtrlEx(QWidget* parent = nullptr);

    CTreeItemRef GetRootItem() const;
    CTreeItemRef GetNextSiblingItem(const CTreeItemRef& item) const;
    CTreeItemRef GetParentItem(const CTreeItemRef& item) const;
    CTreeItemRef GetChildItem(const CTreeItemRef& item) const;
    CTreeItemRef GetFirstVisibleItem() const;
    CTreeItemRef GetNextVisibleItem(const CTreeItemRef& item) const;
    CTreeItemRef GetPrevVisibleItem(const CTreeItemRef& item) const;
    CTreeItemRef GetCaretItem() const;
    // The item at a viewport point; flags (when given) receive TreeHitFlags.
    CTreeItemRef HitTest(const QPoint& point, unsigned* flags = nullptr) const;

    // The label's rectangle in viewport coordinates: as wide as its text plus a small margin.
    QRect GetLabelRect(const CTreeItemRef& item) const;
    bool IsItemVisible(const QTreeWidgetItem* item) const;
    CTreeItemRef Ref(QTreeWidgetItem* item) const;
    CTreeItemRef ItemRefFromIndex(const QModelIndex& index) const;

protected:
    QRect IconRect(const QModelIndex& index) const;
};
