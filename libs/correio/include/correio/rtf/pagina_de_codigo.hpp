// Windows code page numbers, as messages and RTF documents state them, turned
// into the character encodings of the converter.
#pragma once

#include <cstdint>
#include <string>

#include "correio/codificacao.hpp"

namespace correio::rtf {

// The encoding of a Windows code page; windows-1252 for a number without one.
Codificacao codificacao_da_pagina(uint32_t pagina);

// The encoding's name in ASCII lower case, as HTML bodies are labelled ("shift_jis").
std::string rotulo_da_codificacao(Codificacao codificacao);

}  // namespace correio::rtf
