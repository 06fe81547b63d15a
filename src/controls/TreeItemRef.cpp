// Label and neighbour of a tree item reference.
#include "controls/TreeItemRef.h"

#include "controls/TreeCtrlEx.h"

std::string CTreeItemRef::GetText() const {
    if (m_hItem == nullptr)
        return {};
    return m_hItem->text(0).toLocal8Bit().toStdString();
}

CTreeItemRef CTreeItemRef::GetNextVisible() const {
    if (m_hItem == nullptr || m_pTree == nullptr)
        return {};
    return m_pTree->GetNextVisibleItem(*this);
}
