// The document's views and its empty file form.
#include "support/DummyPhone.h"
#include "views/TelvaneDoc.h"

#include <gtest/gtest.h>

namespace {
struct ListView : CDocumentView {};
struct TextView : CDocumentView {};
struct SpecialList : ListView {};
struct OtherView : CDocumentView {};
} // namespace

TEST(TelvaneDoc, FindDocumentViewReturnsTheFirstMatchingViewOrNone) {
    CTelvaneDoc doc;
    ListView list;
    TextView text;
    SpecialList special;
    EXPECT_EQ(doc.FindDocumentView<ListView>(), nullptr);
    doc.AddView(&text);
    doc.AddView(&special);
    doc.AddView(&list);
    EXPECT_EQ(doc.FindDocumentView<TextView>(), &text);
    EXPECT_EQ(doc.FindDocumentView<ListView>(), &special); // derived views count
    EXPECT_EQ(doc.FindDocumentView<OtherView>(), nullptr);
    doc.RemoveView(&special);
    EXPECT_EQ(doc.FindDocumentView<ListView>(), &list);
}

TEST(TelvaneDoc, SavingWritesZeroBytesAndOpeningReadsNothing) {
    TempDir dir;
    CTelvaneDoc doc;
    WriteFileBytes(dir.File("old.tvn"), "previous content");
    EXPECT_TRUE(doc.SaveDocument(dir.File("old.tvn"), nullptr));
    EXPECT_EQ(ReadFileBytes(dir.File("old.tvn")), "");
    WriteFileBytes(dir.File("any.bin"), std::string("\0\1garbage", 9));
    EXPECT_TRUE(doc.OpenDocument(dir.File("any.bin"), nullptr));
    std::string reason;
    EXPECT_FALSE(doc.OpenDocument(dir.File("missing"), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(doc.SaveDocument(dir.File("no/such/folder/x"), &reason));
}
