// Where the fields of a table context lie, and how wide a cell is: the reader
// and the writer of table contexts take them from here, the way both take the
// property context's inline rule from pc.hpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ltp/tags.hpp"
#include "correio/pst/ndb/cabecalho.hpp"

namespace correio::pst {

inline constexpr uint32_t TAG_ID_LINHA = uint32_t{PR_LTP_ROW_ID} << 16 | PT_LONG;          // row id column
inline constexpr uint32_t TAG_VERSAO_LINHA = uint32_t{PR_LTP_ROW_VERSION} << 16 | PT_LONG;  // row version column

// Types whose value sits in the row's cell itself, with their widths; every
// other type's cell holds a 4-byte HNID.
constexpr std::optional<uint8_t> largura_fixa_tc(uint16_t tipo) {
    switch (tipo) {
        case PT_SHORT: return 2;
        case PT_LONG:
        case PT_FLOAT:
        case PT_ERROR: return 4;
        case PT_DOUBLE:
        case PT_CURRENCY:
        case PT_APPTIME:
        case PT_I8:
        case PT_SYSTIME: return 8;
        case PT_BOOLEAN: return 1;
        default: return std::nullopt;
    }
}

// Cell size of a property type: 8, 4 (variable types hold an HNID), 2 or 1.
constexpr uint8_t tamanho_celula(uint16_t tipo) { return largura_fixa_tc(tipo).value_or(4); }

}  // namespace correio::pst

namespace correio::pst::layout {

// TCINFO: bType, cCols, rgib (the ends of the 8- and 4-byte, 2-byte and
// 1-byte cells, and the row size), hidRowIndex, hnidRows, hidIndex, then
// cCols TCOLDESCs (tag, ibData, cbData, iBit).
constexpr size_t TCINFO_POS_CCOLS = 1;
constexpr size_t TCINFO_POS_TCI_1B = 6;  // where the cell-existence bitmap starts
constexpr size_t TCINFO_POS_TCI_BM = 8;  // the row size
constexpr size_t TCINFO_POS_HID_INDICE = 10;  // hidRowIndex
constexpr size_t TCINFO_POS_LINHAS = 14;      // hnidRows
constexpr size_t TCINFO_LIDO = 18;            // the fields the reader needs
constexpr size_t TAMANHO_TCINFO = 22;         // up to the first TCOLDESC
constexpr size_t TAMANHO_TCOLDESC = 8;

// The row index is a BTH from dwRowID to dwRowIndex, the row's place in the
// matrix: 4 bytes in Unicode files, 2 in ANSI ones.
constexpr uint8_t CHAVE_INDICE_LINHAS = 4;
constexpr uint8_t dados_indice_linhas(FormatoPst formato) { return formato == FormatoPst::Ansi ? 2 : 4; }

}  // namespace correio::pst::layout
