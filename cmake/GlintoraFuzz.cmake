# SPDX-License-Identifier: GPL-3.0-or-later
# libFuzzer targets, built only by a compiler that knows -fsanitize=fuzzer (clang); with any
# other compiler GLINTORA_FUZZ only warns, so the GCC build stays as it is.
#
# glintora_add_fuzz_target(<name> LIBS <targets...>)
# builds fuzz_<name> from tests/fuzz/fuzz_<name>.cpp; its seeds live in tests/fuzz/corpus/<name>/.

include(CheckCXXSourceCompiles)

function(glintora_check_fuzzer result)
    set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
    check_cxx_source_compiles([=[
        #include <cstddef>
        #include <cstdint>
        extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
    ]=] GLINTORA_COMPILER_HAS_LIBFUZZER)
    set(${result} ${GLINTORA_COMPILER_HAS_LIBFUZZER} PARENT_SCOPE)
endfunction()

function(glintora_add_fuzz_target name)
    cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
    add_executable(fuzz_${name} fuzz_${name}.cpp)
    target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS} glintora_flags)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(glintora_fuzzers fuzz_${name})
    # Each target's seeds run once as a quick check in the fuzz build's own ctest.
    add_test(NAME fuzz_${name}_seeds
             COMMAND fuzz_${name} -runs=0 ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    set_tests_properties(fuzz_${name}_seeds PROPERTIES LABELS fuzz)
endfunction()
