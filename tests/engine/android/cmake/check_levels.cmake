# cmake -DSOURCE=<repository> [-DTRIPLET=<file>] [-DMIN_SDK=<level>] -P check_levels.cmake
# The phone build's API level check, on the files given or on the app's own: its triplet
# (android/triplets/arm64-android.cmake) and the minSdk of android/app/build.gradle.
include(${SOURCE}/android/AndroidChecks.cmake)
if(NOT DEFINED TRIPLET)
  set(TRIPLET ${SOURCE}/android/triplets/arm64-android.cmake)
endif()
if(NOT DEFINED MIN_SDK)
  file(STRINGS ${SOURCE}/android/app/build.gradle lines REGEX "slantMinSdk = [0-9]+")
  string(REGEX MATCH "[0-9]+" MIN_SDK "${lines}")
endif()
slant_check_api_levels("${TRIPLET}" "${MIN_SDK}")
message(STATUS "API levels agree: ${MIN_SDK}")
