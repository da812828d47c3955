# One precompiled header for the plain libraries of a clang build (the sanitizer and fuzz
# build): nlohmann/json is included by nearly every file, and parsing it once instead of
# once per file takes about a third off each compile there. A small donor target makes it
# and every plain static library reuses it. Call xq_share_precompiled_headers() once,
# after every target exists.
#
# Only under clang: g++ 12 loses the system-header mark of a precompiled header's lines
# and then reports its known false overflow warnings inside std::string at -O3. Only the
# libraries: clang refuses a precompiled header under other -D definitions, and the
# tests and tools carry their own.
function(_xq_collect_targets dir out)
  get_property(_t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_s ${_subs})
    _xq_collect_targets(${_s} _more)
    list(APPEND _t ${_more})
  endforeach()
  set(${out} ${_t} PARENT_SCOPE)
endfunction()

function(xq_share_precompiled_headers)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  add_library(xq_pch_plain STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  target_link_libraries(xq_pch_plain PRIVATE nlohmann_json::nlohmann_json)
  target_precompile_headers(xq_pch_plain PRIVATE <nlohmann/json.hpp> <algorithm> <functional>
                            <map> <memory> <optional> <string> <string_view> <vector>)
  _xq_collect_targets(${PROJECT_SOURCE_DIR} _all)
  foreach(_t ${_all})
    get_target_property(_type ${_t} TYPE)
    get_target_property(_own ${_t} PRECOMPILE_HEADERS)
    get_target_property(_reuse ${_t} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(_defs ${_t} COMPILE_DEFINITIONS)
    if(_t STREQUAL "xq_pch_plain" OR NOT _type STREQUAL "STATIC_LIBRARY" OR _own OR _reuse
       OR _defs)
      continue()
    endif()
    target_precompile_headers(${_t} REUSE_FROM xq_pch_plain)
  endforeach()
endfunction()
