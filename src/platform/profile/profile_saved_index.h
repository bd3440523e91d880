// The section index of a large INI file, kept beside it for the next process: a process that
// indexed a file of a megabyte or more (by scanning all of it) saves what it found under the
// machine's locks folder, named for the file like its lock, with the identity of the file version
// it describes (device, inode, size, modification and change times) and the code page its names
// were read in. A process that later reads the same version takes the index up instead of scanning
// the file; any change of the file changes its identity, and the index is then ignored (and saved
// anew by the next process that scans the file). The index is written beside its place and renamed
// into it, so it is whole or absent; its bytes end in a hash of the rest, and every offset is
// checked against the file's size before it is used.
#pragma once

#include <string>
#include <string_view>

#include "machine/saved_index_file.h"
#include "platform/base/win_types.h"
#include "profile/profile_cache.h"
#include "profile/profile_document.h"

namespace tavl::platform::profile {

// The byte form:
//   "TAVLPIDX" (8 bytes), then u64 little-endian fields: device, inode, size, modification time
//   (seconds, nanoseconds), change time (seconds, nanoseconds), code page, text end, first
//   irregular line (all ones: none), section count; per section: header offset, header length,
//   body offset, name length in UTF-16 units, then the name's units (u16 LE each); last the
//   FNV-1a hash (u64) of everything before it.
std::string EncodeSavedIndex(const FileIdentity& identity, UINT codePage, const ProfileDocument::SectionIndex& index);

// The index in bytes when they are a whole saved index of exactly this file version and code page
// whose offsets fit the file (SavedIndexFits); false otherwise. Work and memory are linear in the
// bytes.
bool DecodeSavedIndex(std::string_view bytes, const FileIdentity& identity, UINT codePage,
                      ProfileDocument::SectionIndex& index);

// Whether an index's offsets describe a file of size bytes: sections in order, each header line
// inside the text and followed by its body after at most a line end, the text's end within the file.
bool SavedIndexFits(const ProfileDocument::SectionIndex& index, size_t size);


// Reads the saved index at path for this file version; false when there is none that fits.
bool LoadSavedIndex(const std::string& path, const FileIdentity& identity, UINT codePage,
                    ProfileDocument::SectionIndex& index);

// Saves the index of this file version at path (written beside it, then renamed into place);
// failures are ignored (the next process scans the file again).
void StoreSavedIndex(const std::string& path, const FileIdentity& identity, UINT codePage,
                     const ProfileDocument::SectionIndex& index);

}  // namespace tavl::platform::profile
