// ZORJC32.DLL stand-in: the job-control library. It keeps a small set of job values per printer and
// user in the user's store file and hands them out through the interface table of JCGetInterface.
//
// A printer's store must be prepared (JcOperation1) before JcOpen succeeds; until then JcOpen answers
// 0x20000000. A type without a value answers "no value" (13) to JcGetValue and info bit 0 clear to
// JcQueryValueInfo. JcControl with an item type (9, 10, 11) forgets that item's value. The number
// 385 asked of JCGetInterface gives the credential interface (credentials.cpp).
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "common/job_control/job_control_interface.h"
#include "credentials.h"
#include "job_store.h"
#include "platform/base/wide_string.h"
#include "test_control.h"

namespace zorjc32 {
namespace {

using namespace tavl;

// Serves a table of job-control functions over a per-printer value store. Open turns a prepared
// printer's name into a connection number; the value calls turn that number back into the name
// with PrinterOf and reach the store by name and type. The open connections are the state shared
// between calls, kept under one mutex, while the values stay in the store and outlast a Close.
// Entry points other than Operation2 and JCDisposeInterface first ask ImposedFailure and return
// its answer, if there is one, before doing anything else.
constexpr uint32_t kNoValue = 13;
constexpr uint32_t kUnknownConnection = 6;
constexpr uint32_t kBadParameter = 87;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kStoreFailed = 29;
constexpr uint32_t kVersionRefused = 0x20000002u;
// A value sent in is at most this many bytes; the driver's largest item is 386.
constexpr uint32_t kMaxValueBytes = 4096;
constexpr size_t kMaxPrinterNameChars = 260;

// Connection numbers and the printer names they stand for. The lock guards both open and next;
// next is never left at 0, so 0 is never a valid connection.
struct Connections {
    std::mutex lock;
    std::map<uint32_t, std::u16string> open;
    uint32_t next = 1;
};

Connections& State() {
    static Connections connections;
    return connections;
}

// Returns a copy of the name, so the lock is released before the caller goes to the store and a
// Close on another thread cannot pull the name away.
std::optional<std::u16string> PrinterOf(uint32_t connection) {
    Connections& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    auto found = state.open.find(connection);
    if (found == state.open.end()) return std::nullopt;
    return found->second;
}

bool IsKnownType(uint32_t type) { return (type >= 1 && type <= 11) || (type >= 256 && type <= 258); }

// Null, empty and overlong names all give nullopt, which the callers answer with 87; 260
// characters still pass, 261 do not.
std::optional<std::u16string> NameOf(const WCHAR* printerName) {
    if (printerName == nullptr) return std::nullopt;
    const size_t length = WideLength(printerName);
    if (length == 0 || length > kMaxPrinterNameChars) return std::nullopt;
    return std::u16string(printerName, length);
}

uint32_t Operation1(const WCHAR* printerName) {
    if (auto failure = ImposedFailure(u"JcOperation1")) return *failure;
    const auto printer = NameOf(printerName);
    if (!printer) return kBadParameter;
    return Prepare(*printer) ? 0 : kStoreFailed;
}

// Succeeds for whatever name it is given, null included, and changes nothing.
uint32_t Operation2(const WCHAR*) { return 0; }

uint32_t Open(const WCHAR* printerName, uint32_t* connection) {
    if (auto failure = ImposedFailure(u"JcOpen")) return *failure;
    const auto printer = NameOf(printerName);
    if (!printer || connection == nullptr) return kBadParameter;
    // Checked before a number is taken, so a refused open uses none up and leaves *connection
    // untouched.
    if (!IsPrepared(*printer)) return kJcOpenFailed;
    Connections& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const uint32_t handle = state.next++;
    // After 0xFFFFFFFF the count wraps to 0, which is skipped.
    if (state.next == 0) state.next = 1;
    state.open[handle] = *printer;
    *connection = handle;
    return 0;
}

uint32_t Close(uint32_t connection) {
    if (auto failure = ImposedFailure(u"JcClose")) return *failure;
    Connections& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // erase gives the number of entries removed, so closing the same connection twice answers 0
    // and then 6.
    return state.open.erase(connection) ? 0 : kUnknownConnection;
}

uint32_t QueryValueInfo(uint32_t connection, uint32_t type, uint32_t* info) {
    if (auto failure = ImposedFailure(u"JcQueryValueInfo")) return *failure;
    const auto printer = PrinterOf(connection);
    if (!printer) return kUnknownConnection;
    if (!IsKnownType(type)) return kJcBadItemType;
    if (info == nullptr) return kBadParameter;
    *info = ReadValue(*printer, type) ? kJcInfoHasValue : 0;
    return 0;
}

// Shared by GetValue and GetValueEx. A caller can ask for the size first with a null buffer and
// size 0, then call again. For a text of 5 characters, stored as 10 bytes, needed is 12: a buffer
// of 11 bytes gets 234 and stays untouched, one of 20 gets the 10 bytes followed by 10 zeros.
uint32_t ReadStoredValue(uint32_t connection, uint32_t type, uint32_t format, void* buffer, uint32_t size,
                         uint32_t* needed) {
    const auto printer = PrinterOf(connection);
    if (!printer) return kUnknownConnection;
    if (!IsKnownType(type)) return kJcBadItemType;
    if (needed == nullptr) return kBadParameter;
    const auto value = ReadValue(*printer, type);
    if (!value) return kNoValue;
    // A value is read only in the format it was stored in; nothing is converted, and needed is not
    // set on this path.
    if (value->format != format) return kBadParameter;
    const bool text = format == kJcFormatText;
    // Text goes out NUL-terminated and zero-padded to the buffer's size.
    *needed = static_cast<uint32_t>(value->bytes.size() + (text ? sizeof(WCHAR) : 0));
    if (buffer == nullptr && size == 0) return 0;
    if (buffer == nullptr || size < *needed) return kMoreData;
    // Clearing the whole buffer is what terminates the text, since the stored bytes carry no
    // terminator.
    std::memset(buffer, 0, size);
    if (!value->bytes.empty()) std::memcpy(buffer, value->bytes.data(), value->bytes.size());
    return 0;
}

uint32_t GetValue(uint32_t connection, uint32_t type, uint32_t format, void* buffer, uint32_t size,
                  uint32_t* needed) {
    if (auto failure = ImposedFailure(u"JcGetValue")) return *failure;
    // Comes before the checks, so calls that are then refused are passed on as well.
    LogValueCall(u"JcGetValue", type, nullptr);
    return ReadStoredValue(connection, type, format, buffer, size, needed);
}

// The store answers with the calling user's own values, whatever user name is asked for.
uint32_t GetValueEx(uint32_t connection, uint32_t type, uint32_t format, const WCHAR* userName, void* buffer,
                    uint32_t size, uint32_t* needed) {
    if (auto failure = ImposedFailure(u"JcGetValueEx")) return *failure;
    // The user name goes no further than this call.
    LogValueCall(u"JcGetValueEx", type, userName);
    return ReadStoredValue(connection, type, format, buffer, size, needed);
}

// Brings the value into its stored form before writing: text is cut at its terminator, a number
// must be exactly 4 bytes, and another format is refused. The checks all come before WriteValue,
// so a refused call leaves the old value in place.
uint32_t SetValue(uint32_t connection, uint32_t type, uint32_t format, const void* data, uint32_t size) {
    if (auto failure = ImposedFailure(u"JcSetValue")) return *failure;
    const auto printer = PrinterOf(connection);
    if (!printer) return kUnknownConnection;
    if (!IsKnownType(type)) return kJcBadItemType;
    if ((data == nullptr && size != 0) || size > kMaxValueBytes) return kBadParameter;
    StoredValue value;
    value.format = format;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (format == kJcFormatText) {
        // The text up to its terminator (or the end of the data when it has none).
        size_t chars = 0;
        // The division drops an odd last byte: a size of 7 gives 3 characters.
        const size_t available = size / sizeof(WCHAR);
        while (chars < available) {
            WCHAR c;
            // Copied out because the caller's data need not be aligned for WCHAR.
            std::memcpy(&c, bytes + chars * sizeof(WCHAR), sizeof c);
            if (c == 0) break;
            ++chars;
        }
        // The terminator is left out here and its room added again in ReadStoredValue. Eight bytes
        // holding A, B, 0, C are stored as the 4 bytes of AB.
        value.bytes.assign(bytes, bytes + chars * sizeof(WCHAR));
    } else if (format == kJcFormatNumber && size == sizeof(uint32_t)) {
        value.bytes.assign(bytes, bytes + size);
    } else {
        return kBadParameter;
    }
    return WriteValue(*printer, type, value) ? 0 : kStoreFailed;
}

uint32_t Control(uint32_t connection, uint32_t code) {
    if (auto failure = ImposedFailure(u"JcControl")) return *failure;
    const auto printer = PrinterOf(connection);
    if (!printer) return kUnknownConnection;
    // Other codes do nothing and still succeed, and so does forgetting a value whatever
    // DeleteValue answers.
    if (code >= 9 && code <= 11) DeleteValue(*printer, code);
    return 0;
}

// The entries are positional and must follow the field order of JobControlInterface. A table made
// without GetValueEx has null in that place.
JobControlInterface MakeTable(bool withGetValueEx) {
    return JobControlInterface{Operation1, Operation2, Open,    Close,   QueryValueInfo, GetValue,
                               SetValue,   Control,    nullptr, nullptr, withGetValueEx ? GetValueEx : nullptr};
}

// Callers get pointers to these two tables, not copies, so they must last as long as the library
// is loaded.
JobControlInterface tableBefore103 = MakeTable(false);
JobControlInterface tableFrom103 = MakeTable(true);

}  // namespace
}  // namespace zorjc32

extern "C" __attribute__((visibility("default"))) uint32_t JCGetInterface(uint16_t version,
                                                                          tavl::JobControlInterface** table) {
    using namespace zorjc32;
    if (auto failure = ImposedFailure(u"JCGetInterface")) return *failure;
    if (table == nullptr) return kBadParameter;
    // The credential interface is offered with the highest job-control version only.
    if (version == tavl::kJcCredentialInterface) {
        // The version is checked before the imposed failure, so a library held to a lower version
        // answers kVersionRefused in either case.
        if (HighestVersion() < tavl::kJcVersion104) return kVersionRefused;
        if (auto failure = ImposedFailure(u"JCGetInterface385")) return *failure;
        *table = reinterpret_cast<tavl::JobControlInterface*>(CredentialTable());
        return 0;
    }
    // The version must lie in the known range and also not exceed HighestVersion. With a highest
    // version of kJcVersion103, asking for kJcVersion104 is refused and kJcVersion103 gets
    // tableFrom103.
    if (version < tavl::kJcVersion101 || version > tavl::kJcVersion104 || version > HighestVersion()) {
        return kVersionRefused;
    }
    *table = version >= tavl::kJcVersion103 ? &tableFrom103 : &tableBefore103;
    return 0;
}

extern "C" __attribute__((visibility("default"))) uint32_t JCDisposeInterface(tavl::JobControlInterface* table) {
    using namespace zorjc32;
    // Disposing only compares the pointer with the three static tables; nothing is freed, so a
    // table can be disposed of repeatedly and its connections stay open. Null matches none of them
    // and answers 87.
    const bool ours = table == &tableBefore103 || table == &tableFrom103 ||
                      table == reinterpret_cast<tavl::JobControlInterface*>(CredentialTable());
    return ours ? 0 : kBadParameter;
}
