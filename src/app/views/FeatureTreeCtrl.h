// CFeatureTreeCtrl: the tree of phone features, and the report of the newly selected node.
#pragma once

#include "controls/StyledTreeCtrl.h"

#include <QIcon>
#include <string>

class CFeatureTreeCtrl : public CStyledTreeCtrl {
    Q_OBJECT

public:
    // A node name as the selection report carries it: at most 63 bytes.
    static constexpr std::size_t kMaxNodeName = 63;

    explicit CFeatureTreeCtrl(QWidget* parent = nullptr);

    // The image list: image 0 (closed folder) for every node, image 1 (open folder) when selected.
    void SetImageList(const QIcon& images) { m_images = images; }
    // Inserts every node, each as the last child of its parent, and expands "Phone".
    void BuildFeatureTree();

signals:
    // The newly selected node's text, delivered before the selection change returns.
    void nodeSelected(const std::string& name);

protected:
    void OnSelChanged(const CTreeItemRef& oldItem, const CTreeItemRef& newItem) override;

private:
    QIcon m_images;
};
