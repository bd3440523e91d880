// Entry names of an open host folder, filtered to the names Windows could mean.
#include "machine/host_folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "machine/windows_names.h"

namespace tavl::platform {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

bool ForEachListableName(int folder, const std::function<bool(const std::string& hostName)>& visit) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (IsListableHostName(name) && !visit(name)) break;
    }
    return true;
}

}  // namespace tavl::platform
