# Install layout: everything lives below one prefix, laid out as on the controller.
#   <prefix>/Kordal/            the module (tree CGI, page families in subdirectories)
#   <prefix>/Kordal/lib/        libTolvan, libPelmar, libUI
#   <prefix>/plugins/           the CSD dialog
#   <prefix>/console/           the web console CGIs
#   <prefix>/tools/             dravik
set(KORDAL_LIBDIR Kordal/lib)

# kordal_program(<target> <install dir> SOURCES ... [LIBS ...] [OUTPUT <file name>])
# Builds one installed program; programs that link our shared libraries find
# them through an RPATH relative to their own location.
function(kordal_program target destdir)
  cmake_parse_arguments(P "" "OUTPUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${P_SOURCES})
  if(P_OUTPUT)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${P_OUTPUT})
  endif()
  target_link_libraries(${target} PRIVATE kordal_common ${P_LIBS})
  file(RELATIVE_PATH rel /root/${destdir} /root/${KORDAL_LIBDIR})
  set_target_properties(${target} PROPERTIES
    INSTALL_RPATH "$ORIGIN/${rel}"
    BUILD_RPATH_USE_ORIGIN OFF)
  install(TARGETS ${target} RUNTIME DESTINATION ${destdir})
endfunction()

# kordal_cgi(<target> <install dir> SOURCES ...): a page CGI on libTolvan, libPelmar
# and libUI, with the page heap (lib/common/PageHeap.cpp).
function(kordal_cgi target destdir)
  cmake_parse_arguments(P "" "OUTPUT" "SOURCES;LIBS" ${ARGN})
  kordal_program(${target} ${destdir} SOURCES ${P_SOURCES} OUTPUT ${P_OUTPUT}
                 LIBS Tolvan Pelmar UI kordal_page_heap ${P_LIBS})
endfunction()

# kordal_library(<target> SOURCES ...): one of our shared libraries.
function(kordal_library target)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} SHARED ${P_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC kordal_common ${P_LIBS})
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} LIBRARY DESTINATION ${KORDAL_LIBDIR})
endfunction()

# kordal_subdirectory(<dir>): adds a folder of the source tree; a folder named
# in a list but missing is an error, not silently skipped.
function(kordal_subdirectory dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt is missing")
  endif()
  add_subdirectory(${dir})
endfunction()
