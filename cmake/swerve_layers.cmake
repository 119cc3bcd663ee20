# The layers, held by the compiler.
#
# Each library of the engine, the game and the server offers only its own headers: it gets an include
# root of its own in the build folder (symbolic links to its source folders), and src/ itself is on no
# include path. A target reaches the headers of the libraries it links and no others.
#
# A missing include root alone would fail with "No such file"; to say why, every header of a library
# is also shadowed, in a folder searched after all the real ones (-idirafter), by a header that stops
# the compiler with the rule. A target gets the shadows of every library it does not link.
#
# The system's include folder holds every third-party library's headers, so not linking one is not
# enough: the targets that may not use a library get, first on their include path, a folder of headers
# with its headers' names that stop the compiler with the rule.
#
# Declare the libraries with swerve_layer(), name the third-party libraries with swerve_third_party(),
# mark other targets held to the rules with swerve_layer_rules(); swerve_enforce_layers(), called
# once every target exists, hands out the shadows.

set(SWERVE_LAYER_TREE ${CMAKE_BINARY_DIR}/layers)
# Made afresh at each configure: a link left behind by a folder that moved to another library would
# still offer it, and a shadow left by a deleted header would name a rule for a file that is gone.
# (Removing a link removes the link, not the folder it points to.)
file(REMOVE_RECURSE ${SWERVE_LAYER_TREE}/include ${SWERVE_LAYER_TREE}/shadow ${SWERVE_LAYER_TREE}/third_party)

# swerve_layer(<target> [INTERFACE] ROOT <folder> PATHS <folder or header>... [SOURCES <file>...]
#              [EXCLUDE <file>...] [SUMMARY <text>] [ALLOW <third-party key>...])
# Makes the library <target> (STATIC, or INTERFACE for headers only) from the .cpp files under the
# folders of PATHS but those of EXCLUDE (or from SOURCES when given), offering the headers under PATHS, relative to ROOT,
# with the same paths. SUMMARY says what the library is in the shadows' messages; ALLOW names the
# third-party libraries whose headers it may include.
function(swerve_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "INTERFACE" "ROOT;SUMMARY" "PATHS;SOURCES;EXCLUDE;ALLOW")
  set(sources ${arg_SOURCES})
  if(NOT arg_SOURCES)
    foreach(path IN LISTS arg_PATHS)
      if(IS_DIRECTORY ${arg_ROOT}/${path})
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${arg_ROOT}/${path}/*.cpp)
        list(APPEND sources ${found})
      endif()
    endforeach()
    list(TRANSFORM arg_EXCLUDE PREPEND ${arg_ROOT}/)
    if(arg_EXCLUDE)
      list(REMOVE_ITEM sources ${arg_EXCLUDE})
    endif()
  endif()
  if(arg_INTERFACE)
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  else()
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
  endif()

  set(include_root ${SWERVE_LAYER_TREE}/include/${target})
  set(shadow_root ${SWERVE_LAYER_TREE}/shadow/${target})
  set(summary "${arg_SUMMARY}")
  if(NOT summary)
    string(REPLACE ";" ", " summary "${arg_PATHS}")
  endif()
  foreach(path IN LISTS arg_PATHS)
    if(NOT EXISTS ${arg_ROOT}/${path})
      message(FATAL_ERROR "${target}: ${arg_ROOT}/${path} does not exist")
    endif()
    get_filename_component(parent ${include_root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${arg_ROOT}/${path} ${include_root}/${path} SYMBOLIC)
    if(IS_DIRECTORY ${arg_ROOT}/${path})
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${arg_ROOT} ${arg_ROOT}/${path}/*.hpp)
    else()
      set(headers ${path})
    endif()
    foreach(header IN LISTS headers)
      file(WRITE ${shadow_root}/${header}
        "#error \"${header} is a header of ${target} (${summary}), which this file's library does not link: "
        "a library includes only its own headers and those of the libraries it links (src/CMakeLists.txt)\"\n")
    endforeach()
  endforeach()
  target_include_directories(${target} ${scope} ${include_root})

  set_property(GLOBAL APPEND PROPERTY SWERVE_LAYERS ${target})
  set_property(GLOBAL APPEND PROPERTY SWERVE_LAYER_PATHS ${arg_PATHS})
  set_property(TARGET ${target} PROPERTY SWERVE_LAYER_SHADOW ${shadow_root})
  swerve_layer_rules(${target} ALLOW ${arg_ALLOW})
endfunction()

# swerve_layer_rules(<target> [ALLOW <third-party key>...])
# Holds a target that offers no headers of its own (a program) to the rules.
function(swerve_layer_rules target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALLOW")
  set_property(GLOBAL APPEND PROPERTY SWERVE_RULED_TARGETS ${target})
  set_property(TARGET ${target} PROPERTY SWERVE_LAYER_ALLOW ${arg_ALLOW})
endfunction()

# swerve_third_party(<key> MESSAGE <why> HEADERS <name as included>...)
function(swerve_third_party key)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MESSAGE" "HEADERS")
  if(NOT arg_HEADERS)
    message(FATAL_ERROR "swerve_third_party(${key}): no header names to shadow")
  endif()
  set(folder ${SWERVE_LAYER_TREE}/third_party/${key})
  list(REMOVE_DUPLICATES arg_HEADERS)
  foreach(name IN LISTS arg_HEADERS)
    file(WRITE ${folder}/${name} "#error \"<${name}>: ${arg_MESSAGE}\"\n")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SWERVE_THIRD_PARTY ${key})
endfunction()

# The names under which <folder>'s headers matching <glob> are included, each with <prefix> in front.
function(swerve_header_names out folder glob prefix)
  if(NOT IS_DIRECTORY "${folder}")
    return()
  endif()
  file(GLOB names RELATIVE ${folder} ${folder}/${glob})
  list(TRANSFORM names PREPEND "${prefix}")
  set(${out} ${${out}} ${names} PARENT_SCOPE)
endfunction()

# The layer libraries whose headers <target> sees: itself and, through its links, every library
# linked publicly all the way down.
function(swerve_visible_layers out target)
  get_property(layers GLOBAL PROPERTY SWERVE_LAYERS)
  set(seen)
  set(pending ${target})
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND pending ${direct})
    endif()
  endif()
  while(pending)
    list(POP_FRONT pending name)
    if(name MATCHES "^\\$<" OR NOT TARGET ${name} OR name IN_LIST seen)
      continue()
    endif()
    get_target_property(aliased ${name} ALIASED_TARGET)
    if(aliased)
      set(name ${aliased})
    endif()
    list(APPEND seen ${name})
    get_target_property(interface ${name} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND pending ${interface})
    endif()
  endwhile()
  set(visible)
  foreach(name IN LISTS seen)
    if(name IN_LIST layers)
      list(APPEND visible ${name})
    endif()
  endforeach()
  set(${out} ${visible} PARENT_SCOPE)
endfunction()

function(swerve_enforce_layers)
  get_property(layers GLOBAL PROPERTY SWERVE_LAYERS)
  get_property(ruled GLOBAL PROPERTY SWERVE_RULED_TARGETS)
  get_property(third_party GLOBAL PROPERTY SWERVE_THIRD_PARTY)
  foreach(target IN LISTS ruled)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      continue()  # compiles nothing; its users are held to their own rules
    endif()
    swerve_visible_layers(visible ${target})
    foreach(layer IN LISTS layers)
      if(NOT layer IN_LIST visible)
        get_target_property(shadow ${layer} SWERVE_LAYER_SHADOW)
        target_compile_options(${target} PRIVATE -idirafter${shadow})
      endif()
    endforeach()
    swerve_fit_precompiled_headers(${target})
    get_target_property(allowed ${target} SWERVE_LAYER_ALLOW)
    foreach(key IN LISTS third_party)
      if(NOT key IN_LIST allowed)
        target_include_directories(${target} BEFORE PRIVATE ${SWERVE_LAYER_TREE}/third_party/${key})
      endif()
    endforeach()
  endforeach()
endfunction()

# A library of one unity batch parses its headers once anyway: a precompiled header would only add a
# compiler run (4-5 s under the sanitizers) to it. Libraries of several batches, and every library of a
# build without batches, keep theirs.
function(swerve_fit_precompiled_headers target)
  get_target_property(sources ${target} SOURCES)
  set(batched 0)
  foreach(source IN LISTS sources)
    get_source_file_property(alone ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(source MATCHES "\\.cpp$" AND NOT alone)
      math(EXPR batched "${batched} + 1")
    endif()
  endforeach()
  get_target_property(unity ${target} UNITY_BUILD)
  get_target_property(batch ${target} UNITY_BUILD_BATCH_SIZE)
  list(LENGTH sources count)
  if(count LESS_EQUAL 1 OR (unity AND (batch EQUAL 0 OR batched LESS_EQUAL batch)))
    set_property(TARGET ${target} PROPERTY DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endfunction()
