// The feature tree's nodes and its selection report.
#include "app/views/FeatureTreeCtrl.h"

#include <vector>

namespace {
struct FeatureNode {
    const char* name;
    int depth;
};

constexpr FeatureNode kFeatureTree[] = {
    {"Phone", 0},      {"Information", 1}, {"Phonebook", 1},     {"Phone Memory", 2},
    {"SIM", 2},        {"Own", 2},         {"Dialed", 2},        {"Received", 2},
    {"Missing", 2},    {"Calendar", 1},    {"WAP", 1},           {"Settings", 2},
    {"Bookmarks", 2},  {"Logos", 1},       {"Startup", 2},       {"Operator", 2},
    {"Ringtones", 1},  {"SMS", 1},         {"SMSC Settings", 2}, {"SMS Messages", 2},
    {"Clock", 1},      {"Alarm", 2},       {"Date Time", 2},     {"Profiles", 1},
    {"NetMonitor", 1}, {"Test", 1},
};
} // namespace

CFeatureTreeCtrl::CFeatureTreeCtrl(QWidget* parent) : CStyledTreeCtrl(parent) {
    setObjectName(QStringLiteral("FeatureTree"));
}

void CFeatureTreeCtrl::BuildFeatureTree() {
    std::vector<QTreeWidgetItem*> parents; // the last node inserted at each depth
    QTreeWidgetItem* root = nullptr;
    for (const FeatureNode& node : kFeatureTree) {
        parents.resize(static_cast<std::size_t>(node.depth));
        QTreeWidgetItem* item =
            parents.empty() ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parents.back());
        item->setText(0, QString::fromLocal8Bit(node.name));
        item->setIcon(0, m_images);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        parents.push_back(item);
        if (!root)
            root = item;
    }
    if (root)
        root->setExpanded(true);
}

void CFeatureTreeCtrl::OnSelChanged(const CTreeItemRef&, const CTreeItemRef& newItem) {
    std::string name = newItem.GetText();
    if (name.size() > kMaxNodeName)
        name.resize(kMaxNodeName);
    emit nodeSelected(name);
}
