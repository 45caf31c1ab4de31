# Every folder of the program is one static library of its sources, named kalvit_ and the
# folder's own name; a new file needs no edit here.
#
#   kalvit_library([GUI] [USES folder...])
#
# USES names the folders below this one (paths from the project root) whose headers it includes
# and whose libraries it links. An include of any other folder of the project fails the build.
# Only a GUI library links the toolkit's windows; the others link its base and xml libraries.
function(kalvit_library)
  cmake_parse_arguments(arg "GUI" "" "USES" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(leaf ${folder} NAME)
  set(name kalvit_${leaf})

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(arg_GUI)
    target_link_libraries(${name} PUBLIC kalvit_wx)
  else()
    target_link_libraries(${name} PUBLIC kalvit_wx_base)
  endif()
  target_link_libraries(${name} PRIVATE kalvit_warnings)
  foreach(used ${arg_USES})
    get_property(usedLibrary GLOBAL PROPERTY kalvit_library_of_${used})
    if(NOT usedLibrary)
      message(FATAL_ERROR "${folder} uses ${used}, which has no library yet: folders below come first")
    endif()
    target_link_libraries(${name} PUBLIC ${usedLibrary})
  endforeach()
  set_property(GLOBAL PROPERTY kalvit_library_of_${folder} ${name})

  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} "-DFOLDER=${folder}" "-DUSES=${arg_USES}" "-DFILES=${sources};${headers}"
            -DSTAMP=${stamp} -P ${PROJECT_SOURCE_DIR}/cmake/includerules.cmake
    DEPENDS ${sources} ${headers} ${PROJECT_SOURCE_DIR}/cmake/includerules.cmake
    COMMENT "Checking the includes of ${folder}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()
