// The driver's messages: message id, resource string ids of text and caption, and key name.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl {

struct MessageRecord {
    uint16_t messageId;
    uint16_t stringId;         // the message text in the language resource DLL
    uint16_t captionStringId;  // 0: the printer name is the caption
    const char* keyName;
};

struct MessageTable {
    int16_t count;
    const MessageRecord* rows;
};

constexpr size_t kMessageCount = 22;

// The static message table in table order.
const MessageTable& GetMessageTable();

}  // namespace tavl
