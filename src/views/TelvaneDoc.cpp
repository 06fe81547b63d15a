// The document's view list and its empty file form.
#include "views/TelvaneDoc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

void CTelvaneDoc::AddView(CDocumentView* view) {
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CTelvaneDoc::RemoveView(CDocumentView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

bool CTelvaneDoc::SaveDocument(const std::string& path, std::string* reason) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fclose(f) != 0) {
        if (reason)
            *reason = std::strerror(errno);
        return false;
    }
    return true;
}

bool CTelvaneDoc::OpenDocument(const std::string& path, std::string* reason) const {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (reason)
            *reason = std::strerror(errno);
        return false;
    }
    std::fclose(f);
    return true;
}
