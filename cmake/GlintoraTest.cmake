# SPDX-License-Identifier: GPL-3.0-or-later
# glintora_add_test(<name> SOURCES <files...> LIBS <targets...> [DISPLAY] [LABELS <labels...>])
# One Qt Test executable per unit. DISPLAY tests run on the offscreen platform.
function(glintora_add_test name)
    cmake_parse_arguments(T "DISPLAY" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Test glintora_flags)
    # The rigs and recorders the tests of several areas share.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/unit/support)
    target_compile_definitions(${name} PRIVATE
        GLINTORA_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures")
    add_test(NAME ${name} COMMAND ${name})
    # Each test gets its own XDG folders in the build tree, so no test touches the user's
    # settings or autostart entries, whatever it forgets to redirect.
    set(xdg "${CMAKE_CURRENT_BINARY_DIR}/${name}.xdg")
    set(env "QT_QPA_PLATFORM=offscreen" "XDG_CONFIG_HOME=${xdg}/config"
        "XDG_DATA_HOME=${xdg}/data" "XDG_CACHE_HOME=${xdg}/cache")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}")
endfunction()
