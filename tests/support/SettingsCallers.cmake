# Fails when a library below source/ reaches the program-wide settings object: engines, the
# drawing kit, the linkage drawings and the shared widgets get the settings store as a parameter;
# only the programs hold it, and in the workbench and the viewer only their start-up code.
# Run as: cmake -DROOT=<source folder> -P SettingsCallers.cmake
file(GLOB_RECURSE units RELATIVE "${ROOT}"
  "${ROOT}/shared/*.cpp" "${ROOT}/shared/*.h"
  "${ROOT}/selkan/engine/*.cpp" "${ROOT}/selkan/engine/*.h"
  "${ROOT}/selkan/schema/*.cpp" "${ROOT}/selkan/schema/*.h"
  "${ROOT}/vortan/*.cpp" "${ROOT}/vortan/*.h"
  "${ROOT}/tsuview/*.cpp" "${ROOT}/tsuview/*.h")
set(startup "shared/SknPreferences.cpp" "shared/SknPreferences.h" "vortan/VortanMain.cpp" "tsuview/main.cpp")
set(callers "")
foreach(unit IN LISTS units)
  list(FIND startup "${unit}" allowed)
  if(allowed GREATER -1)
    continue()
  endif()
  file(STRINGS "${ROOT}/${unit}" hits REGEX "SknPrefs\\(\\)")
  if(hits)
    list(APPEND callers "${unit}")
  endif()
endforeach()
if(callers)
  list(JOIN callers "\n  " text)
  message(FATAL_ERROR "SknPrefs() outside the programs or their start-up code:\n  ${text}")
endif()
