// NIDs and HIDs: in both the low five bits name the type and the bits above
// them an index. The reader and the writer take their types, the well-known
// nodes and the bit work from here.
#pragma once

#include <cstdint>

#include "correio/pst/ndb/cabecalho.hpp"

namespace correio::pst {

// NID types.
inline constexpr uint8_t NID_TIPO_HID = 0x00;  // a heap item, never a node
inline constexpr uint8_t NID_TIPO_PASTA = 0x02;
inline constexpr uint8_t NID_TIPO_MENSAGEM = 0x04;
inline constexpr uint8_t NID_TIPO_HIERARQUIA = 0x0D;
inline constexpr uint8_t NID_TIPO_CONTEUDO = 0x0E;
inline constexpr uint8_t NID_TIPO_ASSOCIADO = 0x0F;
// Subnodes that hold long values and row matrices.
inline constexpr uint8_t NID_TIPO_LTP = 0x1F;

// Well-known nodes.
inline constexpr uint32_t NID_CAIXA = 0x21;  // the message store
inline constexpr uint32_t NID_MAPA_NOMES = 0x61;
inline constexpr uint32_t NID_RAIZ = 0x122;
// The table templates: the default layouts of a folder's hierarchy, contents
// and associated contents tables.
inline constexpr uint32_t NID_MODELO_HIERARQUIA = 0x60D;
inline constexpr uint32_t NID_MODELO_CONTEUDO = 0x60E;
inline constexpr uint32_t NID_MODELO_ASSOCIADO = 0x60F;
// Subnodes of a message.
inline constexpr uint32_t NID_TABELA_ANEXOS = 0x671;
inline constexpr uint32_t NID_TABELA_DESTINATARIOS = 0x692;

constexpr uint8_t tipo_nid(uint32_t nid) { return static_cast<uint8_t>(nid & 0x1F); }
constexpr uint32_t indice_nid(uint32_t nid) { return nid >> 5; }
constexpr uint32_t montar_nid(uint32_t indice, uint32_t tipo) { return indice << 5 | (tipo & 0x1F); }
// The node of another type with the same index (a folder's tables).
constexpr uint32_t nid_com_tipo(uint32_t nid, uint8_t tipo) { return (nid & ~uint32_t{0x1F}) | tipo; }

// A HNID names a heap item when its type is 0, else a subnode.
constexpr bool e_hid(uint32_t hnid) { return tipo_nid(hnid) == NID_TIPO_HID; }

struct PartesHid {
    uint32_t indice;
    uint32_t bloco;
};

// 4k-page stores give the item index 14 bits, the others 11.
constexpr PartesHid partes_do_hid(FormatoPst formato, uint32_t hid) {
    if (formato == FormatoPst::Unicode4k) return {(hid >> 5) & 0x3FFF, hid >> 19};
    return {(hid >> 5) & 0x7FF, hid >> 16};
}

// A HID in the 512-byte-page layout, the one the writer makes.
constexpr uint32_t montar_hid(uint32_t indice, uint32_t bloco) { return indice << 5 | bloco << 16; }

}  // namespace correio::pst
