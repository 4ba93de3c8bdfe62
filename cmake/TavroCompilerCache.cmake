# ccache as the compiler launcher when it is installed. Paths are hashed relative to the
# source root and the build folder's name is left out, so a clone in another folder (as
# CI makes) reuses what an earlier build compiled. The sloppiness lets precompiled headers
# be cached too.
find_program(TAVRO_CCACHE ccache)
if(TAVRO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${TAVRO_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
