// The spooler's job records, a file per job (see spooler_job_store.h).
#include "spooler/spooler_job_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/file_descriptor.h"
#include "machine/host_file_io.h"
#include "machine/machine_state.h"

namespace tavl::platform::spooler {
namespace {

// Keeps job records as small files that several processes can read and replace. EncodeJobRecord
// and DecodeJobRecord turn a record into bytes and back, and must agree on the order of the
// fields. WriteJobRecord puts the bytes in a file named for the writing process and renames it
// over the record, so a reader finds the old record or the new one, not a part. ReadJobRecord
// checks a whole record, ReadJobProcess only its fixed start. RecordedJobIds lists the folder and
// clears what ended writers left there.
constexpr char kMagic[8] = {'T', 'A', 'V', 'L', 'J', 'O', 'B', '2'};
// The record of a job queued by an older build, which kept no status text: still read, so a job
// queued before an upgrade is neither lost nor left without its owner.
constexpr char kMagicWithoutStatusText[8] = {'T', 'A', 'V', 'L', 'J', 'O', 'B', '1'};
// Magic, status, process flag, process id, process start.
constexpr size_t kFixedBytes = sizeof kMagic + 4 + 4 + 4 + 8;

// Low byte first whatever the host's byte order: 0x12345678 goes out as 78 56 34 12. Fields::U32
// rebuilds it from the high byte down.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
void PutU64(std::vector<uint8_t>& out, uint64_t value) {
    PutU32(out, static_cast<uint32_t>(value));
    PutU32(out, static_cast<uint32_t>(value >> 32));
}
void PutName(std::vector<uint8_t>& out, std::u16string_view name) {
    PutU32(out, static_cast<uint32_t>(name.size()));
    for (char16_t unit : name) {
        out.push_back(static_cast<uint8_t>(unit));
        out.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

// Which of the two record forms the bytes start with: 2 (with a status text), 1 (without) or 0.
int RecordForm(std::string_view bytes) {
    if (bytes.size() < sizeof kMagic) return 0;
    if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0) return 2;
    if (std::memcmp(bytes.data(), kMagicWithoutStatusText, sizeof kMagic) == 0) return 1;
    return 0;
}

// Reads the record's fields in order; every read checks the bytes left.
class Fields {
public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}
    bool U32(uint32_t& value) {
        // at_ never passes the size, so this subtraction cannot wrap below zero; every read must
        // keep it so by checking before it advances.
        if (bytes_.size() - at_ < 4) return false;
        value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes_[at_ + static_cast<size_t>(i)]);
        at_ += 4;
        return true;
    }
    bool U64(uint64_t& value) {
        uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high)) return false;
        value = uint64_t{high} << 32 | low;
        return true;
    }
    bool Name(std::u16string& name, size_t maxUnits) {
        uint32_t units = 0;
        // The count comes from the file, so it is checked before the resize. Halving the bytes
        // left avoids doubling an untrusted count: with 5 bytes left, 5 / 2 = 2, and a name of 3
        // units is refused.
        if (!U32(units) || units > maxUnits || (bytes_.size() - at_) / 2 < units) return false;
        name.resize(units);
        for (uint32_t i = 0; i < units; ++i, at_ += 2) {
            name[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes_[at_]) | static_cast<uint8_t>(bytes_[at_ + 1]) << 8);
        }
        return true;
    }
    bool Skip(size_t count) {
        if (bytes_.size() - at_ < count) return false;
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

std::string StoreFolder() {
    const std::string root = RootFolder();
    return root.empty() ? std::string() : root + "/spooler/jobs";
}

std::string RecordPath(const std::string& folder, DWORD jobId) { return folder + "/" + std::to_string(jobId); }

// A job id as its record's file name gives it ("1" to "4294967295", no leading zero); 0 otherwise.
DWORD IdOfName(const char* name) {
    const size_t length = std::strlen(name);
    // Refusing a leading zero leaves each id a single file name. Ten digits cannot overflow the
    // 64-bit sum, so 4294967296 is computed exactly and then refused by the range check below.
    if (length == 0 || length > 10 || name[0] == '0') return 0;
    uint64_t id = 0;
    for (size_t i = 0; i < length; ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        id = id * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    return id <= 0xFFFFFFFFu ? static_cast<DWORD>(id) : 0;
}

// Whether a record written beside its place ("<id>.<process id>.new") was left by a process that
// has ended (killed while writing it).
bool LeftByEndedWriter(const char* name) {
    // For "7.1234.new" the scan starts at the first dot and gives pid 1234 and tail "new". The
    // names "." and ".." yield no number and are left alone.
    const char* dot = std::strchr(name, '.');
    unsigned long pid = 0;
    char tail[8] = {};
    if (!dot || std::sscanf(dot, ".%lu.%3s", &pid, tail) != 2 || std::strcmp(tail, "new") != 0 || pid == 0) return false;
    // Signal 0 only tests whether the process exists. Only ESRCH means it has ended; EPERM means
    // it runs under another user and may still be writing its file.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

std::u16string CutDocumentName(std::u16string_view name) {
    // The limit is 16383 units. If unit 16382 is a high surrogate and unit 16383 its low half,
    // 16382 units are kept. The size comparison comes first in the test below, so name[units] is
    // read only when a unit was really cut off.
    size_t units = std::min(name.size(), kMaxJobDocumentUnits);
    // A high surrogate whose low half would be cut off goes with it.
    if (units < name.size() && units > 0 && name[units - 1] >= 0xD800 && name[units - 1] <= 0xDBFF &&
        name[units] >= 0xDC00 && name[units] <= 0xDFFF) {
        --units;
    }
    return std::u16string(name.substr(0, units));
}

// An empty result can only mean refusal, since a record has at least its magic. At every bound the
// names take 2 * (1024 + 1024 + 16383 + 1024) = 38910 bytes; with four counts and the 28 fixed
// bytes that is 38954, under kMaxJobRecordBytes. Raising a bound needs this sum checked again, or
// written records would not be read back.
std::vector<uint8_t> EncodeJobRecord(const JobRecord& record) {
    if (record.printer.size() > kMaxJobNameUnits || record.user.size() > kMaxJobNameUnits ||
        record.document.size() > kMaxJobDocumentUnits || record.statusText.size() > kMaxJobStatusUnits) {
        return {};
    }
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, record.status);
    PutU32(out, record.hasProcess ? 1 : 0);
    PutU32(out, record.processId);
    PutU64(out, record.processStart);
    PutName(out, record.printer);
    PutName(out, record.user);
    PutName(out, record.document);
    PutName(out, record.statusText);
    return out;
}

std::optional<JobRecord> DecodeJobRecord(std::string_view bytes) {
    const int form = RecordForm(bytes);
    if (bytes.size() < kFixedBytes || bytes.size() > kMaxJobRecordBytes || form == 0) return std::nullopt;
    Fields fields(bytes);
    JobRecord record;
    uint32_t status = 0, hasProcess = 0;
    // The reads run in the order EncodeJobRecord writes, and the first failure ends them. A form 1
    // record must end right after the document name and keeps an empty status text. Bytes left
    // over refuse the record in either form.
    if (!fields.Skip(sizeof kMagic) || !fields.U32(status) || !fields.U32(hasProcess) || hasProcess > 1 ||
        !fields.U32(record.processId) || !fields.U64(record.processStart) ||
        !fields.Name(record.printer, kMaxJobNameUnits) || !fields.Name(record.user, kMaxJobNameUnits) ||
        !fields.Name(record.document, kMaxJobDocumentUnits) ||
        (form == 2 && !fields.Name(record.statusText, kMaxJobStatusUnits)) || !fields.AtEnd()) {
        return std::nullopt;
    }
    record.status = status;
    record.hasProcess = hasProcess == 1;
    return record;
}

bool WriteJobRecord(DWORD jobId, const JobRecord& record) {
    const std::string folder = StoreFolder();
    const std::vector<uint8_t> bytes = EncodeJobRecord(record);
    if (folder.empty() || bytes.empty()) return false;
    const std::string path = RecordPath(folder, jobId);
    // The process id keeps two processes that write the same job out of each other's file, and
    // lets LeftByEndedWriter tell whether the writer still runs. The dots keep IdOfName from
    // taking the file for a record.
    const std::string beside = path + "." + std::to_string(getpid()) + ".new";
    UniqueFd file(::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    // Only a missing folder is worth a second try. The results of mkdir are not checked, because
    // another process may have made the folders meanwhile; the second open decides.
    if (!file.Valid() && errno == ENOENT) {
        ::mkdir((RootFolder() + "/spooler").c_str(), 0755);  // the folders, made on first use
        ::mkdir(folder.c_str(), 0755);
        file = UniqueFd(::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    }
    if (!file.Valid()) return false;
    const bool written = WriteAllBytes(file.Get(), reinterpret_cast<const char*>(bytes.data()), bytes.size());
    file.Reset();
    // The rename replaces an earlier record in one step. When the write or the rename fails, only
    // the new file is removed and the earlier record stays as it was.
    if (!written || ::rename(beside.c_str(), path.c_str()) != 0) {
        ::unlink(beside.c_str());
        return false;
    }
    return true;
}

std::optional<JobRecord> ReadJobRecord(DWORD jobId) {
    const std::string folder = StoreFolder();
    if (folder.empty()) return std::nullopt;
    UniqueFd file(::open(RecordPath(folder, jobId).c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || status.st_size < 0 ||
        static_cast<uint64_t>(status.st_size) > kMaxJobRecordBytes) {
        return std::nullopt;
    }
    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    // A read shorter than the size just taken refuses the record. An empty file passes here and is
    // refused by DecodeJobRecord.
    if (::pread(file.Get(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return std::nullopt;
    return DecodeJobRecord(bytes);
}

// Both record forms share the same first 28 bytes, so one fixed read serves either. The names are
// not looked at: a record that ReadJobRecord refuses for a damaged name can still give its process
// here.
std::optional<JobProcess> ReadJobProcess(DWORD jobId) {
    const std::string folder = StoreFolder();
    if (folder.empty()) return std::nullopt;
    UniqueFd file(::open(RecordPath(folder, jobId).c_str(), O_RDONLY | O_CLOEXEC));
    char bytes[kFixedBytes];
    if (!file.Valid() || ::pread(file.Get(), bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes) ||
        RecordForm(std::string_view(bytes, sizeof bytes)) == 0) {
        return std::nullopt;
    }
    Fields fields(std::string_view(bytes, sizeof bytes));
    uint32_t status = 0, hasProcess = 0;
    JobProcess process{};
    // A held job's record names no process, so it ends here with nullopt, just as a missing record
    // does.
    if (!fields.Skip(sizeof kMagic) || !fields.U32(status) || !fields.U32(hasProcess) || hasProcess != 1 ||
        !fields.U32(process.id) || !fields.U64(process.start)) {
        return std::nullopt;
    }
    return process;
}

// Removing a job that has no record does nothing, and a failed removal is not reported.
void RemoveJobRecord(DWORD jobId) {
    const std::string folder = StoreFolder();
    if (!folder.empty()) ::unlink(RecordPath(folder, jobId).c_str());
}

// Listing also cleans up: files left by ended writers are deleted on the way. The ids come in the
// folder's own order, not sorted, and a folder that does not exist yet gives an empty list.
std::vector<DWORD> RecordedJobIds() {
    std::vector<DWORD> ids;
    const std::string folder = StoreFolder();
    DIR* listing = folder.empty() ? nullptr : ::opendir(folder.c_str());
    if (!listing) return ids;
    while (const dirent* entry = ::readdir(listing)) {
        // 0 is no job id, so it serves as the answer for any name that is not a record's.
        if (const DWORD id = IdOfName(entry->d_name)) {
            ids.push_back(id);
        } else if (LeftByEndedWriter(entry->d_name)) {
            ::unlink((folder + "/" + entry->d_name).c_str());
        }
    }
    ::closedir(listing);
    return ids;
}

}  // namespace tavl::platform::spooler
