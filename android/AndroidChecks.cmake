# Checks of the phone build that stop its configure step with a clear message, and the
# whole-archive link of SDL. Dependencies.cmake and the game's CMakeLists.txt use them on a
# phone build; the desktop tests run them with `cmake -P` (tests/engine/android/cmake/).

# The API level a vcpkg triplet file builds for (its VCPKG_CMAKE_SYSTEM_VERSION), or "" when
# it names none.
function(slant_triplet_api_level triplet_file out)
  set(level "")
  if(EXISTS "${triplet_file}")
    file(STRINGS "${triplet_file}" lines REGEX "^[ \t]*set[ \t]*\\([ \t]*VCPKG_CMAKE_SYSTEM_VERSION[ \t]")
    foreach(line ${lines})
      if(line MATCHES "VCPKG_CMAKE_SYSTEM_VERSION[ \t\"]+([0-9]+)")
        set(level ${CMAKE_MATCH_1})
      endif()
    endforeach()
  endif()
  set(${out} "${level}" PARENT_SCOPE)
endfunction()

# Stops unless the libraries of `triplet_file` are built for `min_sdk`, the app's minSdk.
# Libraries built for a higher level use functions that older phones lack (fontconfig takes
# the C library's iconv from API 28 on), and the NDK links with --no-undefined, so the link
# would fail; built for a lower level they would miss what the app may use.
function(slant_check_api_levels triplet_file min_sdk)
  if(NOT EXISTS "${triplet_file}")
    message(FATAL_ERROR "the vcpkg triplet ${triplet_file} does not exist")
  endif()
  slant_triplet_api_level("${triplet_file}" level)
  if(level STREQUAL "")
    message(FATAL_ERROR "the vcpkg triplet ${triplet_file} names no API level (VCPKG_CMAKE_SYSTEM_VERSION); "
                        "the app's minSdk is ${min_sdk}")
  endif()
  if(NOT level EQUAL min_sdk)
    message(FATAL_ERROR "the vcpkg triplet ${triplet_file} builds the libraries for API level ${level}, but the "
                        "app's minSdk is ${min_sdk}: make them the same (android/app/build.gradle and the "
                        "triplet; docs/android.md says why)")
  endif()
endfunction()

# The SDL release that SDL's Java sources in `java_dir` (the folder holding
# org/libsdl/app/SDLActivity.java) belong to, as "2.32.10", or "" when they name none.
function(slant_sdl_java_version java_dir out)
  set(version "")
  set(activity "${java_dir}/org/libsdl/app/SDLActivity.java")
  if(EXISTS "${activity}")
    file(STRINGS "${activity}" lines REGEX "static final int SDL_(MAJOR|MINOR|MICRO)_VERSION")
    foreach(part MAJOR MINOR MICRO)
      set(${part} "")
      foreach(line ${lines})
        if(line MATCHES "SDL_${part}_VERSION[ \t]*=[ \t]*([0-9]+)")
          set(${part} ${CMAKE_MATCH_1})
        endif()
      endforeach()
    endforeach()
    if(NOT MAJOR STREQUAL "" AND NOT MINOR STREQUAL "" AND NOT MICRO STREQUAL "")
      set(version "${MAJOR}.${MINOR}.${MICRO}")
    endif()
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Stops unless SDL's Java sources in `java_dir`, the SDL library the build links
# (`native_version`) and the release android/vcpkg.json pins (`pinned_version`) are one
# release: SDL's activity refuses to start the game when its Java and C differ.
function(slant_check_sdl_versions java_dir native_version pinned_version)
  slant_sdl_java_version("${java_dir}" java_version)
  if(java_version STREQUAL "")
    message(FATAL_ERROR "SDL's Java sources are not in ${java_dir} (org/libsdl/app/SDLActivity.java with its "
                        "SDL_*_VERSION): set sdl2.dir in android/local.properties to the SDL2 source tree")
  endif()
  if(NOT java_version STREQUAL pinned_version OR NOT native_version STREQUAL pinned_version)
    message(FATAL_ERROR "SDL releases differ: Java sources ${java_version} (${java_dir}), library ${native_version}, "
                        "android/vcpkg.json pins ${pinned_version}; SDL's activity would refuse to start")
  endif()
endfunction()

# The version android/vcpkg.json pins for `port` (its "overrides" entry).
function(slant_vcpkg_pinned_version manifest port out)
  file(READ "${manifest}" json)
  string(JSON count LENGTH "${json}" overrides)
  set(version "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" overrides ${i} name)
    if(name STREQUAL port)
      string(JSON version GET "${json}" overrides ${i} version)
    endif()
  endforeach()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Links the static `library` into `target` whole, in CMake's own form, wherever else it is
# linked from (the engine's modules link SDL plainly too): SDL's Java side calls native functions (its
# activity's, its HID device manager's) that nothing in the game refers to, and a linker that
# dropped them would end the app as it starts.
function(slant_link_whole_archive target library)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${library} WHOLE_ARCHIVE)
endfunction()
