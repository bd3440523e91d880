// Process attach and detach of tavlui: what the library does when it is loaded and unloaded.
namespace {

__attribute__((constructor)) void OnProcessAttach() {}

__attribute__((destructor)) void OnProcessDetach() {}

}  // namespace
