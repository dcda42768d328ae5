# Fails when a library below source/ reaches the program-wide settings object: engines, the
# drawing kit, the linkage drawings and the shared widgets get the settings store as a parameter;
# only the programs hold it. Run as: cmake -DROOT=<source folder> -P SettingsCallers.cmake
file(GLOB_RECURSE units RELATIVE "${ROOT}"
  "${ROOT}/shared/*.cpp" "${ROOT}/shared/*.h"
  "${ROOT}/selkan/engine/*.cpp" "${ROOT}/selkan/engine/*.h"
  "${ROOT}/selkan/schema/*.cpp" "${ROOT}/selkan/schema/*.h"
  "${ROOT}/vortan/engine/*.cpp" "${ROOT}/vortan/engine/*.h"
  "${ROOT}/vortan/modules/*.cpp" "${ROOT}/vortan/modules/*.h")
set(callers "")
foreach(unit IN LISTS units)
  if(unit STREQUAL "shared/SknPreferences.cpp" OR unit STREQUAL "shared/SknPreferences.h")
    continue()
  endif()
  file(STRINGS "${ROOT}/${unit}" hits REGEX "SknPrefs\\(\\)")
  if(hits)
    list(APPEND callers "${unit}")
  endif()
endforeach()
if(callers)
  list(JOIN callers "\n  " text)
  message(FATAL_ERROR "SknPrefs() outside the programs:\n  ${text}")
endif()
