// Test and host controls of the headless message boxes: scripted answers and the record of every
// box shown. The system's own code never calls these.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::machine {

// One message box as MessageBoxW was asked to show it.
struct MessageBoxRecord {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    UINT flags = 0;
    int answer = 0;  // what MessageBoxW returned
};

// Answers for the next boxes, first answer to the next box; each answer is used once. Replaces any
// answers not yet used.
WINAPI_EXPORT void ScriptMessageBoxAnswers(std::vector<int> answers);
// Every box shown since the last ClearMessageBoxes, oldest first.
WINAPI_EXPORT std::vector<MessageBoxRecord> RecordedMessageBoxes();
// Forgets the recorded boxes and the unused scripted answers.
WINAPI_EXPORT void ClearMessageBoxes();

}  // namespace tavl::machine
