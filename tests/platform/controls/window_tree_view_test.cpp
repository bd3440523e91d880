// The tree view: items inserted, walked, read, changed, expanded, selected and deleted by message,
// and what each tells the parent.
#include <gtest/gtest.h>

#include <string>

#include "../control_test_helpers.h"
#include "platform/windows/user_input_control.h"

namespace tavl {
namespace {

using test::ReportedCodes;

// Exercises a tree view entirely through messages, with small helpers wrapping the casts and
// structures for inserting, walking, reading and changing items. Items are known by the handles
// that inserting returns, and handles the tree does not hold must be refused. Program messages and
// simulated user choices are followed by a check of the notifications the parent recorded. Setting
// NotifyAnswer to non-zero makes the parent refuse an expansion or a selection, and it stays set
// until changed back.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = test::MakeReportingParent();
        tree_ = test::MakeChild(WC_TREEVIEWW, 0, parent_, 9);
        ASSERT_NE(tree_, nullptr);
    }
    void TearDown() override { machine::DestroyThreadWindows(); }

    // A null result means the insert was refused, for instance for an unknown parent. A null
    // parent is accepted and means the root, like TVI_ROOT.
    HTREEITEM Insert(HTREEITEM parent, HTREEITEM after, const char16_t* text, LPARAM data = 0) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM;
        insert.item.pszText = const_cast<LPWSTR>(text);
        insert.item.lParam = data;
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    }
    // from may stay null for relations that need no starting item, such as TVGN_ROOT and
    // TVGN_CARET.
    HTREEITEM Next(UINT relation, HTREEITEM from = nullptr) {
        return reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
    }
    // capacity is the size told to the control, while the real buffer stays at 64 characters. Pass
    // a smaller number to test cutting, but no larger one, or the control may write past the
    // buffer.
    std::u16string Text(HTREEITEM item, int capacity = 64) {
        WCHAR buffer[64] = {};
        TVITEMW read{};
        read.mask = TVIF_TEXT;
        read.hItem = item;
        read.pszText = buffer;
        read.cchTextMax = capacity;
        return SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) ? buffer : u"<error>";
    }
    // The mask of all ones asks for the full state, and callers pick out the bits they need.
    UINT State(HTREEITEM item) {
        return static_cast<UINT>(SendMessageW(tree_, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), ~0));
    }
    LRESULT Send(UINT message, WPARAM wParam, HTREEITEM item) {
        return SendMessageW(tree_, message, wParam, reinterpret_cast<LPARAM>(item));
    }

    HWND parent_ = nullptr;
    HWND tree_ = nullptr;
};

TEST_F(TreeViewTest, ItemsAreInsertedInOrderAndWalked) {
    HTREEITEM b = Insert(TVI_ROOT, TVI_LAST, u"B");
    HTREEITEM a = Insert(TVI_ROOT, TVI_FIRST, u"A");
    // Built out of order on purpose: B is last, A is put first, and C follows B under a null
    // parent, which gives A, B, C at the root.
    HTREEITEM c = Insert(nullptr, b, u"C");
    HTREEITEM child1 = Insert(a, TVI_LAST, u"A1");
    HTREEITEM child2 = Insert(a, TVI_LAST, u"A2");
    ASSERT_TRUE(a && b && c && child1 && child2);
    EXPECT_EQ(Insert(reinterpret_cast<HTREEITEM>(0x999), TVI_LAST, u"x"), nullptr) << "unknown parent";
    // B exists but is a child of the root and not of A, so it cannot serve as the preceding
    // sibling there.
    EXPECT_EQ(Insert(a, b, u"x"), nullptr) << "sibling of another parent";

    struct Step {
        UINT relation;
        HTREEITEM from, expected;
    };
    // Walks both levels in each direction, with null expected at each end. The root's first child
    // is reached from TVI_ROOT, while a top-level item answers null for its parent rather than
    // TVI_ROOT.
    const Step steps[] = {
        {TVGN_ROOT, nullptr, a},     {TVGN_NEXT, a, b},           {TVGN_NEXT, b, c},       {TVGN_NEXT, c, nullptr},
        {TVGN_PREVIOUS, b, a},       {TVGN_PREVIOUS, a, nullptr}, {TVGN_CHILD, a, child1}, {TVGN_CHILD, b, nullptr},
        {TVGN_CHILD, TVI_ROOT, a},   {TVGN_NEXT, child1, child2}, {TVGN_PARENT, child2, a}, {TVGN_PARENT, a, nullptr},
        {TVGN_CARET, nullptr, nullptr},
    };
    for (const Step& step : steps) EXPECT_EQ(Next(step.relation, step.from), step.expected) << step.relation;
    // Three root items and two children make 5, so the two refused inserts have left nothing
    // behind.
    EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(ReportedCodes(), std::vector<UINT>{}) << "inserting tells nobody";
}

TEST_F(TreeViewTest, ItemFieldsAreReadAndSetByMask) {
    HTREEITEM item = Insert(TVI_ROOT, TVI_LAST, u"Paper size", 0x77);
    EXPECT_EQ(Text(item), u"Paper size");
    // A capacity of 6 leaves room for five characters and the terminator.
    EXPECT_EQ(Text(item, 6), u"Paper") << "cut to the buffer, terminated";

    TVITEMW change{};
    change.mask = TVIF_TEXT | TVIF_STATE | TVIF_CHILDREN;
    change.hItem = item;
    change.pszText = const_cast<LPWSTR>(u"Paper");
    // TVIS_EXPANDED is offered in the state but missing from the state mask, so it must be
    // ignored, and the state read back is 0x100 alone.
    change.state = TVIS_EXPANDED | 0x100;
    change.stateMask = 0x100;
    // The child count is a field that can be set by itself: the item reads back 1 though no child
    // was inserted.
    change.cChildren = 1;
    EXPECT_TRUE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));

    TVITEMW read{};
    read.mask = TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    read.hItem = item;
    read.stateMask = ~0u;
    ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
    // The change struct held an lParam of 0 without TVIF_PARAM in its mask, so the 0x77 from the
    // insert must remain.
    EXPECT_EQ(read.lParam, 0x77) << "data kept when not in the mask";
    EXPECT_EQ(read.state, 0x100u) << "only the bits of the state mask change";
    EXPECT_EQ(read.cChildren, 1);
    EXPECT_EQ(Text(item), u"Paper");

    // Repeats the read and the change, both of which worked above, with a handle the tree never
    // gave out, so the handle is the one reason to fail.
    read.hItem = reinterpret_cast<HTREEITEM>(0x999);
    EXPECT_FALSE(SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
    change.hItem = read.hItem;
    EXPECT_FALSE(SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
}

TEST_F(TreeViewTest, ExpandingTellsTheParentOnlyTheFirstTime) {
    HTREEITEM parent = Insert(TVI_ROOT, TVI_LAST, u"Page");
    HTREEITEM leaf = Insert(TVI_ROOT, TVI_LAST, u"Leaf");
    Insert(parent, TVI_LAST, u"Control");
    struct Step {
        const char* what;
        UINT action;
        HTREEITEM item;
        LRESULT expected;
        std::vector<UINT> codes;
        bool expandedAfter;
    };
    // The rows act on one tree in sequence. Notifications belong to the first expansion; later
    // opening and closing is silent but still answers TRUE. The reset reports the deletion of the
    // single child, which is why the next expansion finds nothing to open and answers FALSE.
    const Step steps[] = {
        {"collapse a collapsed item", TVE_COLLAPSE, parent, FALSE, {}, false},
        {"first expansion", TVE_EXPAND, parent, TRUE, {TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}, true},
        {"expand again", TVE_EXPAND, parent, TRUE, {}, true},
        {"toggle closes", TVE_TOGGLE, parent, TRUE, {}, false},
        {"toggle opens, silently", TVE_TOGGLE, parent, TRUE, {}, true},
        {"collapse and reset", TVE_COLLAPSE | TVE_COLLAPSERESET, parent, TRUE, {TVN_DELETEITEMW}, false},
        {"nothing left to expand", TVE_EXPAND, parent, FALSE, {}, false},
        {"an item without children", TVE_EXPAND, leaf, FALSE, {}, false},
    };
    for (const Step& step : steps) {
        // Cleared for each row, so the codes compared belong to that row's action alone.
        test::ControlReports().clear();
        EXPECT_EQ(Send(TVM_EXPAND, step.action, step.item), step.expected) << step.what;
        EXPECT_EQ(ReportedCodes(), step.codes) << step.what;
        EXPECT_EQ((State(step.item) & TVIS_EXPANDED) != 0, step.expandedAfter) << step.what;
    }
    EXPECT_EQ(Next(TVGN_CHILD, parent), nullptr) << "the reset removed the children";
}

// A non-zero answer to the expanding question has to show in both places: the message answers
// FALSE and the expanded bit stays clear.
TEST_F(TreeViewTest, AParentThatRefusesKeepsTheItemClosed) {
    HTREEITEM parent = Insert(TVI_ROOT, TVI_LAST, u"Page");
    Insert(parent, TVI_LAST, u"Control");
    test::NotifyAnswer() = TRUE;
    EXPECT_EQ(Send(TVM_EXPAND, TVE_EXPAND, parent), FALSE);
    EXPECT_EQ(State(parent) & TVIS_EXPANDED, 0u);
}

TEST_F(TreeViewTest, SelectionIsAskedAndReported) {
    HTREEITEM page = Insert(TVI_ROOT, TVI_LAST, u"Page", 1);
    HTREEITEM control = Insert(page, TVI_LAST, u"Control", 2);

    // Selecting a child of a closed item opens that item on the way, so the two expansion codes
    // stand between the question about the selection and the report of its change.
    EXPECT_TRUE(Send(TVM_SELECTITEM, TVGN_CARET, control));
    EXPECT_EQ(Next(TVGN_CARET), control);
    EXPECT_NE(State(control) & TVIS_SELECTED, 0u);
    EXPECT_NE(State(page) & TVIS_EXPANDED, 0u) << "the parent was opened to show it";
    EXPECT_EQ(ReportedCodes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW,
                                                  TVN_SELCHANGEDW}));

    test::ControlReports().clear();
    EXPECT_TRUE(Send(TVM_SELECTITEM, TVGN_CARET, control));
    EXPECT_EQ(ReportedCodes(), std::vector<UINT>{}) << "already selected";

    // Refusal is tried with a different item, since selecting the current one again is answered
    // without asking.
    test::NotifyAnswer() = TRUE;
    EXPECT_FALSE(Send(TVM_SELECTITEM, TVGN_CARET, page)) << "the parent refuses";
    EXPECT_EQ(Next(TVGN_CARET), control);

    // The answer must go back to 0, or the simulated choice below would be refused as well.
    test::NotifyAnswer() = 0;
    test::ControlReports().clear();
    // Moving the selection by a user's choice clears the selected bit of the former item. There is
    // no expansion in the codes, because the page is a top-level item.
    EXPECT_TRUE(machine::SelectTreeItem(tree_, page));
    EXPECT_EQ(Next(TVGN_CARET), page);
    EXPECT_EQ(State(control) & TVIS_SELECTED, 0u);
    EXPECT_EQ(ReportedCodes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_FALSE(machine::SelectTreeItem(tree_, reinterpret_cast<HTREEITEM>(0x999)));
    EXPECT_FALSE(Send(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<HTREEITEM>(0x999)));
}

// The parent's view of TVN_SELCHANGEDW: the cause and both items with their data.
NMTREEVIEWW lastChange;
// The notification's struct is kept by value because the pointer is good just while the message is
// handled. Everything is then passed on to the usual reporting procedure, so recording and answers
// work as in the other tests.
LRESULT KeepSelectionChange(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == TVN_SELCHANGEDW) {
        lastChange = *reinterpret_cast<const NMTREEVIEWW*>(lParam);
    }
    return test::ReportingParentProcedure(window, message, wParam, lParam);
}

TEST_F(TreeViewTest, TheSelectionChangeCarriesTheCauseAndBothItems) {
    // Replaces the parent's procedure before the first selection, so both changes below pass
    // through it.
    SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeepSelectionChange));
    HTREEITEM first = Insert(TVI_ROOT, TVI_LAST, u"First", 11);
    HTREEITEM second = Insert(TVI_ROOT, TVI_LAST, u"Second", 22);
    // This change is recorded too and then overwritten by the next one, so the checks see the move
    // from First to Second. Their data of 11 and 22 show that each half of the struct describes
    // its own item.
    Send(TVM_SELECTITEM, TVGN_CARET, first);
    ASSERT_TRUE(machine::SelectTreeItem(tree_, second));
    EXPECT_EQ(lastChange.hdr.hwndFrom, tree_);
    EXPECT_EQ(lastChange.hdr.idFrom, 9u);
    // Tells a user's choice apart from a selection made by message.
    EXPECT_EQ(lastChange.action, TVC_BYMOUSE);
    EXPECT_EQ(lastChange.itemOld.hItem, first);
    EXPECT_EQ(lastChange.itemOld.lParam, 11);
    EXPECT_EQ(lastChange.itemNew.hItem, second);
    EXPECT_EQ(lastChange.itemNew.lParam, 22);
    EXPECT_NE(lastChange.itemNew.state & TVIS_SELECTED, 0u);
}

TEST_F(TreeViewTest, DeletingRemovesTheSubtreeAndReportsEachItem) {
    HTREEITEM page = Insert(TVI_ROOT, TVI_LAST, u"Page");
    HTREEITEM control = Insert(page, TVI_LAST, u"Control");
    HTREEITEM other = Insert(TVI_ROOT, TVI_LAST, u"Other");
    // The child is selected so that deleting its parent also has to clear the selection. Its
    // reports are dropped to leave those of the deletion.
    Send(TVM_SELECTITEM, TVGN_CARET, control);
    test::ControlReports().clear();

    EXPECT_TRUE(Send(TVM_DELETEITEM, 0, page));
    // One report for the page and one for the control under it; the other root item is untouched
    // and becomes the first.
    EXPECT_EQ(ReportedCodes(), (std::vector<UINT>{TVN_DELETEITEMW, TVN_DELETEITEMW}));
    EXPECT_EQ(Next(TVGN_ROOT), other);
    EXPECT_EQ(Next(TVGN_CARET), nullptr) << "the selected item went with it";
    EXPECT_EQ(Text(control), u"<error>") << "its handle is no longer valid";
    // Deleting the same item twice fails the second time instead of reaching a removed item.
    EXPECT_FALSE(Send(TVM_DELETEITEM, 0, page));

    Insert(other, TVI_LAST, u"Child");
    // TVI_ROOT stands for the whole tree, so the remaining item and its new child both go, and the
    // count falls to 0.
    EXPECT_TRUE(Send(TVM_DELETEITEM, 0, TVI_ROOT));
    EXPECT_EQ(SendMessageW(tree_, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Next(TVGN_ROOT), nullptr);
    // The old handle is used just as a value to compare with. A new item with the same handle
    // would make a stale one kept by the program point at the wrong item.
    EXPECT_NE(Insert(TVI_ROOT, TVI_LAST, u"New"), other) << "handles are not reused";
}

}  // namespace
}  // namespace tavl
