// Lookups in the message table of a context or of the template.
#include "common/model_tables/message_lookup.h"

#include <cstring>

#include "common/model_tables/context_template.h"

namespace tavl {
namespace {

const MessageTable* MessagesOf(const PrinterContext* context) {
    return context != nullptr ? context->messages : GetContextTemplate().messages;
}

template <class Match>
const MessageRecord* FindMessageWhere(const PrinterContext* context, Match match) {
    const MessageTable* table = MessagesOf(context);
    for (int16_t i = 0; table != nullptr && i < table->count; ++i) {
        if (match(table->rows[i])) return &table->rows[i];
    }
    return nullptr;
}

}  // namespace

int GetMessageCount(const PrinterContext* context) {
    return context != nullptr && context->messages != nullptr ? context->messages->count : 0;
}

const MessageRecord* GetMessageRecord(const PrinterContext* context, int index) {
    if (index < 0 || index >= GetMessageCount(context)) return nullptr;
    return &context->messages->rows[index];
}

const MessageRecord* FindMessage(const PrinterContext* context, uint16_t messageId) {
    return FindMessageWhere(context, [=](const MessageRecord& row) { return row.messageId == messageId; });
}

const MessageRecord* FindMessageByName(const PrinterContext* context, const char* name) {
    if (name == nullptr) return nullptr;
    return FindMessageWhere(context, [=](const MessageRecord& row) { return std::strcmp(row.keyName, name) == 0; });
}

}  // namespace tavl
