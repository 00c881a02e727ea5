# SPDX-License-Identifier: GPL-2.0-or-later
# Debian's hardening flags, as dpkg-buildflags gives them with every hardening
# feature on (stack protector, format checks, fortified functions, RELRO,
# BIND_NOW; PIE is the compiler's default): the programs of a package are
# built with them. The build type keeps its own -g and -O. The file prefix
# map names sources relative to the source folder; one more names the build
# folder "build" wherever it is, so that the programs (their build IDs too)
# do not depend on where they were built. Fortified functions need an optimised
# build: a Debug build goes without them. A WebAssembly build has no use
# for any of them.
find_program(VKR_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT VKR_DPKG_BUILDFLAGS OR EMSCRIPTEN)
  return()
endif()

function(vkr_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${VKR_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(g|O[0-3s]?)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

vkr_buildflags(CPPFLAGS vkr_cppflags)
vkr_buildflags(CXXFLAGS vkr_cxxflags)
vkr_buildflags(LDFLAGS vkr_ldflags)
add_compile_options(${vkr_cxxflags} "$<$<NOT:$<CONFIG:Debug>>:${vkr_cppflags}>"
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
add_link_options(${vkr_ldflags})
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
