# Fails when the target "programs", which the run command builds, misses a program or a helper
# program the programs start, or would build anything of the tests, benchmarks or fuzz targets.
# Run as: cmake -DBUILD=<build folder> -DNINJA=<ninja> -P ProgramsTarget.cmake
execute_process(COMMAND "${NINJA}" -C "${BUILD}" -t commands programs
  OUTPUT_VARIABLE commands ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "No target \"programs\" in ${BUILD}: ${errors}")
endif()
set(faults "")
foreach(program selkanw vortanw tsuview bvkstart img2avi)
  if(NOT commands MATCHES "-o bin/${program}( |\n)")
    list(APPEND faults "does not build ${program}")
  endif()
endforeach()
string(REGEX MATCHALL "-o (tests|bench|fuzz)/[^ \n]*" extra "${commands}")
if(extra)
  list(SUBLIST extra 0 5 extra)
  list(JOIN extra ", " text)
  list(APPEND faults "builds tests, benchmarks or fuzz targets: ${text} …")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "The target \"programs\":\n  ${text}")
endif()
