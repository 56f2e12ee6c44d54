// Why the PST writer refused to write something: the limits of the format,
// as error codes beside the operating system's own write errors.
#pragma once

#include <system_error>
#include <type_traits>

namespace correio::pst::escrita {

enum class ErroEscrita {
    // An offset or a size that the file layout cannot hold (past the largest
    // file offset, a block above BLOCO_ESCRITO_MAX, an entry of the wrong size).
    ForaDoFormato = 1,
    // A data stream longer than one data tree holds (1021 × 1021 blocks, or
    // more bytes than the 32-bit lcbTotal of its XXBLOCK counts).
    DadosDemais,
    // More subnodes in one node than a two-level subnode tree holds (173,400).
    SubnosDemais,
    // A message none of whose properties a PST can hold: its property context
    // would be empty, and a message without a property reads as none at all.
    SemPropriedades,
};

const std::error_category& categoria_escrita();
std::error_code make_error_code(ErroEscrita erro);

}  // namespace correio::pst::escrita

template <>
struct std::is_error_code_enum<correio::pst::escrita::ErroEscrita> : std::true_type {};
