// The readable text of an RTF document, and the HTML that an RTF document
// made from HTML (\fromhtml) carries in its \*\htmltag groups.
#pragma once

#include <string>

#include "correio/bin/leitor.hpp"

namespace correio::rtf {

// How far into the document the \fromhtml mark is looked for.
inline constexpr size_t ALCANCE_FROMHTML = 1024;

// Whether the document is HTML wrapped in RTF: "\fromhtml" within its first 1024 bytes.
bool e_html_em_rtf(bin::Bytes rtf);

// The document's text in UTF-8. Destinations that hold no text (font and colour
// tables, pictures, \* groups...) are left out; when `html_em_rtf` is set, the
// \*\htmltag groups give their text and \htmlrtf ... \htmlrtf0 hides the rest.
// Bytes are decoded in the code page of the last \ansicpg of the document.
std::string extrair_texto_rtf(bin::Bytes rtf, bool html_em_rtf);

}  // namespace correio::rtf
