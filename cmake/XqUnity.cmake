# Unity builds: the files of one target compile together, up to 16 at a time, so the
# headers they share (JSON, Qt, the project's own) are parsed and their templates
# instantiated once per group instead of once per file. About half the compile time of
# such a target. Two files of one unity target can then not both define a helper of the
# same name in their anonymous namespaces (the compiler says "redefinition"): rename one,
# or compile the file on its own (set_source_files_properties(... SKIP_UNITY_BUILD_INCLUSION
# ON)). -DXQ_UNITY_BUILD=OFF compiles every file on its own, which is quicker to rebuild
# after editing one file.
option(XQ_UNITY_BUILD "Compile the files of the larger libraries and test binaries together" ON)

# The libraries built that way (in the others, xq_ui, xq_ai and xq_train, several files
# define helpers of the same name). Call xq_unity_libraries() once, after every target
# exists.
set(XQ_UNITY_LIBRARIES xq_rules xq_persistence xq_platform_core xq_platform_net xq_duel
                       xq_energy xq_endgames xq_session xq_app xq_platform_qt xq_endgame_gen
                       xq_match xq_mate xq_play xq_uci_server)

function(xq_unity_libraries)
  if(NOT XQ_UNITY_BUILD)
    return()
  endif()
  foreach(_t ${XQ_UNITY_LIBRARIES})
    if(TARGET ${_t})
      get_target_property(_type ${_t} TYPE)
      if(_type STREQUAL "STATIC_LIBRARY")
        set_target_properties(${_t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
      endif()
    endif()
  endforeach()
endfunction()
