// Holds the settings mutex "TavlMutexTse" for a scope.
#pragma once

#include "common/system/settings_mutex.h"

namespace tavl {

class SettingsLock {
public:
    SettingsLock() { LockSettings(nullptr); }
    ~SettingsLock() { UnlockSettings(nullptr); }
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;
};

}  // namespace tavl
