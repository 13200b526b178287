# vcpkg's arm64-android triplet with the API level written down here, so the libraries are
# built for the level the app runs on (minSdk in app/build.gradle) whatever vcpkg checkout
# builds them; the configure step refuses a build where the two differ (AndroidChecks.cmake).
set(VCPKG_TARGET_ARCHITECTURE arm64)
set(VCPKG_CRT_LINKAGE dynamic)
set(VCPKG_LIBRARY_LINKAGE static)
set(VCPKG_CMAKE_SYSTEM_NAME Android)
set(VCPKG_CMAKE_SYSTEM_VERSION 28)
set(VCPKG_MAKE_BUILD_TRIPLET "--host=aarch64-linux-android")
set(VCPKG_CMAKE_CONFIGURE_OPTIONS -DANDROID_ABI=arm64-v8a)
