# One library per folder: every .cpp of the folder (not its subfolders
# unless listed) goes into it, so adding a file needs no edit here.
function(cc_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;DIRS" ${ARGN})
  set(globs "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(d ${ARG_DIRS})
    list(APPEND globs "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h")
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  cc_warnings(${name})
  target_precompile_headers(${name} REUSE_FROM cc_pch)
endfunction()

function(cc_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# One precompiled header shared by every library and test: it weighs about
# 235 MB, and a copy per target filled the disk.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/cc_pch.cpp CONTENT "")
add_library(cc_pch STATIC ${CMAKE_BINARY_DIR}/cc_pch.cpp)
target_link_libraries(cc_pch PUBLIC Qt6::Widgets Qt6::Sql)
cc_warnings(cc_pch)
target_precompile_headers(cc_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)

# One test executable per library; every test_*.cpp of the folder.
function(cc_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} testsupport GTest::gtest GTest::gmock)
  cc_warnings(${name})
  target_precompile_headers(${name} REUSE_FROM cc_pch)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1")
endfunction()
