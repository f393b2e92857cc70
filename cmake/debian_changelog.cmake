# Writes the Debian changelog of the package from CHANGELOG.md:
#   cmake -DSOURCE=CHANGELOG.md -DOUTPUT=changelog -DMAINTAINER="Name <address>" -P debian_changelog.cmake
# An entry of CHANGELOG.md is a heading "## <version> (<YYYY-MM-DD>)" followed
# by items: "- " starts an item, two blanks continue it. Text above the first
# heading is left out; any other line in an entry is refused, so that no text
# is silently lost.
file(STRINGS "${SOURCE}" lines ENCODING UTF-8)
set(out "")
set(entry "")
set(trailer "")
set(version "")

macro(close_entry)
  if(NOT entry STREQUAL "")
    string(APPEND out "${entry}\n${trailer}\n")
    set(entry "")
  endif()
endmacro()

foreach(line IN LISTS lines)
  if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    close_entry()
    set(version ${CMAKE_MATCH_1})
    # A fixed time of day in UTC, so that the same day gives the same line.
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 12:00 UTC"
                    OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${SOURCE}: cannot read the date of ${version}")
    endif()
    if(NOT out STREQUAL "")
      string(APPEND out "\n")
    endif()
    set(entry "qorvan (${version}) unstable; urgency=medium\n\n")
    set(trailer " -- ${MAINTAINER}  ${when}")
  elseif(version STREQUAL "" OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^- (.*)$")
    string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  (.*)$")
    string(APPEND entry "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "${SOURCE}: not an item of release ${version}: ${line}")
  endif()
endforeach()
close_entry()
if(out STREQUAL "")
  message(FATAL_ERROR "${SOURCE}: no release")
endif()
file(WRITE "${OUTPUT}" "${out}")
