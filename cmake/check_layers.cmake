# Fails when a source file includes a header of a higher layer (or of another folder on its own
# layer). Run by ctest as LayerIncludes: cmake -DSOURCE_DIR=<repository> -P check_layers.cmake
#
# The layers, lowest first. A folder may include its own headers and those of lower layers only.
# The one exception is core/data_store.h, which gathers the records that every module declares.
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
  if(source MATCHES "^src/app/main\\.cpp$" OR source MATCHES "^src/core/data_store\\.h$")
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
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    string(REGEX REPLACE "/.*" "" target "${header}")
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
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers:${faults}")
endif()
message(STATUS "Every include goes to the same folder or a lower layer")
