# Warnings and sanitizers for our own targets only (never for third-party code).
option(GAME_WERROR "Treat warnings as errors in our own targets" OFF)
function(game_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # GCC 12's optimiser reports std::string insertions at the front (`"text" + str`) as overlapping
  # copies inside libstdc++ (GCC bug 105329, fixed in 13). Only that warning, only that compiler.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GAME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(GAME_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library of sources. By default every source below the folder of the calling CMakeLists;
# FOLDERS names sub-folders instead (each taken without its own sub-folders), so one folder can
# hold several libraries. EXCLUDE drops files by name.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;FOLDERS;EXCLUDE" ${ARGN})
  set(srcs "")
  if(ARG_FOLDERS)
    foreach(folder ${ARG_FOLDERS})
      file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h")
      list(APPEND srcs ${found})
    endforeach()
  else()
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "/${excluded}$")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  game_target_options(${name})
  if(GAME_SANITIZE)
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# A program that may load the window module: it exports its symbols, which the module uses.
function(game_window_host target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_libraries(${target} PRIVATE engine_platform)
endfunction()
