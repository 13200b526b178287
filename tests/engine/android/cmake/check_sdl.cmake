# cmake -DSOURCE=<repository> -DJAVA_DIR=<folder> -DNATIVE=<version> -P check_sdl.cmake
# The phone build's SDL release check against the release android/vcpkg.json pins.
include(${SOURCE}/android/AndroidChecks.cmake)
slant_vcpkg_pinned_version(${SOURCE}/android/vcpkg.json sdl2 pinned)
slant_check_sdl_versions("${JAVA_DIR}" "${NATIVE}" "${pinned}")
message(STATUS "SDL releases agree: ${pinned}")
