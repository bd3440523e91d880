// The saved section index of a large INI file: its byte form, bounds-checked reading, and the
// file under the machine's locks folder.
#include "profile/profile_saved_index.h"

namespace tavl::platform::profile {
namespace {

constexpr char kMagic[8] = {'T', 'A', 'V', 'L', 'P', 'I', 'D', 'X'};
// The eight values of IdentityFields plus text end, first irregular line and section count make
// 11. A field added to either group must be counted here, because DecodeSavedIndex derives its
// minimum length from it.
constexpr size_t kFixedFields = 11;  // the u64 fields before the sections
constexpr size_t kSectionFields = 4;
constexpr uint64_t kNone = ~0ull;

// EncodeSavedIndex writes these values and DecodeSavedIndex compares them one by one, so their
// order is part of the byte form. Signed values are only compared for equality after the cast, so
// a negative time still matches itself.
std::vector<uint64_t> IdentityFields(const FileIdentity& identity, UINT codePage) {
    return {static_cast<uint64_t>(identity.device),           static_cast<uint64_t>(identity.inode),
            static_cast<uint64_t>(identity.size),             static_cast<uint64_t>(identity.modified.tv_sec),
            static_cast<uint64_t>(identity.modified.tv_nsec), static_cast<uint64_t>(identity.changed.tv_sec),
            static_cast<uint64_t>(identity.changed.tv_nsec),  codePage};
}

}  // namespace

std::string EncodeSavedIndex(const FileIdentity& identity, UINT codePage, const ProfileDocument::SectionIndex& index) {
    std::string out(kMagic, sizeof kMagic);
    for (uint64_t field : IdentityFields(identity, codePage)) PutIndexU64(out, field);
    PutIndexU64(out, index.textEnd);
    // kNoOffset is translated to the all-ones value here and back in DecodeSavedIndex, so both
    // sides must change together.
    PutIndexU64(out, index.firstIrregular == kNoOffset ? kNone : index.firstIrregular);
    PutIndexU64(out, index.sections.size());
    for (const ProfileDocument::SavedSection& section : index.sections) {
        PutIndexU64(out, section.begin);
        PutIndexU64(out, section.length);
        PutIndexU64(out, section.bodyBegin);
        PutIndexText(out, section.name);
    }
    // Sealing comes last because the closing hash covers all the bytes before it.
    SealIndex(out);
    return out;
}

bool SavedIndexFits(const ProfileDocument::SectionIndex& index, size_t size) {
    if (index.textEnd > size || (index.firstIrregular != kNoOffset && index.firstIrregular > index.textEnd)) return false;
    // Each header must start at or after the previous section's body start, which keeps the
    // sections in file order. For example, "[abc]" at 0 has length 5, and with a two-byte line end
    // its body starts at 7, so the next header may start at 7 but not at 6.
    size_t previousBody = 0;
    for (const ProfileDocument::SavedSection& section : index.sections) {
        // An ANSI header decodes to at most one unit per byte.
        if (section.begin < previousBody || section.length == 0 || section.length > index.textEnd - section.begin ||
            section.bodyBegin < section.begin + section.length || section.bodyBegin > index.textEnd ||
            section.bodyBegin - section.begin - section.length > 2 ||
            section.name.size() > section.length) {
            return false;
        }
        previousBody = section.bodyBegin;
    }
    return true;
}

bool DecodeSavedIndex(std::string_view bytes, const FileIdentity& identity, UINT codePage,
                      ProfileDocument::SectionIndex& index) {
    std::string_view fields;
    // The shortest index has no sections: 8 magic bytes, 11 fields and the hash, so 8 + 8 * 12 =
    // 104 bytes.
    if (bytes.size() < sizeof kMagic + 8 * (kFixedFields + 1) ||
        !UnsealIndex(bytes, std::string_view(kMagic, sizeof kMagic), fields)) {
        return false;
    }
    IndexReader reader(fields);
    for (uint64_t field : IdentityFields(identity, codePage)) {
        uint64_t saved = 0;
        // A different file version or code page ends here, before anything in index has been
        // changed.
        if (!reader.U64(saved) || saved != field) return false;
    }
    uint64_t textEnd = 0, irregular = 0, count = 0;
    // A section takes at least 32 bytes, three offsets and a name length, so 320 remaining bytes
    // allow a count of at most 10. This bounds the allocation below by the bytes really present.
    if (!reader.U64(textEnd) || !reader.U64(irregular) || !reader.U64(count) ||
        count > reader.Left() / (8 * kSectionFields)) {
        return false;
    }
    // From here on index is overwritten, so a later false can leave it partly filled; callers may
    // use it only after true.
    index.textEnd = static_cast<size_t>(textEnd);
    index.firstIrregular = irregular == kNone ? kNoOffset : static_cast<size_t>(irregular);
    index.sections.assign(static_cast<size_t>(count), {});
    for (ProfileDocument::SavedSection& section : index.sections) {
        uint64_t begin = 0, length = 0, body = 0;
        if (!reader.U64(begin) || !reader.U64(length) || !reader.U64(body) || !reader.Text(section.name)) {
            return false;
        }
        section.begin = static_cast<size_t>(begin);
        section.length = static_cast<size_t>(length);
        section.bodyBegin = static_cast<size_t>(body);
    }
    // Bytes left over after the last section mean the count and the contents disagree. The sign of
    // the size is tested first because a negative one would turn into a huge size_t.
    return reader.Left() == 0 && identity.size >= 0 && SavedIndexFits(index, static_cast<size_t>(identity.size));
}

bool LoadSavedIndex(const std::string& path, const FileIdentity& identity, UINT codePage,
                    ProfileDocument::SectionIndex& index) {
    const std::string bytes = LoadIndexFile(path);
    return !bytes.empty() && DecodeSavedIndex(bytes, identity, codePage, index);
}

void StoreSavedIndex(const std::string& path, const FileIdentity& identity, UINT codePage,
                     const ProfileDocument::SectionIndex& index) {
    StoreIndexFile(path, EncodeSavedIndex(identity, codePage, index));
}

}  // namespace tavl::platform::profile
