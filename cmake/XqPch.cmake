# Shared precompiled headers. nlohmann/json is included by nearly every file, and the
# tests add GoogleTest and GoogleMock: parsing them once per build instead of once per
# file takes a third to a half off each compile. A small donor target makes each header
# and the targets reuse it:
#   xq_pch_plain  the plain static libraries and executables outside tests/ (JSON and the
#                 standard containers);
#   xq_pch_test   the GoogleTest binaries of tests/ (the same plus gtest and gmock).
# Call xq_share_precompiled_headers() once, after every target exists.
#
# A precompiled header only serves compiles with the flags it was made with. clang refuses
# it under any other -D definition, so there it serves only targets with none of their
# own (libraries) or exactly the donor's (tests). g++ checks only the macros the header
# uses, but the position-independent code of Qt targets, so there the Qt-linked targets
# keep their own parse. g++ 12 also loses the system-header mark of the header's lines, and
# at -O3 then reports its false out-of-bounds warnings inside std::string's own copies
# (char_traits.h) in the files that reuse it: those two stay warnings there, as -Wrestrict
# does everywhere (the top CMakeLists.txt).
function(_xq_collect_targets dir out)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    _xq_collect_targets(${_s} _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

# The Qt modules TARGET links, directly or through the project's libraries.
function(_xq_qt_modules target out)
  set(_todo ${target})
  set(_seen "")
  set(_qt "")
  while(_todo)
    list(POP_FRONT _todo _t)
    if(_t IN_LIST _seen OR NOT TARGET ${_t})
      continue()
    endif()
    list(APPEND _seen ${_t})
    if(_t MATCHES "^Qt6::")
      list(APPEND _qt ${_t})
      continue()
    endif()
    get_target_property(_type ${_t} TYPE)
    set(_deps "")
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_deps ${_t} LINK_LIBRARIES)
    endif()
    get_target_property(_ideps ${_t} INTERFACE_LINK_LIBRARIES)
    foreach(_d ${_deps} ${_ideps})
      if(_d)
        list(APPEND _todo ${_d})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_qt} PARENT_SCOPE)
endfunction()

# Whether every item of the list NEEDED is in the list HAVE.
function(_xq_has_all have needed out)
  set(_ok ON)
  foreach(_n ${needed})
    if(NOT _n IN_LIST have)
      set(_ok OFF)
    endif()
  endforeach()
  set(${out} ${_ok} PARENT_SCOPE)
endfunction()

set(_xq_pch_headers <nlohmann/json.hpp> <algorithm> <functional> <map> <memory> <optional>
                    <string> <string_view> <vector>)
# The Qt headers most of ui/, app/ and their tests include.
set(_xq_pch_qt_headers <QString> <QObject> <QWidget> <QLabel> <QPushButton> <QPainter>
                       <QPainterPath> <QImage> <QScrollArea> <QVBoxLayout> <QHBoxLayout>
                       <QLineEdit> <QTimer> <QApplication>)

function(xq_share_precompiled_headers)
  set(_clang OFF)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(_clang ON)
  endif()
  _xq_collect_targets(${PROJECT_SOURCE_DIR} _all)
  set(_quiet -Wno-error=array-bounds -Wno-error=stringop-overflow)

  add_library(xq_pch_plain STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(xq_pch_plain PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(xq_pch_plain PRIVATE ${_xq_pch_headers})
  set(_donors xq_pch_plain)
  if(TARGET xq_pch_test)
    target_precompile_headers(xq_pch_test PRIVATE ${_xq_pch_headers} <gtest/gtest.h>
                              <gmock/gmock.h>)
    get_target_property(_test_defs xq_pch_test COMPILE_DEFINITIONS)
  endif()
  # Qt under g++ (a clang build has no GUI): one donor for the libraries (-fPIC) and one
  # for the executables (-fPIE). Not QtTest: it reads QT_TESTCASE_BUILDDIR, which Qt
  # defines per folder.
  set(_qt_needs Qt6::Widgets)
  set(_qt OFF)
  if(NOT _clang AND TARGET Qt6::Widgets)
    set(_qt ON)
    add_library(xq_pch_qt STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
    add_executable(xq_pch_qt_exe ${PROJECT_SOURCE_DIR}/cmake/pch_anchor_main.cpp)
    foreach(_d xq_pch_qt xq_pch_qt_exe)
      target_link_libraries(${_d} PRIVATE ${_qt_needs} nlohmann_json::nlohmann_json)
      target_precompile_headers(${_d} PRIVATE ${_xq_pch_headers} ${_xq_pch_qt_headers})
    endforeach()
    list(APPEND _donors xq_pch_qt xq_pch_qt_exe)
  endif()

  foreach(_t ${_all} ${_donors})
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(_own ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(_defs ${_t} COMPILE_DEFINITIONS)
    get_target_property(_links ${_t} LINK_LIBRARIES)
    if(_t MATCHES "^xq_pch_")
      if(NOT _clang)
        target_compile_options(${_t} PRIVATE ${_quiet})
      endif()
      continue()
    endif()
    if(_own OR _reuse)
      continue()
    endif()
    _xq_qt_modules(${_t} _modules)
    # Tests compile at their own optimisation level (tests/CMakeLists.txt): a header made
    # at another level serves them under g++ (the same __OPTIMIZE__), not under clang.
    get_target_property(_dir ${_t} SOURCE_DIR)
    string(FIND "${_dir}/" "${PROJECT_SOURCE_DIR}/tests/" _in_tests)
    set(_donor "")
    if(_modules)
      if(_qt)
        _xq_has_all("${_modules}" "${_qt_needs}" _qt_ok)
        if(_qt_ok AND _type STREQUAL "STATIC_LIBRARY")
          set(_donor xq_pch_qt)
        elseif(_qt_ok AND _type STREQUAL "EXECUTABLE")
          set(_donor xq_pch_qt_exe)
        endif()
      endif()
    elseif(NOT _in_tests EQUAL 0 AND (NOT _defs OR NOT _clang))
      # The libraries and the plain executables (tools, fuzz drivers, benchmarks) compile
      # with the same flags, so they share one header.
      set(_donor xq_pch_plain)
    elseif(_in_tests EQUAL 0 AND _type STREQUAL "EXECUTABLE" AND "GTest::gtest" IN_LIST _links)
      if(NOT _clang OR "${_defs}" STREQUAL "${_test_defs}")
        set(_donor xq_pch_test)
      endif()
    endif()
    if(_donor)
      target_precompile_headers(${_t} REUSE_FROM ${_donor})
      if(NOT _clang)
        target_compile_options(${_t} PRIVATE ${_quiet})
      endif()
    endif()
  endforeach()
endfunction()
