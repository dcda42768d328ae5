# Warnings and sanitizers for our own targets only.
add_library(bvk_options INTERFACE)
target_compile_options(bvk_options INTERFACE -Wall -Wextra)
if(BVK_WERROR)
  target_compile_options(bvk_options INTERFACE -Werror)
  # GCC's flow analysis under the sanitizers reports uninitialised members inside libstdc++
  # (std::regex, std::function) that are not; the warning stays visible there.
  if(BVK_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(bvk_options INTERFACE -Wno-error=maybe-uninitialized)
  endif()
endif()
# lld links the many test programs several times faster than ld.bfd (setup-deps.sh installs it).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld BVK_HAVE_LLD)
if(BVK_HAVE_LLD)
  target_link_options(bvk_options INTERFACE -fuse-ld=lld)
endif()
if(BVK_SANITIZE)
  target_compile_options(bvk_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(bvk_options INTERFACE -fsanitize=address,undefined)
endif()

# A precompiled header shared by the Qt Tests with widgets: each is one file that includes all of
# QtCore through QtTest. GCC loads a precompiled header about as slowly as it parses the standard,
# GoogleTest or widget headers of a library file, so the libraries and GoogleTest programs have none.
set(BVK_PCH_QT <QtCore> <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFileDialog>
    <QGridLayout> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QListWidget> <QMdiArea>
    <QMdiSubWindow> <QMenu> <QMessageBox> <QPainter> <QPushButton> <QRadioButton>
    <QScrollBar> <QSpinBox> <QStyle> <QTabWidget> <QTableWidget> <QToolBar> <QVBoxLayout> <QWidget>)
if(BVK_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # A header that cannot be used (other flags or macros) is parsed as usual; say so, don't fail.
  target_compile_options(bvk_options INTERFACE -Wno-error=invalid-pch)
endif()

# Test and benchmark programs carry line tables only (-g1): a backtrace still names file and line,
# and they compile a third faster. Libraries and programs keep their full debug information.
set(BVK_BENCH_DEBUG_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g1>)
# The tests' own code is optimised lightly (-Og): it compiles a third faster than -O2 or -O1 and
# keeps the flow warnings; the code under test is built as the programs are.
set(BVK_TEST_DEBUG_OPTIONS $<$<CONFIG:RelWithDebInfo>:-g1> $<$<CONFIG:RelWithDebInfo,Sanitize>:-Og>)

# bvk_unity(target): with BVK_UNITY, the target's files compile in batches. Only the Qt libraries
# use it, where every file parses the widget headers again (shared_ui and graphics then compile in
# a third of the time); the engines parse little, and a GoogleTest program compiled no quicker.
function(bvk_unity target)
  if(BVK_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BVK_UNITY_BATCH})
  endif()
endfunction()

# bvk_unity_alone(files...): files (relative to the current folder) whose file-local helpers share
# a name with another file of their target; they compile alone. The list holds for every batch
# size: it was found with all files of a target in one batch (-DBVK_UNITY_BATCH=0).
function(bvk_unity_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# bvk_uses_widgets(out deps...): whether the dependencies bring Qt Widgets (bvk_library records it).
function(bvk_uses_widgets out)
  set(w OFF)
  foreach(d IN LISTS ARGN)
    if(d STREQUAL "Qt6::Widgets")
      set(w ON)
    elseif(TARGET ${d} AND NOT d MATCHES "::")
      get_target_property(dw ${d} BVK_WIDGETS)
      if(dw)
        set(w ON)
      endif()
    endif()
  endforeach()
  set(${out} ${w} PARENT_SCOPE)
endfunction()

# bvk_pch_host(name LIBS ... DEFS ... HEADERS ...): an object library that only carries a
# precompiled header, compiled with the flags and Qt macros of the targets that reuse it.
function(bvk_pch_host name)
  cmake_parse_arguments(A "" "" "LIBS;DEFS;OPTIONS;HEADERS" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "")
  endif()
  add_library(${name} OBJECT ${src})
  target_link_libraries(${name} PRIVATE ${A_LIBS} bvk_options)
  target_compile_definitions(${name} PRIVATE ${A_DEFS})
  target_compile_options(${name} PRIVATE ${A_OPTIONS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
endfunction()

# moc's dependency file knows only the files it has seen: when the globbed file list changes, the
# next build must run moc again, or a new Q_OBJECT class links without its meta-object.
function(bvk_rerun_moc_on_new_files name srcs)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  string(JOIN "\n" content ${srcs})
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# bvk_library(name DIR dir [QT] [DEPS ...]): every .cpp/.h in dir forms one library.
function(bvk_library name)
  cmake_parse_arguments(A "QT" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h ${d}/*.ui ${d}/*.qrc)
    list(APPEND srcs ${s})
  endforeach()
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${BVK_INCLUDE_ROOT})
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  # One include root: every include names its path from source/.
  target_include_directories(${name} PUBLIC ${BVK_INCLUDE_ROOT})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE bvk_options)
  bvk_uses_widgets(widgets ${A_DEPS})
  set_target_properties(${name} PROPERTIES BVK_WIDGETS ${widgets})
  if(NOT A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  else()
    bvk_unity(${name})
    bvk_rerun_moc_on_new_files(${name} "${srcs}")
  endif()
endfunction()

# bvk_program(name LIB lib DIR dir DEPS ...): everything in dir but main.cpp forms the library
# lib, which the tests link; main.cpp alone becomes the executable in the program folder.
function(bvk_program name)
  cmake_parse_arguments(A "" "LIB" "DIRS;DEPS" ${ARGN})
  bvk_library(${A_LIB} QT DIRS ${A_DIRS} DEPS ${A_DEPS})
  list(GET A_DIRS 0 dir)
  add_executable(${name} ${dir}/main.cpp)
  target_link_libraries(${name} PRIVATE ${A_LIB} bvk_options)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BVK_PROGRAM_DIR})
endfunction()

# bvk_gtest(name DIR dir DEPS ...): all .cpp in dir form one GoogleTest executable.
function(bvk_gtest name)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  set(srcs)
  foreach(d IN LISTS A_DIRS)
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  # A folder may hold Qt Tests beside the GoogleTest files; those are executables of their own.
  list(FILTER srcs EXCLUDE REGEX "/tst_[^/]*\\.cpp$")
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main bvk_options)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE BVK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  target_compile_options(${name} PRIVATE ${BVK_TEST_DEBUG_OPTIONS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# bvk_qtest(DIRS dir DEPS ...): every tst_*.cpp in dir is its own Qt Test executable.
function(bvk_qtest)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  bvk_uses_widgets(widgets ${A_DEPS})
  if(BVK_PCH AND widgets)
    bvk_pch_host(bvk_qtest_pch LIBS Qt6::Widgets Qt6::Test
      DEFS BVK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data" OPTIONS ${BVK_TEST_DEBUG_OPTIONS}
      HEADERS <QtTest> ${BVK_PCH_QT})
  endif()
  foreach(d IN LISTS A_DIRS)
    file(GLOB tests CONFIGURE_DEPENDS ${d}/tst_*.cpp)
    foreach(t IN LISTS tests)
      get_filename_component(n ${t} NAME_WE)
      add_executable(${n} ${t})
      target_link_libraries(${n} PRIVATE ${A_DEPS} Qt6::Test bvk_options)
      target_include_directories(${n} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_compile_definitions(${n} PRIVATE BVK_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
      target_compile_options(${n} PRIVATE ${BVK_TEST_DEBUG_OPTIONS})
      if(BVK_PCH AND widgets)
        target_precompile_headers(${n} REUSE_FROM bvk_qtest_pch)
        # The test includes its own moc output; the all-but-empty moc file would only load the header.
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${n}_autogen/mocs_compilation.cpp
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
      # Tests named *DBus* get a private session bus of their own.
      if(n MATCHES "DBus")
        add_test(NAME ${n} COMMAND dbus-run-session -- $<TARGET_FILE:${n}>)
      else()
        add_test(NAME ${n} COMMAND ${n})
      endif()
      set_tests_properties(${n} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
      # A test with an X server of its own waits for real windows: not beside twenty others.
      if(n MATCHES "Xvfb")
        set_tests_properties(${n} PROPERTIES RUN_SERIAL TRUE)
        # Under a sanitizer such a test loads libxkbcommon-x11, whose keymap reading (strndup over
        # a longer buffer) trips the strict string checks, and the GL driver, which leaves its
        # blocks behind after it is unloaded: neither is our code. The same windows run with
        # every check in the offscreen tests.
        set_tests_properties(${n} PROPERTIES ENVIRONMENT_MODIFICATION
          "ASAN_OPTIONS=string_append::strict_string_checks=0:detect_leaks=0")
      endif()
    endforeach()
  endforeach()
endfunction()
