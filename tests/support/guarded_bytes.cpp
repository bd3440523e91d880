// A caller's buffer whose end touches an inaccessible page.
#include "support/guarded_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace tavl::test {

GuardedBytes::GuardedBytes(size_t size, uint8_t fill) : size_(size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t dataPages = (size + page - 1) / page;
    mappingSize_ = (dataPages + 1) * page;
    void* mapping = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) std::abort();
    mapping_ = static_cast<uint8_t*>(mapping);
    if (mprotect(mapping_ + dataPages * page, page, PROT_NONE) != 0) std::abort();
    data_ = mapping_ + dataPages * page - size;
    std::memset(data_, fill, size);
}

GuardedBytes::GuardedBytes(const void* bytes, size_t size) : GuardedBytes(size) {
    if (size) std::memcpy(data_, bytes, size);
}

GuardedBytes::~GuardedBytes() { munmap(mapping_, mappingSize_); }

}  // namespace tavl::test
