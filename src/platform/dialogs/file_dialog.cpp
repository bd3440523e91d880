// Headless Open and Save As dialogs: each is recorded and answered from the script a test or host
// set; without one the dialog is cancelled.
#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/dialogs/commdlg.h"
#include "platform/dialogs/file_dialog_control.h"
#include "platform/base/wide_string.h"

namespace {

struct FileDialogState {
    std::mutex lock;
    std::deque<tavl::machine::FileDialogAnswer> answers;
    std::vector<tavl::machine::FileDialogRecord> shown;
};

FileDialogState& State() {
    static FileDialogState* state = new FileDialogState;  // outlives every static destructor
    return *state;
}

thread_local DWORD lastDialogError = 0;

std::u16string TextOf(LPCWSTR text) { return text ? std::u16string(text, tavl::WideLength(text)) : std::u16string(); }

// The filter's strings, up to the empty one that ends the list.
std::vector<std::u16string> FilterOf(LPCWSTR filter) {
    std::vector<std::u16string> strings;
    constexpr size_t kMaxFilterStrings = 256;
    for (LPCWSTR at = filter; at && *at && strings.size() < kMaxFilterStrings; at += strings.back().size() + 1) {
        strings.push_back(TextOf(at));
    }
    return strings;
}

tavl::machine::FileDialogAnswer NextAnswer(tavl::machine::FileDialogRecord record) {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    tavl::machine::FileDialogAnswer answer;
    if (!state.answers.empty()) {
        answer = std::move(state.answers.front());
        state.answers.pop_front();
    }
    state.shown.push_back(std::move(record));
    return answer;
}

void RecordResult(BOOL result) {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.shown.back().result = result;
}

BOOL Fail(DWORD error) {
    lastDialogError = error;
    return FALSE;
}

// Writes the chosen path and its offsets; false (with the size needed) when the buffer is short.
BOOL Deliver(OPENFILENAMEW& ofn, std::u16string path) {
    const size_t nameStart = path.find_last_of(u"\\/") == std::u16string::npos ? 0 : path.find_last_of(u"\\/") + 1;
    size_t dot = path.find_last_of(u'.');
    if ((dot == std::u16string::npos || dot < nameStart) && ofn.lpstrDefExt && *ofn.lpstrDefExt) {
        dot = path.size();
        path += u'.' + TextOf(ofn.lpstrDefExt);
    }
    if (path.size() + 1 > ofn.nMaxFile) {
        ofn.lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
        return Fail(FNERR_BUFFERTOOSMALL);
    }
    std::copy(path.begin(), path.end(), ofn.lpstrFile);
    ofn.lpstrFile[path.size()] = 0;
    ofn.nFileOffset = static_cast<WORD>(nameStart);
    if (dot == std::u16string::npos || dot < nameStart) {
        ofn.nFileExtension = static_cast<WORD>(path.size());  // no extension: the terminating null
    } else {
        ofn.nFileExtension = dot + 1 == path.size() ? 0 : static_cast<WORD>(dot + 1);
    }
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        const size_t count = std::min<size_t>(path.size() - nameStart, ofn.nMaxFileTitle - 1);
        std::copy_n(path.begin() + static_cast<std::ptrdiff_t>(nameStart), count, ofn.lpstrFileTitle);
        ofn.lpstrFileTitle[count] = 0;
    }
    lastDialogError = 0;
    return TRUE;
}

BOOL RunFileDialog(LPOPENFILENAMEW ofn, bool save) {
    if (!ofn || (ofn->lStructSize != sizeof(OPENFILENAMEW) && ofn->lStructSize != OPENFILENAME_SIZE_VERSION_400W)) {
        return Fail(CDERR_STRUCTSIZE);
    }
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
    const tavl::machine::FileDialogAnswer answer =
        NextAnswer({save, ofn->hwndOwner, TextOf(ofn->lpstrTitle), TextOf(ofn->lpstrInitialDir),
                    TextOf(ofn->lpstrDefExt), FilterOf(ofn->lpstrFilter), ofn->Flags, FALSE});
    // The longest path a dialog hands back fits a WORD offset.
    constexpr size_t kMaxAnswerChars = 0x7FFF;
    const BOOL result = answer.chosen && answer.path.size() <= kMaxAnswerChars ? Deliver(*ofn, answer.path) : Fail(0);
    RecordResult(result);
    return result;
}

}  // namespace

namespace tavl::machine {

void ScriptFileDialogAnswers(std::vector<FileDialogAnswer> answers) {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.assign(answers.begin(), answers.end());
}

std::vector<FileDialogRecord> RecordedFileDialogs() {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.shown;
}

void ClearFileDialogs() {
    FileDialogState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.answers.clear();
    state.shown.clear();
}

}  // namespace tavl::machine

extern "C" {

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return lastDialogError; }

}  // extern "C"
