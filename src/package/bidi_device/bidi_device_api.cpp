// The functions both device-query libraries put into the driver's table, answering from the
// printer's device description.
#include "bidi_device_api.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "device_description.h"
#include "platform/base/kernel32.h"

namespace tavl::bidi_device {
namespace {

// Implements the device-query calls that FillBidiApiTable places in the driver's table, with
// answers taken from a DeviceDescription instead of real hardware. Open loads the description and
// returns a Device as the handle; BeginQuery and OpenCategory create Query objects on it, which
// GetItem and GetCategoryItem then read from. The Device owns its queries, so Close ends the life
// of the query handles as well. Timeouts, failures and wrong replies are produced where the
// description asks for them. The table must be filled before Open is called, since Open depends on
// the generation stored at that point.
constexpr DWORD kErrorTimeout = 1460;       // ERROR_TIMEOUT
constexpr DWORD kErrorInvalidHandle = 6;    // ERROR_INVALID_HANDLE
constexpr DWORD kErrorNotSupported = 50;    // ERROR_NOT_SUPPORTED
constexpr DWORD kErrorMoreData = 234;       // ERROR_MORE_DATA
constexpr DWORD kHugeReplyBytes = 0x40000000;

// Declared ahead because Device holds pointers to queries and Query points back to its device.
struct Query;

// An open device: its description and the query handles opened on it (freed with it).
struct Device {
    DeviceDescription description;
    std::vector<std::unique_ptr<Query>> queries;
};
struct Query {
    Device* device;
    DWORD mode;
};

// The generation of the library this copy of the code was loaded as.
int loadedGeneration = 0;

// Waits for a reply that never comes, as long as the description's reply time allows: bounded by
// the machine's clock, and by one poll per millisecond should that clock stand still.
BOOL WaitForSilentDevice(DWORD replyTimeMs) {
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32. Whichever limit is reached first ends the loop, and a reply time of 0 times out at
    // once.
    const DWORD start = GetTickCount();
    for (DWORD polls = 0; polls < replyTimeMs && GetTickCount() - start < replyTimeMs; ++polls) Sleep(1);
    SetLastError(kErrorTimeout);
    return FALSE;
}

Query* AsQuery(HANDLE handle) { return static_cast<Query*>(handle); }

BOOL Open(const WCHAR* printerName, HANDLE* device, DWORD* status) {
    if (!device || !status) return FALSE;
    *device = nullptr;
    *status = 0;
    std::optional<DeviceDescription> description = LoadDeviceDescription(printerName);
    if (!description) {
        SetLastError(kErrorNotSupported);
        return FALSE;
    }
    if (description->behaviour == Behaviour::TimeoutOpen) return WaitForSilentDevice(description->replyTimeMs);
    // The description is moved into the device here, so the lines below must read it through
    // opened.
    auto* opened = new (std::nothrow) Device{std::move(*description), {}};
    if (!opened) return FALSE;
    *device = opened;
    // Bit 0 stands for generation 1 and bit 1 for generation 2. With generations = 1 and a library
    // loaded as 2, the shift leaves 0, so the open succeeds but reports status 0, just like
    // Behaviour::Fail.
    const bool speaksGeneration = (opened->description.generations >> (loadedGeneration - 1)) & 1;
    *status = opened->description.behaviour == Behaviour::Fail || !speaksGeneration ? 0 : 1;
    return TRUE;
}

// Deleting the device frees its queries too, so no query handle from it may be used afterwards. A
// null handle does nothing.
void Close(HANDLE device) { delete static_cast<Device*>(device); }

HANDLE NewQuery(Device* device, DWORD mode) {
    auto query = std::make_unique<Query>(Query{device, mode});
    // The vector stores pointers, so when it grows the Query objects stay where they are and
    // handles given out earlier remain valid.
    device->queries.push_back(std::move(query));
    return device->queries.back().get();
}

BOOL BeginQuery(HANDLE handle, HANDLE* query, DWORD mode, DWORD* reserved) {
    auto* device = static_cast<Device*>(handle);
    if (!device || !query) {
        SetLastError(kErrorInvalidHandle);
        return FALSE;
    }
    if (reserved) *reserved = 0;
    if (device->description.behaviour == Behaviour::TimeoutQuery) return WaitForSilentDevice(device->description.replyTimeMs);
    *query = NewQuery(device, mode);
    return TRUE;
}

// Unlike BeginQuery this does not act on TimeoutQuery, and it accepts just the device category.
BOOL OpenCategory(HANDLE handle, HANDLE* query, DWORD category, DWORD) {
    auto* device = static_cast<Device*>(handle);
    if (!device || !query || category != kBidiCategoryDevice) {
        SetLastError(kErrorInvalidHandle);
        return FALSE;
    }
    *query = NewQuery(device, category);
    return TRUE;
}

BOOL GetModelName(HANDLE handle, DWORD, WCHAR* buffer, DWORD chars) {
    auto* device = static_cast<Device*>(handle);
    if (!device || !buffer || chars == 0 || device->description.model.empty()) return FALSE;
    const std::u16string& model = device->description.model;
    // The check for chars == 0 above keeps chars - 1 from wrapping. A ten-character model in a
    // buffer of 8 is cut to 7 characters plus the terminator, and the call still returns TRUE.
    const size_t length = model.size() < chars - 1 ? model.size() : chars - 1;
    std::memcpy(buffer, model.data(), length * sizeof(WCHAR));
    buffer[length] = 0;
    return TRUE;
}

// Copies bytes into the caller's buffer; false (with the size needed) when it is too small.
bool Place(const void* bytes, DWORD size, void* buffer, DWORD bufferSize, DWORD* needed) {
    // Written before the buffer is looked at, so a call with a null buffer serves to ask for the
    // size.
    if (needed) *needed = size;
    if (!buffer) return false;
    if (bufferSize < size) {
        SetLastError(kErrorMoreData);
        return false;
    }
    std::memcpy(buffer, bytes, size);
    return true;
}

// The size counts the terminator: four characters need 10 bytes.
DWORD TextBytes(const std::u16string& text) { return static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)); }

// Returns -1 for failure, 0 for a size request, 1 for a text and the number of entries for a list.
// Texts are looked up before lists, so a code present in both is answered as text.
LONG GetItem(HANDLE handle, DWORD code, void* buffer, DWORD size, DWORD* needed) {
    Query* query = AsQuery(handle);
    if (needed) *needed = 0;
    if (!query) return -1;
    const DeviceDescription& device = query->device->description;
    const bool bad = device.badReply != BadReply::None && device.badReplyCode == code;
    // The false size is reported without copying anything; a call that does bring a buffer fails.
    if (bad && device.badReply == BadReply::Size) {
        if (needed) *needed = kHugeReplyBytes;
        return buffer ? -1 : 0;
    }
    if (const std::u16string* text = device.Text(code)) {
        return Place(text->c_str(), TextBytes(*text), buffer, size, needed) ? 1 : (buffer ? -1 : 0);
    }
    const std::vector<uint32_t>* list = device.List(code);
    if (!list) return buffer ? -1 : 0;
    const DWORD bytes = static_cast<DWORD>(list->size() * sizeof(uint32_t));
    if (!Place(list->data(), bytes, buffer, size, needed)) return buffer ? -1 : 0;
    const LONG count = static_cast<LONG>(list->size());
    // The bytes copied are the true ones and just the count is wrong: three entries fill 12 bytes
    // but return 1003.
    return bad ? count + 1000 : count;
}

// A null buffer yields TRUE even for a missing item, with needed left at 0, so the size tells the
// caller whether there is something to fetch.
BOOL GetCategoryItem(HANDLE handle, DWORD category, DWORD subCode, void* buffer, DWORD size, DWORD* needed) {
    Query* query = AsQuery(handle);
    if (needed) *needed = 0;
    if (!query || category != kBidiCategoryDevice) return FALSE;
    const DeviceDescription& device = query->device->description;
    if (subCode == kBidiSubMemoryType) {
        if (!device.memoryType) return buffer == nullptr;
        const uint32_t value = *device.memoryType;
        return Place(&value, sizeof value, buffer, size, needed) || !buffer;
    }
    const std::u16string* text = device.CategoryText(subCode);
    if (!text) return buffer == nullptr;
    return Place(text->c_str(), TextBytes(*text), buffer, size, needed) || !buffer;
}

}  // namespace

bool FillBidiApiTable(BidiApiTable* table, int generation) {
    if (!table) return false;
    // The header is checked before anything is changed, so a rejected table and loadedGeneration
    // keep their contents. Generation 1 tables are not checked for size or version.
    if (generation == 2 && (table->size != kBidiApiTableSize || table->version != kBidiApiVersion2)) return false;
    loadedGeneration = generation;
    table->open = Open;
    table->close = Close;
    table->beginQuery = BeginQuery;
    table->openCategory = OpenCategory;
    table->getModelName = GetModelName;
    table->getItem = GetItem;
    table->getCategoryItem = GetCategoryItem;
    return true;
}

}  // namespace tavl::bidi_device
