# Fails when a source file includes a header of a higher layer (or of another folder on its own
# layer), in either form ("ui/x.h" or <ui/x.h>), or names the store part of such a layer (a bare
# declaration such as "void plotStation(MapStore&, int);" in decode/). Run by ctest as
# LayerIncludes: cmake -DSOURCE_DIR=<repository> -P check_layers.cmake
# (A call upwards through a declaration of another kind fails the build: each layer's library is
# linked whole with only the layers below it.)
#
# The layers, lowest first. A folder may include its own headers and those of lower layers only.
set(layers
  "base"
  "ax25"
  "platform"
  "core"
  "geo"
  "tnc"
  "decode"
  "instruments files"
  "map"
  "ui"
  "app tools")

# The part of the data store each folder's functions take (core/core_store.h).
set(part_core CoreStore)
set(part_geo GeoStore)
set(part_tnc TncStore)
set(part_decode DecodeStore)
set(part_instruments InstrumentStore)
set(part_files FileStore)
set(part_map MapStore)
set(part_ui UiStore)
set(part_app DataStore)

set(rank 0)
foreach(layer IN LISTS layers)
  string(REPLACE " " ";" folders "${layer}")
  foreach(folder IN LISTS folders)
    set(rank_${folder} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  if(source MATCHES "^src/app/main\\.cpp$")
    continue()
  endif()
  if(source MATCHES "^tools/")
    set(folder tools)
  else()
    string(REGEX REPLACE "^src/([^/]+)/.*" "\\1" folder "${source}")
    if(folder STREQUAL source)
      string(APPEND faults "\n  ${source}: every source file lives in a layer folder under src/")
      continue()
    endif()
  endif()
  if(NOT DEFINED rank_${folder})
    string(APPEND faults "\n  ${source}: the folder ${folder} has no layer in cmake/check_layers.cmake")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes
       REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+/[^\">]+[\">]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" header "${line}")
    string(REGEX REPLACE "/.*" "" target "${header}")
    # <sys/stat.h> and the like are the system's; <ui/x.h> is a layer's header all the same.
    if(line MATCHES "include[ \t]*<" AND NOT DEFINED rank_${target})
      continue()
    endif()
    if(folder STREQUAL "tools")
      # The tools include their own headers by bare name; a path names a folder of src/.
      if(EXISTS ${SOURCE_DIR}/tools/${header})
        continue()
      endif()
    endif()
    if(target STREQUAL folder)
      continue()
    endif()
    if(NOT DEFINED rank_${target})
      string(APPEND faults "\n  ${source} includes ${header}: ${target} is no layer folder")
    elseif(NOT rank_${target} LESS rank_${folder})
      string(APPEND faults "\n  ${source} includes ${header}: ${folder} may include only lower layers")
    endif()
  endforeach()
  # The store parts of the layers that are not below this folder (nor this folder's own).
  set(foreign_parts "")
  foreach(other core geo tnc decode instruments files map ui app)
    if(NOT other STREQUAL folder AND NOT rank_${other} LESS rank_${folder})
      list(APPEND foreign_parts ${part_${other}})
    endif()
  endforeach()
  if(foreign_parts)
    list(JOIN foreign_parts "|" foreign_pattern)
    file(STRINGS ${SOURCE_DIR}/${source} mentions REGEX "(^|[^A-Za-z0-9_])(${foreign_pattern})([^A-Za-z0-9_]|$)")
    foreach(line IN LISTS mentions)
      string(REGEX REPLACE "//.*" "" code "${line}")
      if(code MATCHES "(^|[^A-Za-z0-9_])(${foreign_pattern})([^A-Za-z0-9_]|$)")
        string(APPEND faults "\n  ${source} names ${CMAKE_MATCH_2}: ${folder} may take only its own part of the store or a lower one")
      endif()
    endforeach()
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers:${faults}")
endif()
message(STATUS "Every include goes to the same folder or a lower layer")
