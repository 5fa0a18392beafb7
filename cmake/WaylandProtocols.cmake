# zerpo_wayland_protocols(TARGET XML...): a static library of the client code wayland-scanner
# generates from each protocol's XML (NAME-client-protocol.h, NAME-protocol.c), compiled as C,
# position-independent (a module may link it), with its headers on the include path of whoever
# links it. ZERPO_WAYLAND_PROTOCOLS_DIR is where Debian's wayland-protocols keeps its XML.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZERPO_WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_check_modules(ZERPO_WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(ZERPO_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(ZERPO_WAYLAND_SCANNER wayland-scanner REQUIRED)
# The generated code is C; the project is otherwise C++ only. Here, not in the function: a language
# is enabled for a whole directory.
enable_language(C)

function(zerpo_wayland_protocols target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources)
  foreach(xml IN LISTS ARGN)
    get_filename_component(name ${xml} NAME_WE)
    set(header ${dir}/${name}-client-protocol.h)
    set(code ${dir}/${name}-protocol.c)
    add_custom_command(
      OUTPUT ${header} ${code}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${ZERPO_WAYLAND_SCANNER} client-header ${xml} ${header}
      COMMAND ${ZERPO_WAYLAND_SCANNER} private-code ${xml} ${code}
      DEPENDS ${xml}
      COMMENT "Generating the ${name} protocol's client code")
    list(APPEND sources ${header} ${code})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC PkgConfig::ZERPO_WAYLAND_CLIENT)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden)
endfunction()
