// Tree control chain: click, key and right-click selection, collapse, drag, tooltips, painting.
#include "controls/StyledTreeCtrl.h"
#include "controls/qt_test_main.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <map>
#include <vector>

namespace {

// Visible order: Root, c1 .. c6; c6 holds g1 and g2 and starts collapsed.
template <class Tree> class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Root")});
        for (int i = 1; i <= 6; ++i)
            c.push_back(new QTreeWidgetItem(root, QStringList{QStringLiteral("c%1").arg(i)}));
        g.push_back(new QTreeWidgetItem(c[5], QStringList{QStringLiteral("g1")}));
        g.push_back(new QTreeWidgetItem(c[5], QStringList{QStringLiteral("g2")}));
        root->setExpanded(true);
        tree.resize(300, 400);
        tree.show();
        QApplication::processEvents();
        QObject::connect(&tree, &CMultiSelTreeCtrl::selChanged,
                         [this](const CTreeItemRef& oldItem, const CTreeItemRef& newItem) {
                             changes.push_back({oldItem.m_hItem, newItem.m_hItem});
                         });
        QObject::connect(&tree, &CMultiSelTreeCtrl::treeKeyDown,
                         [this](int key) { keys.push_back(key); });
    }

    CTreeItemRef Ref(QTreeWidgetItem* item) { return tree.Ref(item); }
    QPoint Label(QTreeWidgetItem* item) { return tree.GetLabelRect(Ref(item)).center(); }
    void Click(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {},
               Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(tree.viewport(), button, modifiers, Label(item));
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&tree, static_cast<Qt::Key>(key), modifiers);
    }
    // The selected items in visible order.
    std::vector<QTreeWidgetItem*> Selected() {
        std::vector<QTreeWidgetItem*> items;
        for (CTreeItemRef it = tree.GetRootItem(); it; it = it.GetNextVisible()) {
            if (tree.IsItemSelected(it))
                items.push_back(it.m_hItem);
        }
        return items;
    }
    QTreeWidgetItem* Caret() { return tree.GetCaretItem().m_hItem; }

    struct Change {
        QTreeWidgetItem* oldItem;
        QTreeWidgetItem* newItem;
    };
    std::vector<Change> changes;
    std::vector<int> keys;
    Tree tree;
    QTreeWidgetItem* root = nullptr;
    std::vector<QTreeWidgetItem*> c;
    std::vector<QTreeWidgetItem*> g;
};

using MultiSelTree = TreeFixture<CStyledTreeCtrl>;
using Items = std::vector<QTreeWidgetItem*>;

TEST_F(MultiSelTree, PlainClickSelectsOnlyTheItem) {
    Click(c[0]);
    Click(c[2]);
    EXPECT_EQ(Selected(), Items{c[2]});
    EXPECT_EQ(Caret(), c[2]);
    EXPECT_EQ(tree.GetAnchor().m_hItem, c[2]);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().oldItem, c[0]);
    EXPECT_EQ(changes.back().newItem, c[2]);
}

TEST_F(MultiSelTree, ShiftClickWithoutAnchorSelectsFromTheCaret) {
    tree.SetCaret(Ref(c[1]));
    ASSERT_EQ(tree.GetAnchor().m_hItem, nullptr);
    changes.clear();
    Click(c[4], Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (Items{c[1], c[2], c[3], c[4]}));
    EXPECT_EQ(Caret(), c[4]);
    EXPECT_EQ(tree.GetAnchor().m_hItem, c[1]);
    EXPECT_EQ(tree.GetSelectedCount(), 4);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].oldItem, c[1]);
    EXPECT_EQ(changes[0].newItem, c[4]);

    // The anchor stays: a second Shift-click above it selects the other way.
    Click(c[0], Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (Items{c[0], c[1]}));
    EXPECT_EQ(Caret(), c[0]);
}

TEST_F(MultiSelTree, CtrlClickOnSelectedNonCaretItemDeselectsIt) {
    Click(c[0]);
    Click(c[2], Qt::ControlModifier);
    Click(c[3], Qt::ControlModifier);
    ASSERT_EQ(Selected(), (Items{c[0], c[2], c[3]}));
    ASSERT_EQ(Caret(), c[3]);

    // The press alone waits for the release.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, Label(c[0]));
    EXPECT_EQ(Selected(), (Items{c[0], c[2], c[3]}));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, Label(c[0]));
    EXPECT_EQ(Caret(), c[0]);
    EXPECT_EQ(Selected(), (Items{c[2], c[3]}));

    // Ctrl-click on an unselected item adds it.
    Click(c[5], Qt::ControlModifier);
    EXPECT_EQ(Selected(), (Items{c[2], c[3], c[5]}));
}

TEST_F(MultiSelTree, PlainReleaseOnSelectedItemLeavesItAlone) {
    Click(c[0]);
    Click(c[2], Qt::ShiftModifier);
    Click(c[1]);
    EXPECT_EQ(Selected(), Items{c[1]});
    EXPECT_EQ(Caret(), c[1]);
}

TEST_F(MultiSelTree, ClickOnTheCaretsLabelAsksForALabelEdit) {
    std::vector<QTreeWidgetItem*> edits;
    QObject::connect(&tree, &CMultiSelTreeCtrl::labelEditRequested,
                     [&edits](const CTreeItemRef& item) { edits.push_back(item.m_hItem); });
    Click(c[1]);
    const std::size_t before = changes.size();
    Click(c[1]);
    EXPECT_EQ(edits, Items{c[1]});
    EXPECT_EQ(changes.size(), before);
    EXPECT_EQ(Selected(), Items{c[1]});
    EXPECT_EQ(tree.findChild<QLineEdit*>(), nullptr); // not editable: nothing to edit

    c[2]->setFlags(c[2]->flags() | Qt::ItemIsEditable);
    Click(c[2]);
    Click(c[2]);
    EXPECT_NE(tree.findChild<QLineEdit*>(), nullptr);
}

TEST_F(MultiSelTree, DraggingASelectedLabelKeepsTheSelection) {
    std::vector<QTreeWidgetItem*> drags;
    QObject::connect(
        &tree, &CMultiSelTreeCtrl::beginDrag,
        [&drags](const CTreeItemRef& item, const QPoint&) { drags.push_back(item.m_hItem); });
    Click(c[1]);
    Click(c[2], Qt::ShiftModifier);
    ASSERT_EQ(Caret(), c[2]);
    const std::size_t before = changes.size();
    const QPoint start = Label(c[1]); // selected, not the caret
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(tree.viewport(), start + QPoint(1, 0));
    EXPECT_TRUE(drags.empty());
    QTest::mouseMove(tree.viewport(), start + QPoint(QApplication::startDragDistance() + 1, 0));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {},
                        start + QPoint(QApplication::startDragDistance() + 1, 0));
    EXPECT_EQ(drags, Items{c[1]});
    EXPECT_EQ(Selected(), (Items{c[1], c[2]}));
    EXPECT_EQ(changes.size(), before);
}

TEST_F(MultiSelTree, MovingAfterAPressOnAnUnselectedLabelIsMeasuredFromThatPress) {
    std::vector<QTreeWidgetItem*> drags;
    QObject::connect(
        &tree, &CMultiSelTreeCtrl::beginDrag,
        [&drags](const CTreeItemRef& item, const QPoint&) { drags.push_back(item.m_hItem); });
    Click(c[0]);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, Label(c[4]));
    QTest::mouseMove(tree.viewport(), Label(c[4]) + QPoint(1, 0));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, Label(c[4]) + QPoint(1, 0));
    EXPECT_TRUE(drags.empty());
    EXPECT_EQ(Selected(), Items{c[4]});
}

TEST_F(MultiSelTree, CollapseDeselectsTheSubtreeOnly) {
    c[5]->setExpanded(true);
    Click(c[5]);
    Click(g[0], Qt::ControlModifier);
    Click(g[1], Qt::ControlModifier);
    ASSERT_EQ(Selected(), (Items{c[5], g[0], g[1]}));
    tree.collapseItem(c[5]);
    EXPECT_FALSE(g[0]->isSelected());
    EXPECT_FALSE(g[1]->isSelected());
    EXPECT_TRUE(c[5]->isSelected());

    // With the caret elsewhere an unselected node stays unselected.
    c[5]->setExpanded(true);
    Click(c[0]);
    Click(g[0], Qt::ControlModifier);
    Click(c[0], Qt::ControlModifier);
    tree.collapseItem(c[5]);
    EXPECT_FALSE(g[0]->isSelected());
    EXPECT_FALSE(c[5]->isSelected());
    EXPECT_EQ(Caret(), c[0]);

    // A caret the collapse hides moves to the collapsed node, as the platform tree does.
    c[5]->setExpanded(true);
    Click(g[0]);
    tree.collapseItem(c[5]);
    EXPECT_EQ(Caret(), c[5]);
    EXPECT_EQ(Selected(), Items{c[5]});
}

TEST_F(MultiSelTree, RightClickMovesOnlyASingleSelection) {
    Click(c[0]);
    Click(c[2], Qt::ShiftModifier);
    ASSERT_EQ(tree.GetSelectedCount(), 3);
    Click(c[4], {}, Qt::RightButton);
    EXPECT_EQ(Selected(), (Items{c[0], c[1], c[2]}));
    EXPECT_EQ(Caret(), c[2]);

    Click(c[0]);
    Click(c[3], {}, Qt::RightButton);
    EXPECT_EQ(Selected(), Items{c[3]});
    EXPECT_EQ(Caret(), c[3]);
}

TEST_F(MultiSelTree, ShiftArrowsExtendAndShrink) {
    Click(c[5]); // the last visible item: c6 is collapsed
    const std::size_t before = changes.size();
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), Items{c[5]});
    EXPECT_EQ(Caret(), c[5]);
    EXPECT_EQ(changes.size(), before);
    EXPECT_EQ(keys, std::vector<int>{Qt::Key_Down});

    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (Items{c[3], c[4], c[5]}));
    EXPECT_EQ(Caret(), c[3]);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (Items{c[4], c[5]}));
    EXPECT_EQ(Caret(), c[4]);
    EXPECT_EQ(keys.size(), 4u);
}

TEST_F(MultiSelTree, PlainArrowClearsTheSelectionAndSelectsTheNewCaret) {
    Click(c[0]);
    Click(c[2], Qt::ShiftModifier);
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), Items{c[3]});
    EXPECT_EQ(Caret(), c[3]);
    EXPECT_EQ(changes.back().newItem, c[3]);
    EXPECT_TRUE(keys.empty());
}

TEST_F(MultiSelTree, SelectRangeNeedsAVisibleEnd) {
    Click(c[1]);
    EXPECT_FALSE(tree.SelectRange(Ref(g[0]), Ref(g[1])));
    EXPECT_EQ(Selected(), Items{c[1]});
    EXPECT_EQ(Caret(), c[1]);
    EXPECT_TRUE(tree.SelectRange(Ref(c[3]), Ref(root)));
    EXPECT_EQ(Selected(), (Items{root, c[0], c[1], c[2], c[3]}));
    EXPECT_EQ(Caret(), root);
}

TEST_F(MultiSelTree, TooltipsShowTheLabelCutTo79Characters) {
    tree.EnableToolTips();
    const std::string longText(100, 'x');
    c[3]->setText(0, QString::fromStdString(longText));
    EXPECT_EQ(tree.ToolTipTextAt(Label(c[0])), QStringLiteral("c1"));
    const QPoint onLongLabel = tree.GetLabelRect(Ref(c[3])).topLeft() + QPoint(3, 3);
    EXPECT_EQ(tree.ToolTipTextAt(onLongLabel).toStdString(), longText.substr(0, 79));
    EXPECT_TRUE(
        tree.ToolTipTextAt(QPoint(tree.viewport()->width() - 2, Label(c[0]).y())).isEmpty());
    EXPECT_TRUE(tree.ToolTipTextAt(QPoint(10, tree.viewport()->height() - 2)).isEmpty());

    tree.SetItemRuns(Ref(c[0]), {{0xFF0000, -1, "Pho", {}}, {-1, 0x00FF00, "nebook", {}}});
    EXPECT_EQ(tree.GetItemTipText(Ref(c[0])), "Phonebook");
}

// The colour at a viewport point as the tree paints it.
template <class Tree> QColor PixelAt(Tree& tree, const QPoint& point) {
    return tree.viewport()->grab().toImage().pixelColor(point);
}

TEST_F(MultiSelTree, SelectedItemsKeepTheActiveHighlightWithoutFocus) {
    QPalette colours = tree.palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, Qt::red);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::green);
    colours.setColor(QPalette::Active, QPalette::Base, Qt::blue);
    colours.setColor(QPalette::Inactive, QPalette::Base, Qt::blue);
    tree.setPalette(colours);
    Click(c[1]);
    // Another window takes the activation and the focus.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    QApplication::processEvents();
    ASSERT_FALSE(tree.hasFocus());
    ASSERT_FALSE(tree.isActiveWindow());
    const QRect label = tree.GetLabelRect(Ref(c[1]));
    EXPECT_EQ(PixelAt(tree, QPoint(label.left() + 1, label.top() + 1)), QColor(Qt::red));
    // Unselected rows are the window colour up to the right edge.
    const QRect other = tree.GetLabelRect(Ref(c[2]));
    EXPECT_EQ(PixelAt(tree, QPoint(other.left() + 1, other.top() + 1)), QColor(Qt::blue));
    EXPECT_EQ(PixelAt(tree, QPoint(tree.viewport()->width() - 2, other.top() + 1)),
              QColor(Qt::blue));
}

TEST_F(MultiSelTree, StyledRunsPaintTheirColoursAndWidenTheLabel) {
    const int plainWidth = tree.GetLabelRect(Ref(c[2])).width();
    tree.SetItemRuns(Ref(c[2]), {{0x00FF00, 0x000000, "A long first run", {}},
                                 {0xFF00FF, -1, "", {}},
                                 {0x0000FF, 0xFFFFFF, "second", {}}});
    tree.viewport()->repaint();
    const QRect label = tree.GetLabelRect(Ref(c[2]));
    EXPECT_GT(label.width(), plainWidth);
    EXPECT_EQ(PixelAt(tree, QPoint(label.left() + 1, label.top() + 1)), QColor(0, 255, 0));
    EXPECT_EQ(PixelAt(tree, QPoint(label.right() - 1, label.top() + 1)), QColor(0, 0, 255));
}

TEST_F(MultiSelTree, RunsGoWithTheirItem) {
    tree.SetItemRuns(Ref(g[1]), {{-1, -1, "run", {}}});
    QTreeWidgetItem* gone = g[1];
    ASSERT_NE(tree.GetItemRuns(Ref(gone)), nullptr);
    delete c[5]; // takes g1 and g2 with it
    EXPECT_EQ(tree.GetItemRuns(CTreeItemRef(gone, &tree)), nullptr);
}

using OwnerDrawTree = TreeFixture<COwnerDrawTreeCtrl>;

TEST_F(OwnerDrawTree, RecordsTheFocusItemButStyledTreesDoNot) {
    Click(c[2]);
    EXPECT_EQ(tree.m_itemFocus.m_hItem, c[2]);

    CStyledTreeCtrl styled;
    auto* item = new QTreeWidgetItem(&styled, QStringList{QStringLiteral("x")});
    styled.SetCaret(styled.Ref(item));
    EXPECT_EQ(styled.m_itemFocus.m_hItem, nullptr);
}

// A tree of plain nodes for the selection rules alone.
class FakeTree : public ISelectableTree {
public:
    struct Node {
        int parent;
        bool expanded = true;
        bool selected = false;
    };
    std::vector<Node> nodes; // in pre-order
    int caret = -1;

    Item H(int i) const { return i < 0 ? nullptr : reinterpret_cast<Item>(std::intptr_t{i + 1}); }
    int I(Item item) const { return static_cast<int>(reinterpret_cast<std::intptr_t>(item)) - 1; }
    bool Visible(int i) const {
        for (int p = nodes[static_cast<std::size_t>(i)].parent; p >= 0;
             p = nodes[static_cast<std::size_t>(p)].parent) {
            if (!nodes[static_cast<std::size_t>(p)].expanded)
                return false;
        }
        return true;
    }
    Item FirstRoot() const override { return nodes.empty() ? nullptr : H(0); }
    Item NextVisible(Item item) const override {
        for (int i = I(item) + 1; i < static_cast<int>(nodes.size()); ++i) {
            if (Visible(i))
                return H(i);
        }
        return nullptr;
    }
    Item PrevVisible(Item item) const override {
        for (int i = I(item) - 1; i >= 0; --i) {
            if (Visible(i))
                return H(i);
        }
        return nullptr;
    }
    Item FirstChild(Item item) const override {
        const int i = I(item) + 1;
        return i < static_cast<int>(nodes.size()) &&
                       nodes[static_cast<std::size_t>(i)].parent == I(item)
                   ? H(i)
                   : nullptr;
    }
    Item NextSibling(Item item) const override {
        const int parent = nodes[static_cast<std::size_t>(I(item))].parent;
        for (int i = I(item) + 1; i < static_cast<int>(nodes.size()); ++i) {
            if (nodes[static_cast<std::size_t>(i)].parent == parent)
                return H(i);
        }
        return nullptr;
    }
    Item Parent(Item item) const override {
        return H(nodes[static_cast<std::size_t>(I(item))].parent);
    }
    Item Caret() const override { return H(caret); }
    void MoveCaret(Item item) override {
        if (caret >= 0)
            nodes[static_cast<std::size_t>(caret)].selected = false;
        caret = I(item);
        if (caret >= 0)
            nodes[static_cast<std::size_t>(caret)].selected = true;
    }
    bool ItemSelected(Item item) const override {
        return nodes[static_cast<std::size_t>(I(item))].selected;
    }
    void MarkSelected(Item item, bool selected) override {
        nodes[static_cast<std::size_t>(I(item))].selected = selected;
    }
    std::vector<int> SelectedIndexes() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].selected)
                out.push_back(static_cast<int>(i));
        }
        return out;
    }
};

TEST(TreeSelectionRules, DeselectSubtreeWalksEveryLevelAndStopsAtTheItem) {
    // 0 ─┬ 1 ─┬ 2
    //    │    └ 3 ─ 4
    //    └ 5
    // 6
    FakeTree fake;
    fake.nodes = {{-1}, {0}, {1}, {1}, {3}, {0}, {-1}};
    for (auto& node : fake.nodes)
        node.selected = true;
    TreeSelection selection(fake);
    selection.DeselectSubtree(fake.H(1));
    EXPECT_EQ(fake.SelectedIndexes(), (std::vector<int>{0, 1, 5, 6}));
    selection.DeselectSubtree(fake.H(0));
    EXPECT_EQ(fake.SelectedIndexes(), (std::vector<int>{0, 6}));
    selection.DeselectSubtree(fake.H(6)); // no children
    EXPECT_EQ(fake.SelectedIndexes(), (std::vector<int>{0, 6}));
}

TEST(TreeSelectionRules, ClearSelectionKeepsOrDropsTheCaret) {
    FakeTree fake;
    fake.nodes = {{-1}, {-1}, {-1}};
    TreeSelection selection(fake);
    selection.Click(fake.H(0), false, false);
    selection.Click(fake.H(2), true, false);
    ASSERT_EQ(selection.SelectedCount(), 3);
    selection.ClearSelection(true);
    EXPECT_EQ(selection.SelectedCount(), 0);
    EXPECT_EQ(fake.caret, 2);
    selection.ClearSelection(false);
    EXPECT_EQ(fake.caret, -1);
}

TEST(TreeSelectionRules, HiddenItemsAreNeitherCountedNorRanged) {
    FakeTree fake;
    fake.nodes = {{-1, false}, {0}, {-1}};
    fake.nodes[1].selected = true; // below a collapsed node
    TreeSelection selection(fake);
    EXPECT_EQ(selection.SelectedCount(), 0);
    EXPECT_TRUE(selection.SelectRange(fake.H(1), fake.H(2)));
    EXPECT_EQ(fake.caret, 2);
    EXPECT_EQ(fake.SelectedIndexes(), (std::vector<int>{1, 2}));
}

} // namespace
