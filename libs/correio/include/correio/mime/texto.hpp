// Readable text out of Internet messages: the MIME body of a message, and HTML.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace correio {

// Entities nested deeper than this are read as one entity, delimiters and all.
inline constexpr uint64_t PROFUNDIDADE_MIME_MAX = 4;

// The plain text of one RFC 5322 message (or of one MIME part, at `profundidade`
// above 0): the first plain-text part with visible text, else the first HTML part
// turned into text; transfer encodings and the declared charset undone. Never
// fails: what cannot be understood gives less text, or none. Not trimmed.
std::string texto_do_mime(std::span<const std::byte> mensagem, uint64_t profundidade = 0);
std::string texto_do_mime(std::string_view mensagem, uint64_t profundidade = 0);

// HTML (already decoded to UTF-8) as plain text: scripts, styles, the head and
// comments dropped, block tags as line breaks, table cells as tabs, character
// references decoded, white space tidied line by line.
std::string html_para_texto(std::string_view html);

}  // namespace correio
