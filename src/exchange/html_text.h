#pragma once
#include <string>

#include "text/text.h"

// Texts for an HTML page. A register is outside input: every stored text
// goes through here, so that «<script>» prints as text.

// UTF-8 with &, <, >, " and ' as character references.
void AppendHtml(std::string& out, const std::string& utf8);
// A code page 866 text as the screen shows it, escaped.
void AppendHtmlText(std::string& out, const Text& cp866);
std::string HtmlText(const Text& cp866);
// The parts one after the other, without the temporaries of a chain of +.
template <typename... Parts>
void AppendAll(std::string& out, const Parts&... parts) {
  (out.append(parts), ...);
}

// A CSS string literal, quotes included, that holds UTF-8 text and cannot end
// its style sheet.
std::string CssString(const std::string& utf8);
