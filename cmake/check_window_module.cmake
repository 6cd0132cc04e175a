# Fails when the window module (velt-sdl.so) needs a symbol of the program that the program does
# not export: the module would then fail to load, or stop at its first call, only when a window
# opens. Run by ctest as WindowModuleLinks:
#   cmake -DNM=nm -DPROGRAM=velt -DMODULE=velt-sdl.so -P check_window_module.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE needed
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the symbols of ${MODULE}")
endif()
execute_process(COMMAND ${NM} -D --defined-only ${PROGRAM} OUTPUT_VARIABLE offered
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cannot read the symbols of ${PROGRAM}")
endif()
string(REGEX MATCHALL "[ \t]U [^\n]*N4velt[^\n]*" needed "${needed}")
set(missing "")
foreach(line IN LISTS needed)
  string(REGEX REPLACE ".*U " "" symbol "${line}")
  string(FIND "${offered}" " ${symbol}\n" at)
  if(at EQUAL -1)
    string(APPEND missing "\n  ${symbol}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "velt does not export what velt-sdl.so needs (link the object that defines "
                      "it into velt, e.g. by using it from make_platform.cpp):${missing}")
endif()
