# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DINPUT=<help text> -DOUTPUT=<page.1.gz> -DPROGRAM=<name> -DVERSION=<v> -DDATE=<yyyy-mm-dd>
#       -DVALUES=<value of %2>;<value of %3>;... -P ManPage.cmake
#
# Writes the manual page from the very text that --help prints, so the two cannot drift:
#   line 1 "Usage: %1 ..."      -> SYNOPSIS      line 2            -> NAME and DESCRIPTION
#   "Heading:"                  -> a section     "  item   text"   -> a tagged paragraph
#   a line indented deeper than the items continues the paragraph above it.
# %1 is the program's name; %2, %3, ... are the VALUES, in the page's own words (the running
# program prints the real paths there instead).
cmake_minimum_required(VERSION 3.25)

# Text as roff reads it: backslashes, hyphens and leading control characters escaped.
function(roff_escape out text)
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(READ "${INPUT}" help)
string(REPLACE "%1" "${PROGRAM}" help "${help}")
set(number 2)
foreach(value IN LISTS VALUES)
    string(REPLACE "%${number}" "${value}" help "${help}")
    math(EXPR number "${number} + 1")
endforeach()
if(help MATCHES "%[0-9]")
    message(FATAL_ERROR "ManPage: ${INPUT} holds a placeholder without a value")
endif()

# Lines are cut by hand: a CMake list would split them at every ";" of the text.
string(FIND "${help}" "\n" end)
string(SUBSTRING "${help}" 0 ${end} usage)
math(EXPR end "${end} + 1")
string(SUBSTRING "${help}" ${end} -1 help)
string(FIND "${help}" "\n" end)
string(SUBSTRING "${help}" 0 ${end} summary)
math(EXPR end "${end} + 1")
string(SUBSTRING "${help}" ${end} -1 help)

if(NOT usage MATCHES "^Usage: ${PROGRAM}( (.*))?$")
    message(FATAL_ERROR "ManPage: the help text does not start with \"Usage: ${PROGRAM}\"")
endif()
roff_escape(synopsis "${CMAKE_MATCH_2}")
roff_escape(summary "${summary}")
string(TOUPPER "${PROGRAM}" title)
string(REGEX REPLACE "\\.$" "" name_line "${summary}")
string(CONCAT page ".TH ${title} 1 \"${DATE}\" \"Glintora ${VERSION}\" \"User Commands\"\n"
    ".SH NAME\n${PROGRAM} \\- ${name_line}\n"
    ".SH SYNOPSIS\n.B ${PROGRAM}\n${synopsis}\n"
    ".SH DESCRIPTION\n${summary}\n")

while(NOT help STREQUAL "")
    string(FIND "${help}" "\n" end)
    if(end EQUAL -1)
        set(line "${help}")
        set(help "")
    else()
        string(SUBSTRING "${help}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${help}" ${end} -1 help)
    endif()
    if(line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^([A-Za-z][^:]*):$")
        string(TOUPPER "${CMAKE_MATCH_1}" heading)
        string(APPEND page ".SH ${heading}\n")
    elseif(line MATCHES "^   +([^ ].*)$")
        roff_escape(text "${CMAKE_MATCH_1}")
        string(APPEND page "${text}\n")
    elseif(line MATCHES "^  ([^ ].*[^ ])  +([^ ].*)$")
        roff_escape(item "${CMAKE_MATCH_1}")
        roff_escape(text "${CMAKE_MATCH_2}")
        string(APPEND page ".TP\n.B ${item}\n${text}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
        roff_escape(item "${CMAKE_MATCH_1}")
        string(APPEND page ".TP\n.B ${item}\n")
    else()
        roff_escape(text "${line}")
        string(APPEND page ".PP\n${text}\n")
    endif()
endwhile()

get_filename_component(dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
string(REGEX REPLACE "\\.gz$" "" plain "${OUTPUT}")
file(WRITE "${plain}" "${page}")
if(NOT plain STREQUAL OUTPUT)
    # Manual pages are installed compressed as Debian asks: the best compression, and no name
    # or time stamp in the archive, so that the same page gives the same bytes.
    find_program(GZIP gzip REQUIRED)
    execute_process(COMMAND "${GZIP}" -9nf "${plain}" COMMAND_ERROR_IS_FATAL ANY)
endif()
