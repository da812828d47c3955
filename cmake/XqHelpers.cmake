# xq_core_library(NAME [DEPS ...]): a static library from every .cpp in the calling
# folder (globbed, so adding a file needs no CMake edit), with the project root on the
# include path. Core libraries must not link Qt.
function(xq_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    add_library(${name} STATIC ${_srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# A GoogleTest binary of several files compiles them together, up to 12 at a time
# (cmake/XqUnity.cmake): the project headers and the GoogleTest, JSON and standard
# templates they share are then parsed and instantiated once.
#
# xq_gtest(NAME SOURCES... DEPS ... [LABELS ...]): one GoogleTest binary registered with ctest.
function(xq_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  set(_cpp ${ARG_SOURCES})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  list(LENGTH _cpp _n_cpp)
  if(XQ_UNITY_BUILD AND _n_cpp GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE XQ_SOURCE_DIR="${PROJECT_SOURCE_DIR}" XQ_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
