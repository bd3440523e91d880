// How much of a kill or life test a run takes: every kill point and round in a build at speed, a
// fixed sample of them under the sanitizers, whose processes start and run several times slower,
// so that CI's sanitizer run keeps within its time while the Release run still takes them all
// (docs/build.md).
#pragma once

namespace tavl::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// all in a build at speed, sample under the sanitizers.
constexpr int AllOrSanitizerSample(int all, int sample) { return kSanitizedBuild ? sample : all; }

// Whether a run makes the index-th check of a round: every check at speed; under the sanitizers
// every other one, alternating from round to round, so that each check is still made at every
// second round.
constexpr bool MakesCheckOfRound(int round, int index) { return !kSanitizedBuild || (round + index) % 2 == 0; }

}  // namespace tavl::test
