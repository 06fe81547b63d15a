// CMultiSelTreeCtrl: a tree that keeps several selected items, chosen with Ctrl and Shift.
#pragma once

#include "controls/TreeCtrlEx.h"
#include "controls/TreeSelection.h"

#include <QPoint>

class CMultiSelTreeCtrl : public CTreeCtrlEx, private ISelectableTree {
    Q_OBJECT
public:
    explicit CMultiSelTreeCtrl(QWidget* parent = nullptr);
    ~CMultiSelTreeCtrl() override;

    // Applies a click on item with the Shift and Ctrl modifiers, then notifies the selection
    // change.
    void SelectItemByClick(const CTreeItemRef& item, Qt::KeyboardModifiers modifiers);
    bool SelectRange(const CTreeItemRef& from, const CTreeItemRef& to);
    void ClearSelection(bool keepCaret);
    int GetSelectedCount() const;

    // The caret as the tree control moves it: the old caret is deselected, the new one selected.
    void SetCaret(const CTreeItemRef& item);
    bool IsItemSelected(const CTreeItemRef& item) const;
    void SetItemSelected(const CTreeItemRef& item, bool selected);
    CTreeItemRef GetAnchor() const;

signals:
    // Sent after every click selection and every caret move.
    void selChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem);
    void beginDrag(const CTreeItemRef& item, const QPoint& point);
    // Shift with Up or Down.
    void treeKeyDown(int key);
    // A press on the caret's label asks for its label to be edited.
    void labelEditRequested(const CTreeItemRef& item);

protected:
    // The control's own handling of a selection change, before the parent hears of it; the
    // most derived override is the one that runs.
    virtual void OnSelChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

    bool m_bSelectPending = false;
    QPoint m_ptClick;
    CTreeItemRef m_itemClicked;

private:
    void NotifySelChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem);
    void OnItemCollapsed(QTreeWidgetItem* item);

    Item FirstRoot() const override;
    Item NextVisible(Item item) const override;
    Item PrevVisible(Item item) const override;
    Item FirstChild(Item item) const override;
    Item NextSibling(Item item) const override;
    Item Parent(Item item) const override;
    Item Caret() const override;
    void MoveCaret(Item item) override;
    bool ItemSelected(Item item) const override;
    void MarkSelected(Item item, bool selected) override;

    TreeSelection m_selection{*this};
    int m_nQuietCaret = 0;      // caret moves inside a click notify once, at its end
    bool m_bPressTaken = false; // the left press was this class's, not the view's
};
