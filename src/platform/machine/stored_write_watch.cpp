// The test watch over the writes the machine stores.
#include "machine/stored_write_watch.h"

#include <functional>
#include <utility>

#include "platform/machine/machine_control.h"

namespace {

std::function<void(const std::u16string&)>& Watch() {
    static auto* watch = new std::function<void(const std::u16string&)>;
    return *watch;
}

}  // namespace

namespace tavl::machine {

void WatchStoredWrites(std::function<void(const std::u16string& what)> watch) { Watch() = std::move(watch); }

}  // namespace tavl::machine

namespace tavl::platform {

void ReportStoredWrite(const std::u16string& what) {
    if (Watch()) Watch()(what);
}

}  // namespace tavl::platform
