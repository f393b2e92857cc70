# The documents of the Windows ZIP, for a user who opens them with a double
# click: README.txt and LICENSE.txt with Windows line ends, and the whole
# user guide as one web page, qorvan-manual.html: the README's user guide
# (made HTML by cmark-gfm) with its pictures, then the manual page (made HTML
# by mandoc).
#   cmake -DSOURCE_DIR=<sources> -DMAN_PAGE=<qorvan.1> -DOUTPUT_DIR=<dir>
#         -DCMARK=<cmark-gfm> -DMANDOC=<mandoc> -P windows_documents.cmake
# README.txt starts with UTF-8's byte order mark, by which Notepad of every
# Windows knows its Russian words.
function(write_crlf from to start)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to} "${start}${text}")
endfunction()
string(ASCII 239 187 191 bom)
write_crlf(${SOURCE_DIR}/doc/README-windows.txt ${OUTPUT_DIR}/README.txt "${bom}")
write_crlf(${SOURCE_DIR}/LICENSE ${OUTPUT_DIR}/LICENSE.txt "")

# The user guide is the README from its heading to the next one of its level.
file(READ ${SOURCE_DIR}/README.md readme)
string(FIND "${readme}" "\n## User guide\n" start)
if(start EQUAL -1)
  message(FATAL_ERROR "README.md has no section \"## User guide\"")
endif()
string(SUBSTRING "${readme}" ${start} -1 guide)
string(SUBSTRING "${guide}" 1 -1 rest)
string(FIND "${rest}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${rest}" 0 ${end} guide)
endif()
file(WRITE ${OUTPUT_DIR}/guide.md "${guide}")

execute_process(COMMAND ${CMARK} --extension table --to html ${OUTPUT_DIR}/guide.md
                OUTPUT_VARIABLE guide_html RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmark-gfm could not read the user guide")
endif()
execute_process(COMMAND ${MANDOC} -T html -O fragment ${MAN_PAGE}
                OUTPUT_VARIABLE man_html RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "mandoc could not read ${MAN_PAGE}")
endif()
file(REMOVE ${OUTPUT_DIR}/guide.md)
# The guide's pictures of the reports go beside the page, in pictures/.
file(GLOB pictures ${SOURCE_DIR}/doc/pictures/*.png)
file(COPY ${pictures} DESTINATION ${OUTPUT_DIR}/pictures)
string(REPLACE "src=\"doc/pictures/" "src=\"pictures/" guide_html "${guide_html}")

string(CONCAT page
  "<!DOCTYPE html>\n"
  "<html lang=\"en\">\n"
  "<head>\n"
  "<meta charset=\"utf-8\">\n"
  "<title>qorvan: user guide and manual</title>\n"
  "<style>\n"
  "body { font-family: sans-serif; max-width: 50em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }\n"
  "pre, code { font-family: Consolas, 'Lucida Console', monospace; }\n"
  "pre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }\n"
  "table { border-collapse: collapse; }\n"
  "td, th { border: 1px solid #ccc; padding: 0.2em 0.4em; vertical-align: top; }\n"
  "table.head, table.foot { width: 100%; } table.head td, table.foot td { border: none; }\n"
  "a.permalink { color: inherit; text-decoration: none; }\n"
  "</style>\n"
  "</head>\n"
  "<body>\n"
  "<p>The user guide comes first, then the manual page, which describes every\n"
  "command and file in detail. Both hold on Windows as on Linux.</p>\n"
  "${guide_html}\n"
  "<hr>\n"
  "<h2 id=\"manual\">The manual page</h2>\n"
  "${man_html}\n"
  "</body>\n"
  "</html>\n")
string(REPLACE "\n" "\r\n" page "${page}")
file(WRITE ${OUTPUT_DIR}/qorvan-manual.html "${page}")
