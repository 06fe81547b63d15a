// CTipTreeCtrl: shows the text of the item under the mouse as a tooltip.
#pragma once

#include "controls/MultiSelTreeCtrl.h"

#include <string>

class CTipTreeCtrl : public CMultiSelTreeCtrl {
    Q_OBJECT
public:
    // Tooltip texts are cut to this many characters.
    static constexpr int kMaxTipLength = 79;

    explicit CTipTreeCtrl(QWidget* parent = nullptr);

    // Tooltips stay off until enabled.
    void EnableToolTips(bool enable = true) { m_bToolTips = enable; }
    bool ToolTipsEnabled() const { return m_bToolTips; }

    virtual std::string GetItemTipText(const CTreeItemRef& item) const;
    // The tooltip for a viewport point: empty when no item is there.
    QString ToolTipTextAt(const QPoint& point) const;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    bool m_bToolTips = false;
};
