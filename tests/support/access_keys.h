// The keyboard checks of a dialog's controls, as Windows dialogs serve a user at the keyboard: each
// button, check box and radio button, and each label naming the field it stands in front of, has an
// access key ("&"), no two alike, the Japanese ones in the "(&X)" form after the words; and a label's
// key lands on the field the label names (the next tab stop after it, as the dialog manager moves the
// focus from a label). Used on the templates as made and on the pages as the driver shows them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "platform/base/wide_string.h"
#include "platform/base/win32.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/window_control.h"

namespace tavl::test {

// Pixels two controls may share at their edges and still count as apart.
inline constexpr int kAccessKeyTolerance = 2;

inline DWORD ButtonType(const machine::WindowRecord& record) { return record.style & BS_TYPEMASK; }
inline bool IsButton(const machine::WindowRecord& record) { return record.className == u"Button"; }
inline bool IsLabel(const machine::WindowRecord& record) {
    return record.className == u"Static" && (record.style & 0x1F) <= SS_RIGHT && !record.text.empty();
}
inline bool IsField(const machine::WindowRecord& record) {
    return record.className == u"Edit" || record.className == u"ComboBox" || record.className == u"ListBox" ||
           record.className == u"msctls_trackbar32" || record.className == u"SysTreeView32" ||
           (record.className == u"ScrollBar" && !(record.style & SBS_VERT));
}

// The access key a text gives ("&&" is a plain '&'), upper-cased; 0 for none.
inline char16_t AccessKey(const std::u16string& text, size_t* at = nullptr) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        if (at) *at = i;
        const char16_t key = text[i + 1];
        return key >= u'a' && key <= u'z' ? static_cast<char16_t>(key - u'a' + u'A') : key;
    }
    return 0;
}

// Whether a label can name the control: a field, or a "..." button that its label line stands for.
inline bool IsNameable(const machine::WindowRecord& record) {
    return IsField(record) || (IsButton(record) && record.text == u"...");
}

// The field a label names: the nearest field (or "..." button) right below it (sharing columns) or
// right of it on its row, within a line's height of it; -1 for none (a guidance sentence names none).
inline int NamedField(const std::vector<machine::WindowRecord>& children, size_t label) {
    const RECT& l = children[label].rect;
    const int reach = std::max<int>(l.bottom - l.top, 8);
    int best = -1, bestGap = INT_MAX;
    for (size_t i = 0; i < children.size(); ++i) {
        if (i == label || !IsNameable(children[i])) continue;
        const RECT& f = children[i].rect;
        const bool columns = l.left < f.right - kAccessKeyTolerance && f.left < l.right - kAccessKeyTolerance;
        const bool rows = l.top < f.bottom - kAccessKeyTolerance && f.top < l.bottom - kAccessKeyTolerance;
        int gap = INT_MAX;
        if (columns && f.top >= l.bottom - kAccessKeyTolerance) gap = f.top - l.bottom;
        // A "..." button may stand at the end of its label's own line.
        if (rows && f.left > l.left) gap = std::min<int>(gap, std::max<int>(0, f.left - l.right));
        if (gap <= reach && gap < bestGap) {
            best = static_cast<int>(i);
            bestGap = gap;
        }
    }
    return best;
}

// Where the dialog manager moves the focus from a label's key: the next tab stop after it; -1 for none.
inline int LandingControl(const std::vector<machine::WindowRecord>& children, size_t label) {
    for (size_t i = label + 1; i < children.size(); ++i) {
        if (children[i].style & WS_TABSTOP) return static_cast<int>(i);
    }
    return -1;
}

// Whether the control must carry an access key: a button, check box or radio button the user
// presses or ticks (OK and Cancel answer Enter and Esc; a "..." button is reached through its
// label), or a label in front of the field it names.
inline bool NeedsAccessKey(const std::vector<machine::WindowRecord>& children, size_t i) {
    const machine::WindowRecord& c = children[i];
    if (c.text.empty()) return false;
    if (IsButton(c)) {
        if (ButtonType(c) == BS_GROUPBOX || c.text == u"...") return false;
        return c.id != IDOK && c.id != IDCANCEL;
    }
    return IsLabel(c) && i + 1 < children.size() && IsField(children[i + 1]) &&
           NamedField(children, i) == static_cast<int>(i + 1);
}

// The access-key checks of one window's children (those shown, when shownOnly).
inline void CheckAccessKeys(const std::vector<machine::WindowRecord>& all, bool japanese, bool shownOnly) {
    std::vector<machine::WindowRecord> children;
    for (const machine::WindowRecord& c : all) {
        if (!shownOnly || (c.style & WS_VISIBLE)) children.push_back(c);
    }
    std::map<char16_t, std::u16string> keys;
    for (size_t i = 0; i < children.size(); ++i) {
        const machine::WindowRecord& c = children[i];
        SCOPED_TRACE(testing::Message() << "control " << c.id << " \"" << Utf8FromWide(c.text) << "\"");
        size_t at = 0;
        const char16_t key = AccessKey(c.text, &at);
        if (NeedsAccessKey(children, i)) {
            EXPECT_NE(key, 0) << "no access key";
        }
        if (!key) continue;
        const auto [found, added] = keys.emplace(key, c.text);
        EXPECT_TRUE(added) << "access key " << Utf8FromWide(std::u16string(1, key)) << " also on \""
                           << Utf8FromWide(found->second) << "\"";
        const bool ascii = std::all_of(c.text.begin(), c.text.end(), [](char16_t ch) { return ch < 0x80; });
        if (japanese && !ascii) {
            EXPECT_TRUE(at > 0 && c.text[at - 1] == u'(' && at + 2 < c.text.size() && c.text[at + 2] == u')')
                << "a Japanese access key reads \"(&X)\"";
        }
        if (IsLabel(c)) {
            const int named = NamedField(children, i);
            const int landing = LandingControl(children, i);
            EXPECT_NE(named, -1) << "a label's key names a field";
            if (named >= 0) {
                EXPECT_EQ(landing, named) << "the key lands on control "
                                          << (landing >= 0 ? children[static_cast<size_t>(landing)].id : 0)
                                          << ", not on the field " << children[static_cast<size_t>(named)].id
                                          << " the label names";
            }
        }
    }
}

}  // namespace tavl::test
