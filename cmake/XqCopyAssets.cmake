# Build-time step of xq_assets (cmake -P): copies the source assets and the brush font
# into the build's asset folder, only what changed, and writes the folder's marker.
# Inputs: SRC (source assets folder, may be absent), DST, FONT (may be absent).
file(MAKE_DIRECTORY ${DST})
if(EXISTS ${SRC})
  file(COPY ${SRC}/ DESTINATION ${DST})
endif()
if(FONT AND EXISTS ${FONT})
  file(MAKE_DIRECTORY ${DST}/fonts)
  file(COPY_FILE ${FONT} ${DST}/fonts/ukai.ttc ONLY_IF_DIFFERENT)
endif()
set(_marker ${DST}/.qinglan-xiangqi-assets)
if(NOT EXISTS ${_marker})
  file(WRITE ${_marker} "Packaged assets of qinglan-xiangqi.\n")
endif()
