// CStyledTreeCtrl: can show an item as a row of styled text runs in place of its label.
#pragma once

#include "controls/OwnerDrawTreeCtrl.h"

#include <QFont>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// One run of an item's styled label. Colours are 0xRRGGBB; -1 means the default (the window
// colour for the background, black for the text).
struct CStyledRun {
    long m_crBackground = -1;
    long m_crText = -1;
    std::string m_strText;
    std::optional<QFont> m_font;
};

class CStyledTreeCtrl : public COwnerDrawTreeCtrl {
    Q_OBJECT
public:
    explicit CStyledTreeCtrl(QWidget* parent = nullptr);
    ~CStyledTreeCtrl() override;

    void SetItemRuns(const CTreeItemRef& item, std::vector<CStyledRun> runs);
    const std::vector<CStyledRun>* GetItemRuns(const CTreeItemRef& item) const;

    std::string GetItemTipText(const CTreeItemRef& item) const override;
    bool DrawTreeItem(const CTreeItemRef& item, QPainter& painter, const QRect& rect,
                      QStyle::State state, int& width) override;

protected:
    // Leaves the focus item as it is; classes below this one record nothing either.
    void OnSelChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem) override;

private:
    std::unordered_map<const QTreeWidgetItem*, std::vector<CStyledRun>> m_mapRuns;
};
