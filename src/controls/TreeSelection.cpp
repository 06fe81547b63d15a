// The multi-selection rules of the feature tree.
#include "controls/TreeSelection.h"

void TreeSelection::Click(Item item, bool shift, bool ctrl) {
    if (shift) {
        if (m_anchor == nullptr)
            m_anchor = m_tree.Caret();
        SelectRange(m_anchor, item);
        return;
    }
    if (ctrl) {
        const bool wasSelected = m_tree.ItemSelected(item);
        Item oldCaret = m_tree.Caret();
        const bool caretWasSelected = oldCaret != nullptr && m_tree.ItemSelected(oldCaret);
        m_tree.MoveCaret(item);
        if (oldCaret != nullptr && oldCaret != item && caretWasSelected)
            m_tree.MarkSelected(oldCaret, true);
        m_tree.MarkSelected(item, !wasSelected);
        if (m_anchor == nullptr)
            m_anchor = item;
        return;
    }
    ClearSelection(false);
    m_tree.MoveCaret(item);
    m_tree.MarkSelected(item, true);
    m_anchor = item;
}

bool TreeSelection::SelectRange(Item from, Item to) {
    Item start = nullptr;
    for (Item it = m_tree.FirstRoot(); it != nullptr; it = m_tree.NextVisible(it)) {
        if (it == from || it == to) {
            start = it;
            break;
        }
    }
    if (start == nullptr)
        return false;
    const Item end = start == from ? to : from;
    m_tree.MoveCaret(to);
    // Before the start: deselect; start..end: select; after the end: deselect.
    enum { Before, Inside, After } phase = Before;
    for (Item it = m_tree.FirstRoot(); it != nullptr; it = m_tree.NextVisible(it)) {
        if (phase == Before && it == start)
            phase = Inside;
        m_tree.MarkSelected(it, phase == Inside);
        if (phase == Inside && it == end)
            phase = After;
    }
    return true;
}

void TreeSelection::ClearSelection(bool keepCaret) {
    if (!keepCaret)
        m_tree.MoveCaret(nullptr);
    for (Item it = m_tree.FirstRoot(); it != nullptr; it = m_tree.NextVisible(it)) {
        if (m_tree.ItemSelected(it))
            m_tree.MarkSelected(it, false);
    }
}

int TreeSelection::SelectedCount() const {
    int count = 0;
    for (Item it = m_tree.FirstRoot(); it != nullptr; it = m_tree.NextVisible(it)) {
        if (m_tree.ItemSelected(it))
            ++count;
    }
    return count;
}

bool TreeSelection::ExtendByArrow(bool down) {
    Item caret = m_tree.Caret();
    if (caret == nullptr)
        return false;
    Item next = down ? m_tree.NextVisible(caret) : m_tree.PrevVisible(caret);
    if (next == nullptr)
        return false;
    const bool nextWasSelected = m_tree.ItemSelected(next);
    m_tree.MoveCaret(next);
    if (!nextWasSelected)
        m_tree.MarkSelected(caret, true);
    return true;
}

void TreeSelection::DeselectSubtree(Item item) {
    // Children first, then siblings, then back up through the parents until item is reached.
    Item it = m_tree.FirstChild(item);
    while (it != nullptr) {
        m_tree.MarkSelected(it, false);
        if (Item child = m_tree.FirstChild(it)) {
            it = child;
            continue;
        }
        while (it != nullptr && it != item) {
            if (Item sibling = m_tree.NextSibling(it)) {
                it = sibling;
                break;
            }
            it = m_tree.Parent(it);
        }
        if (it == item)
            break;
    }
}
