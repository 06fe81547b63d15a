// TreeSelection: the multi-selection rules of the feature tree, apart from any widget.
#pragma once

// The tree as the selection rules see it. Items are opaque handles; nullptr is no item.
class ISelectableTree {
public:
    using Item = void*;
    virtual ~ISelectableTree() = default;
    virtual Item FirstRoot() const = 0;
    virtual Item NextVisible(Item item) const = 0;
    virtual Item PrevVisible(Item item) const = 0;
    virtual Item FirstChild(Item item) const = 0;
    virtual Item NextSibling(Item item) const = 0;
    virtual Item Parent(Item item) const = 0;
    virtual Item Caret() const = 0;
    // Makes item the caret the way the tree control does: the old caret loses its selected bit,
    // the new one gets it.
    virtual void MoveCaret(Item item) = 0;
    virtual bool ItemSelected(Item item) const = 0;
    virtual void MarkSelected(Item item, bool selected) = 0;
};

class TreeSelection {
public:
    using Item = ISelectableTree::Item;

    explicit TreeSelection(ISelectableTree& tree) : m_tree(tree) {}

    // Applies a click on item with the Shift and Ctrl states of the mouse message.
    void Click(Item item, bool shift, bool ctrl);
    // Selects the visible items between from and to (inclusive), deselects all other visible
    // items, and makes to the caret. False, changing nothing, when neither is visible.
    bool SelectRange(Item from, Item to);
    void ClearSelection(bool keepCaret);
    int SelectedCount() const;
    // Shift+Up (down false) or Shift+Down: moves the caret, extending the selection onto new items
    // and shrinking it over selected ones. False when there is no item in that direction.
    bool ExtendByArrow(bool down);
    // Deselects every item below item (item itself excluded).
    void DeselectSubtree(Item item);

    Item Anchor() const { return m_anchor; }
    void SetAnchor(Item item) { m_anchor = item; }

private:
    ISelectableTree& m_tree;
    Item m_anchor = nullptr;
};
