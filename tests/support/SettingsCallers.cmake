# Fails when code below source/ reaches a program-wide settings object (SknPrefs(), and the main
# program's SelkanGlobals()) outside a program's start-up: engines, the drawing kit, the shared
# widgets and every window get the settings as a parameter from the start.
# Run as: cmake -DROOT=<source folder> -P SettingsCallers.cmake
include("${CMAKE_CURRENT_LIST_DIR}/SourceRoot.cmake")
file(GLOB_RECURSE units RELATIVE "${ROOT}"
  "${ROOT}/shared/*.cpp" "${ROOT}/shared/*.h"
  "${ROOT}/selkan/*.cpp" "${ROOT}/selkan/*.h"
  "${ROOT}/vortan/*.cpp" "${ROOT}/vortan/*.h"
  "${ROOT}/tsuview/*.cpp" "${ROOT}/tsuview/*.h"
  "${ROOT}/bvkstart/*.cpp" "${ROOT}/bvkstart/*.h")
# Where the objects are defined, and the start-up code that hands them on.
set(startup "shared/SknPreferences.cpp" "shared/SknPreferences.h"
  "selkan/SelkanGlobals.cpp" "selkan/SelkanGlobals.h" "selkan/SelkanStart.cpp" "selkan/main.cpp"
  "vortan/VortanMain.cpp" "tsuview/main.cpp" "bvkstart/main.cpp")
set(callers "")
foreach(unit IN LISTS units)
  list(FIND startup "${unit}" allowed)
  if(allowed GREATER -1)
    continue()
  endif()
  file(STRINGS "${ROOT}/${unit}" hits REGEX "(SknPrefs|SelkanGlobals)\\(\\)")
  if(hits)
    list(APPEND callers "${unit}")
  endif()
endforeach()
if(callers)
  list(JOIN callers "\n  " text)
  message(FATAL_ERROR "Settings objects reached outside the programs' start-up code:\n  ${text}")
endif()
