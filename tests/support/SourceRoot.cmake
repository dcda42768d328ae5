# Refuses a ROOT under which the source checks would find nothing to read and so pass unchecked:
# empty, relative (a script run by CTest resolves it against the build folder) or not the source
# folder.
if(NOT IS_ABSOLUTE "${ROOT}")
  message(FATAL_ERROR "ROOT must be the absolute path of the source folder, not '${ROOT}'.")
endif()
foreach(folder shared selkan vortan tsuview bvkstart)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    message(FATAL_ERROR "ROOT '${ROOT}' is not the source folder: it has no ${folder}/.")
  endif()
endforeach()
