// The tests and helpers every status item shares: the model's value test, capability tests, the
// actions of a setting, the record sizes by structure version, and the store writes of a set that
// wait until the set is verified.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "exclude/api_session.h"
#include "platform/base/win_types.h"

namespace tavl::exc {

// The process-wide restriction word: bit 0 turns on the restriction tests of terminal-server users
// that are not always made. It is 0 and nothing changes it.
constexpr uint32_t kProcessRestrictionWord = 0;

// The model's value test of the setting with the value: true only when it answers 1 (allowed).
bool TestStatusValue(ApiSession* session, uint16_t setting, LONG_PTR value);

// Whether the capability answers neither -1 nor 0 through the same path as TAVLDrvGetCaps (the
// handle's support bit, the row, the gates, the handler).
bool IsStatusCapabilityAvailable(ApiSession* session, uint32_t capsId);
// The capability row's handler called directly (no support bit or gate); -1 without a row or
// handler. buffer is the handler's own (null asks for the scalar or the count).
intptr_t CallCapabilityHandler(ApiSession* session, uint32_t capsId, void* buffer);

// The values a list capability's handler reports (at most kMostCapabilityValues); false when the
// handler reports none, refuses or reports more than that.
constexpr size_t kMostCapabilityValues = 4096;
bool GetCapabilityValues(ApiSession* session, uint32_t capsId, std::vector<uint32_t>& values);
// Whether a capability's handler answers neither -1 nor 0.
bool IsCapabilityHandlerAvailable(ApiSession* session, uint32_t capsId);

// RunItemActions of every item of the model's item list (every variant) whose setting id is setting.
void RunSettingActions(PrinterContext* context, uint16_t setting);

// The record size of the item's structure version: from the version table for items whose record
// changed between versions, 32 for an item without a row there; 0 for a version the item lacks.
int32_t GetStatusRecordSize(uint32_t id, uint32_t version);
// Whether the version's lowest API level is at most the handle's effective level (an item without
// a row in the version table: any version from 1 up to 3 is allowed at every level).
bool IsStatusVersionAllowed(const ApiSession* session, uint32_t id, uint32_t version);

// Store writes (printer data, INI, the job-control library) that a status set makes. They are held
// while the set runs and made only once the set was verified, so that a refused set leaves nothing
// behind in any store. Each write answers whether the store took it: a store may refuse one (the
// settings INI refuses a write that would take it past its bound), and a set one of whose writes
// was refused is refused as a whole (kApiErrorSettingsFile), the stores left as they were.
// Writes that the set's own follow-ups must read back are made at once instead; each leaves an undo
// that puts the store back as it was when the set is refused.
class StatusStoreWrites {
public:
    void Add(std::function<bool()> write) { writes_.push_back(std::move(write)); }
    void AddUndo(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
    // Makes the held writes in the order they were added and forgets them; true when every store
    // took its write. At the first refused write the rest are not made, and the writes already
    // made and the refused one are made again from stored (the device mode as the stores held it
    // when the set began), so their stores hold what they held; the result is then false and the
    // refusal is noted with the system error the refused write left.
    bool RunAll(PrinterContext* context, DriverDevModeBlock stored);
    // Forgets the held writes without making them, and runs the undos, the latest first.
    void Drop();
    // A write made at once that its store refused; the set is refused with the system error the
    // write left (ERROR_FILE_TOO_LARGE when it left none).
    void NoteRefusal(DWORD systemError) {
        if (refusal_ == 0) refusal_ = systemError ? systemError : kRefusedWithoutError;
    }
    // The system error of the first refused write, 0 when none was.
    DWORD Refusal() const { return refusal_; }

private:
    static constexpr DWORD kRefusedWithoutError = 223;  // ERROR_FILE_TOO_LARGE
    std::vector<std::function<bool()>> writes_;
    std::vector<std::function<void()>> undos_;
    DWORD refusal_ = 0;
};
// Holds the write until the running set of the handle is verified; outside a set it is made at once.
// The write runs on the same context, with the set's printer handle still open; it answers whether
// its store took it.
void DeferStoreWrite(ApiSession* session, std::function<bool()> write);
// Registers how to undo a store write made at once, run (after the device mode was restored) when
// the running set is refused; outside a set nothing is registered.
void UndoStoreWriteOnRefusal(ApiSession* session, std::function<void()> undo);
// A store write made at once was refused: the running set is refused with kApiErrorSettingsFile and
// the system's last error the write left. Returns -1, a handler's refusal.
int RefuseStoreWrite(ApiSession* session);

// Reads a u32, i16 or an ANSI text field of a record whose size the caller has checked.
uint32_t ReadRecordU32(const uint8_t* record, size_t offset);
int16_t ReadRecordI16(const uint8_t* record, size_t offset);
void WriteRecordU32(uint8_t* record, size_t offset, uint32_t value);
void WriteRecordI16(uint8_t* record, size_t offset, int16_t value);

}  // namespace tavl::exc
