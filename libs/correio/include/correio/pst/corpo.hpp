// The body of a PST message: the HTML to show, with the label of its character
// set, and the plain text to keep, taken from PR_BODY, PR_HTML and PR_RTF_COMPRESSED.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ltp/tags.hpp"

namespace correio::pst {

struct CorpoHtml {
    std::vector<std::byte> dados;
    std::string rotulo;  // the character set, in ASCII lower case ("utf-8", "shift_jis")
    bool operator==(const CorpoHtml&) const = default;
};

struct CorpoMensagem {
    std::optional<CorpoHtml> html;
    std::optional<std::string> texto;  // UTF-8
    bool operator==(const CorpoMensagem&) const = default;
};

// Picks the HTML and the plain text of a message from its properties: PR_HTML
// first; else the compressed RTF, whose wrapped HTML or text it extracts. Never
// fails: parts that are missing, of the wrong type or damaged are left out.
CorpoMensagem corpo_da_mensagem(std::span<const Propriedade> propriedades);

}  // namespace correio::pst
