// The document: holds no data, has an empty file form, and knows its views.
#pragma once

#include <string>
#include <vector>

// Anything the document can hand out as one of its views.
class CDocumentView {
public:
    virtual ~CDocumentView() = default;
};

class CTelvaneDoc {
public:
    void AddView(CDocumentView* view);
    void RemoveView(CDocumentView* view);

    // The first view, in the order added, that is a View (or derived from it); none otherwise.
    template <typename View> View* FindDocumentView() const {
        for (CDocumentView* view : m_views)
            if (auto* match = dynamic_cast<View*>(view))
                return match;
        return nullptr;
    }

    // The file form is empty: saving writes zero bytes, opening reads nothing. Both report the
    // system's reason when the file cannot be created or opened.
    bool SaveDocument(const std::string& path, std::string* reason) const;
    bool OpenDocument(const std::string& path, std::string* reason) const;

    static constexpr const char* Title() { return "Telvane"; }

private:
    std::vector<CDocumentView*> m_views;
};
