// The identity colour-management stand-in: handles without colour work, and a record of the calls.
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/base/kernel32.h"
#include "platform/engine/icm.h"

namespace tavl::platform {
namespace {

// Hands out plain numbers as profile and transform handles, does no colour conversion and notes
// each API call as text. Opening or creating puts a handle into one of two sets and closing or
// deleting takes it out, so what remains there is what callers still hold. Everything sits in one
// process-wide state, whose lock the API and the query functions hold until they return.
struct ColourManagement {
    std::mutex lock;
    std::vector<std::string> calls;
    std::set<uintptr_t> profiles;
    std::set<uintptr_t> transforms;
    uintptr_t nextHandle = 0x7000;
};

ColourManagement& State() {
    static ColourManagement state;
    return state;
}

// The largest profile the stand-in accepts.
constexpr DWORD kMaxProfileBytes = 1u << 24;

}  // namespace
}  // namespace tavl::platform

using namespace tavl::platform;

HPROFILE OpenColorProfileW(PROFILE* pProfile, DWORD dwDesiredAccess, DWORD, DWORD) {
    ColourManagement& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    const DWORD type = pProfile ? pProfile->dwType : 0;
    const DWORD size = pProfile ? pProfile->cbDataSize : 0;
    // Recorded before the checks, so a refused call appears too; a null profile is written with
    // type and size 0.
    state.calls.push_back("OpenColorProfileW " + std::to_string(type) + " " + std::to_string(size) + " " +
                          std::to_string(dwDesiredAccess));
    if (!pProfile || !pProfile->pProfileData || size == 0 || size > kMaxProfileBytes ||
        (type != PROFILE_MEMBUFFER && type != PROFILE_FILENAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Profiles and transforms draw on one counter, so their values differ: a first profile gets
    // 0x7000, a transform made next 0x7001.
    const uintptr_t handle = state.nextHandle++;
    state.profiles.insert(handle);
    return reinterpret_cast<HPROFILE>(handle);
}

BOOL CloseColorProfile(HPROFILE hProfile) {
    ColourManagement& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.calls.push_back("CloseColorProfile");
    // Erasing a null, unknown or already closed handle removes nothing, which gives FALSE and
    // leaves the last error alone.
    return state.profiles.erase(reinterpret_cast<uintptr_t>(hProfile)) ? TRUE : FALSE;
}

HTRANSFORM CreateColorTransformW(LOGCOLORSPACEW*, HPROFILE hDestProfile, HPROFILE hTargetProfile, DWORD dwFlags) {
    ColourManagement& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.calls.push_back("CreateColorTransformW " + std::to_string(hTargetProfile ? 1 : 0) + " " +
                          std::to_string(dwFlags));
    // The destination must be an open profile; the target profile is merely recorded as given or
    // not.
    if (!state.profiles.count(reinterpret_cast<uintptr_t>(hDestProfile))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const uintptr_t handle = state.nextHandle++;
    state.transforms.insert(handle);
    return reinterpret_cast<HTRANSFORM>(handle);
}

BOOL DeleteColorTransform(HTRANSFORM hColorTransform) {
    ColourManagement& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.calls.push_back("DeleteColorTransform");
    return state.transforms.erase(reinterpret_cast<uintptr_t>(hColorTransform)) ? TRUE : FALSE;
}

namespace tavl::engine {

std::vector<std::string> ColourManagementCalls() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().calls;
}

void ClearColourManagementCalls() {
    std::lock_guard<std::mutex> guard(State().lock);
    // Open handles stay counted; just the record is emptied.
    State().calls.clear();
}

size_t OpenColourHandles() {
    std::lock_guard<std::mutex> guard(State().lock);
    return State().profiles.size() + State().transforms.size();
}

}  // namespace tavl::engine
