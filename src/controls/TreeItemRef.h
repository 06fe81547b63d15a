// CTreeItemRef: a tree item handle together with the tree it belongs to.
#pragma once

#include <string>

class CTreeCtrlEx;
class QTreeWidgetItem;

class CTreeItemRef {
public:
    CTreeItemRef() = default;
    CTreeItemRef(QTreeWidgetItem* item, CTreeCtrlEx* tree) : m_hItem(item), m_pTree(tree) {}

    QTreeWidgetItem* m_hItem = nullptr;
    CTreeCtrlEx* m_pTree = nullptr;

    bool IsNull() const { return m_hItem == nullptr; }
    explicit operator bool() const { return m_hItem != nullptr; }
    bool operator==(const CTreeItemRef& other) const { return m_hItem == other.m_hItem; }

    // The label as 8-bit text; empty for no item.
    std::string GetText() const;
    CTreeItemRef GetNextVisible() const;
};
