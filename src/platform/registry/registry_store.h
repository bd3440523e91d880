// The registry hives of the machine root, shared by every process of the machine. A hive is kept as
// REGEDIT4 text plus an append-only change log beside it: a write appends one record to the log
// under the hive's lock, every process keeps a parsed copy that it brings up to date from the files
// when they changed, and now and then a writer folds the log into a new text.
#pragma once

#include <functional>
#include <string>

#include "registry/registry_hive.h"

namespace tavl::platform::registry {

class HiveEditor;

enum class Hive { LocalMachine, CurrentUser };

// "HKEY_LOCAL_MACHINE" or "HKEY_CURRENT_USER".
std::u16string HiveName(Hive hive);

// Runs reader over the hive as it is now on disk. A missing file is an empty hive. The result is
// the reader's.
LONG ReadHive(Hive hive, const std::function<LONG(const Key& root)>& reader);

// Runs change over the latest hive under the hive's lock of the machine. When it returns
// ERROR_SUCCESS, the writes it made through the editor are appended to the change log as one
// record (all or nothing for readers); a change that fails after writing is dropped. ERROR_CANTWRITE
// when there is no machine root or the files cannot be written.
LONG ChangeHive(Hive hive, const std::function<LONG(HiveEditor& editor)>& change);

// Folds the change log into the REGEDIT4 text, so that the text alone holds the whole hive.
LONG FlushHive(Hive hive);

// One call made of several registry reads (a spooler call reading a printer's key, its subkey and
// a value) looks at the hives' freshness once: while a scope lives on a thread, the first read of
// each hive there checks the files as ReadHive always does, and the later reads of that hive on the
// thread take the copy as it then is (this process's own writes included). A change another process
// completed before the call began is seen; one made while the call runs is seen by the next call,
// as with any two calls that overlap. Scopes nest; the outermost decides.
class HiveReadScope {
public:
    HiveReadScope();
    ~HiveReadScope();
    HiveReadScope(const HiveReadScope&) = delete;
    HiveReadScope& operator=(const HiveReadScope&) = delete;
};

}  // namespace tavl::platform::registry
