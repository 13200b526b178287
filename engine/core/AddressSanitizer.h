#pragma once
// Whether this build runs under the address sanitizer (GCC says so with a macro, Clang with
// a feature): such a build keeps to the plain heap and frees everything, so the sanitizer
// sees every use after free and every leak.

namespace slant {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace slant
