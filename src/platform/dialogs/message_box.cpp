// Headless message boxes: each box is recorded and answered from the script a test or host set.
#include <deque>
#include <mutex>

#include "platform/windows/message_box_control.h"
#include "platform/windows/user32.h"
#include "platform/base/wide_string.h"

namespace {

struct MessageBoxState {
    std::mutex lock;
    std::deque<int> answers;
    std::vector<tavl::machine::MessageBoxRecord> shown;
};

MessageBoxState& MessageBoxes() {
    static MessageBoxState* state = new MessageBoxState;  // outlives every static destructor
    return *state;
}

// The buttons of each MB_ type, in order; the box's MB_DEFBUTTONn picks one as its default answer.
struct ButtonSetRow {
    UINT type;
    int buttons[3];
};
constexpr ButtonSetRow kButtonSets[] = {
    {MB_OK, {IDOK, 0, 0}},
    {MB_OKCANCEL, {IDOK, IDCANCEL, 0}},
    {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
    {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
    {MB_YESNO, {IDYES, IDNO, 0}},
    {MB_RETRYCANCEL, {IDRETRY, IDCANCEL, 0}},
    {MB_CANCELTRYCONTINUE, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}},
};

int DefaultAnswer(UINT flags) {
    const UINT type = flags & MB_TYPEMASK;
    const UINT position = (flags & MB_DEFMASK) >> 8;
    for (const ButtonSetRow& row : kButtonSets) {
        if (row.type != type) continue;
        // A default button past the set's last falls back to the first, as Windows does.
        return position < 3 && row.buttons[position] ? row.buttons[position] : row.buttons[0];
    }
    return IDOK;
}

std::u16string TextOf(LPCWSTR text, const char16_t* fallback) {
    return text ? std::u16string(text, tavl::WideLength(text)) : std::u16string(fallback);
}

}  // namespace

namespace tavl::machine {

void ScriptMessageBoxAnswers(std::vector<int> answers) {
    MessageBoxState& state = MessageBoxes();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.assign(answers.begin(), answers.end());
}

std::vector<MessageBoxRecord> RecordedMessageBoxes() {
    MessageBoxState& state = MessageBoxes();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.shown;
}

void ClearMessageBoxes() {
    MessageBoxState& state = MessageBoxes();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.clear();
    state.shown.clear();
}

}  // namespace tavl::machine

extern "C" {

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT flags) {
    tavl::machine::MessageBoxRecord record{owner, TextOf(text, u""), TextOf(caption, u"Error"), flags, 0};
    MessageBoxState& state = MessageBoxes();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.answers.empty()) {
        record.answer = DefaultAnswer(flags);
    } else {
        record.answer = state.answers.front();
        state.answers.pop_front();
    }
    state.shown.push_back(std::move(record));
    return state.shown.back().answer;
}

}  // extern "C"
