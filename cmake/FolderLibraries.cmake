# One static library per folder of src/ (vx_base, vx_platform, vx_messages, ...), linked
# along the allowed folder dependencies of tests/layering-rules.txt, the same table the
# layering check reads. Adding a folder is one line in that table. The command handlers
# of every folder (src/*/commands/) form one library of their own, vx_commands, which
# may use everything; `vxcore` bundles all of them for the programs, tests and benchmarks.

# Compiles `sources` into the static library `name` with the engine's include root.
# Pixel routines for one instruction set live in files named *_sse2.cpp / *_avx2.cpp.
# SSE2 files get the flag (the x86-64 base has it anyway); AVX2 files switch the
# target with a pragma after their headers, so no inline function shared with other
# files is ever compiled for AVX2 and the player still runs on processors without it.
function(vx_static_library name)
  set(sources ${ARGN})
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)  # a folder of headers only
    set(scope INTERFACE)
  endif()
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
    foreach(src ${sources})
      if(src MATCHES "_sse2\\.cpp$")
        set_source_files_properties(${src} PROPERTIES COMPILE_OPTIONS "-msse2")
      endif()
    endforeach()
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} vx_deps Threads::Threads)
endfunction()

# The sources of one folder, without its command handlers and the player's entry file.
function(vx_folder_sources folder out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/src/${folder}/commands/")
  list(FILTER sources EXCLUDE REGEX "/src/app/PlayerMain\\.cpp$")
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Reads the rules: VX_LAYERS (the folders of src/ that have a line, plus "commands"),
# VX_LAYER_DEPENDS_<line> (the layers it includes, "*" for all; also for "vxtool") and
# the pending exceptions, which add the link dependency they still need. Lines of the
# tests, benchmarks and fuzzers ("tests/app: ...") and the engine-users and
# system-users lines concern only the layering check.
function(vx_read_layering rules)
  # The table decides the link lines: a changed table configures the build again.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rules})
  file(STRINGS ${rules} lines)
  set(layers)
  foreach(line ${lines})
    string(REGEX REPLACE "#.*" "" line "${line}")
    if(NOT line MATCHES "^([a-z]+):(.*)$")
      continue()
    endif()
    set(key ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" value)
    separate_arguments(value)
    if(key STREQUAL "pending")
      list(GET value 0 file)
      list(GET value 1 header)
      if(file MATCHES "^src/[^/]+/commands/")
        set(from commands)
      elseif(file MATCHES "^src/([^/]+)/")
        set(from ${CMAKE_MATCH_1})
      else()
        continue()
      endif()
      if(header MATCHES "/commands/")
        set(to commands)
      else()
        string(REGEX REPLACE "/.*" "" to "${header}")
      endif()
      list(APPEND VX_LAYER_PENDING_${from} ${to})
      set(VX_LAYER_PENDING_${from} ${VX_LAYER_PENDING_${from}} PARENT_SCOPE)
    else()
      set(VX_LAYER_DEPENDS_${key} ${value} PARENT_SCOPE)
      if(key STREQUAL "commands" OR IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${key})
        list(APPEND layers ${key})
      endif()
    endif()
  endforeach()
  set(VX_LAYERS ${layers} PARENT_SCOPE)
endfunction()

function(vx_folder_libraries rules)
  vx_read_layering(${rules})
  # Every folder of src/ needs a line: the layering check fails without one too.
  file(GLOB entries LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/*)
  foreach(entry ${entries})
    get_filename_component(folder ${entry} NAME)
    if(IS_DIRECTORY ${entry} AND NOT folder IN_LIST VX_LAYERS)
      message(FATAL_ERROR "src/${folder} has no line in ${rules}")
    endif()
  endforeach()

  foreach(layer ${VX_LAYERS})
    if(layer STREQUAL "commands")
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*/commands/*.cpp)
    else()
      vx_folder_sources(${layer} sources)
    endif()
    vx_static_library(vx_${layer} ${sources})
  endforeach()

  foreach(layer ${VX_LAYERS})
    set(depends ${VX_LAYER_DEPENDS_${layer}} ${VX_LAYER_PENDING_${layer}})
    if("*" IN_LIST depends)
      set(depends ${VX_LAYERS})
    endif()
    list(REMOVE_ITEM depends ${layer})
    list(REMOVE_DUPLICATES depends)
    list(TRANSFORM depends PREPEND vx_)
    get_target_property(type vx_${layer} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      target_link_libraries(vx_${layer} INTERFACE ${depends})
    else()
      target_link_libraries(vx_${layer} PUBLIC ${depends})
    endif()
  endforeach()

  add_library(vxcore INTERFACE)
  foreach(layer ${VX_LAYERS})
    target_link_libraries(vxcore INTERFACE vx_${layer})
  endforeach()
  # vxtool's own line of the table.
  list(TRANSFORM VX_LAYER_DEPENDS_vxtool PREPEND vx_ OUTPUT_VARIABLE tool)
  set(VX_TOOL_LIBRARIES ${tool} PARENT_SCOPE)
endfunction()
