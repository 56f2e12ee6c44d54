// Where the fields of the file header, B-tree pages, their entries and block
// trailers lie in each format, and how large a block is on disk: the reader,
// the writer and the audit take every offset from here.
#pragma once

#include <cstdint>
#include <optional>

#include "correio/pst/ndb/cabecalho.hpp"

namespace correio::pst::layout {

// The header: the same first fields in every format, then the root fields at
// offsets of their own, 32-bit in ANSI and 64-bit in the other formats.
constexpr uint32_t MAGICA = 0x4E444221;  // dwMagic, "!BDN"
constexpr uint64_t POS_CRC_PARCIAL = 4;
constexpr uint64_t POS_CLIENTE = 8;  // wMagicClient
constexpr uint64_t POS_WVER = 10;
constexpr uint64_t TAMANHO_CABECALHO = TAMANHO_MINIMO_PST;
// Both CRCs start after dwCRCPartial; the full one only in 64-bit headers.
constexpr uint64_t INICIO_CRC = 8;
constexpr uint64_t CRC_PARCIAL_COBRE = 471;
constexpr uint64_t CRC_COMPLETO_COBRE = 516;
constexpr uint64_t POS_CRC_COMPLETO = 524;

// wVer: which variant a header's version names. The first row that holds the
// version wins, so 36 is read as 4 KiB pages before the open Unicode range.
struct Versao {
    uint16_t de;
    uint16_t ate;
    FormatoPst formato;
};

constexpr Versao VERSOES[] = {
    {14, 15, FormatoPst::Ansi},
    {36, 36, FormatoPst::Unicode4k},
    {21, 0xFFFF, FormatoPst::Unicode},
};

constexpr std::optional<FormatoPst> formato_da_versao(uint16_t wVer) {
    for (const Versao& v : VERSOES) {
        if (wVer >= v.de && wVer <= v.ate) return v.formato;
    }
    return std::nullopt;
}

// What a new file states: the usual Unicode version, and the client version
// Outlook writes beside it.
constexpr uint16_t WVER_ESCRITO = 23;
constexpr uint16_t WVER_CLIENTE_ESCRITO = 19;
static_assert(formato_da_versao(WVER_ESCRITO) == FormatoPst::Unicode);

struct Cabecalho {
    uint8_t largura;  // bytes of a BID or a file offset
    uint64_t bidNextB;
    uint64_t bidNextP;
    uint64_t ibFileEof;
    uint64_t ibAMapLast;
    uint64_t cbAMapFree;
    uint64_t BREFNBT;
    uint64_t BREFBBT;
    uint64_t rgbFM;
    uint64_t bCryptMethod;
    bool crc_completo;  // dwCRCFull is there
};

constexpr Cabecalho CABECALHO_ANSI{4, 24, 28, 168, 172, 176, 184, 192, 204, 461, false};
constexpr Cabecalho CABECALHO_UNICODE{8, 516, 32, 184, 192, 200, 216, 232, 256, 513, true};

constexpr const Cabecalho& cabecalho(FormatoPst formato) {
    return formato == FormatoPst::Ansi ? CABECALHO_ANSI : CABECALHO_UNICODE;
}

struct Pagina {
    uint64_t tamanho;
    uint64_t area_entradas;
    uint64_t pos_cEnt;
    bool cEnt_16;  // cEnt and cEntMax are 16-bit in 4 KiB pages
    uint64_t pos_cbEnt;
    uint64_t pos_cLevel;
    uint64_t pos_ptype;
    uint64_t pos_crc;
    uint64_t pos_bid;  // the page's own BID in its trailer, 4 bytes in ANSI, else 8
    uint64_t crc_cobre;
    uint8_t tam_indice;    // BTENTRY and BBTENTRY
    uint8_t tam_folha_nbt;  // NBTENTRY
};

constexpr Pagina PAGINA_ANSI{512, 496, 496, false, 498, 499, 500, 508, 504, 500, 12, 16};
constexpr Pagina PAGINA_UNICODE{512, 488, 488, false, 490, 491, 496, 500, 504, 496, 24, 32};
constexpr Pagina PAGINA_4K{4096, 4056, 4056, true, 4060, 4061, 4072, 4076, 4080, 4072, 24, 32};

constexpr const Pagina& pagina(FormatoPst formato) {
    switch (formato) {
        case FormatoPst::Ansi: return PAGINA_ANSI;
        case FormatoPst::Unicode4k: return PAGINA_4K;
        default: return PAGINA_UNICODE;
    }
}

// The alternative CRC span of ANSI pages written by some clients.
constexpr uint64_t CRC_ANSI_CURTO = 496;
constexpr uint64_t ALINHAMENTO_PAGINA = 512;

struct Trailer {
    uint64_t tamanho;
    uint64_t pos_crc;
    uint64_t pos_bid;
    bool bid_64;
    uint64_t obrigatorio;  // bytes of the trailer that must lie inside the file
};

constexpr Trailer TRAILER_ANSI{12, 8, 4, false, 12};
constexpr Trailer TRAILER_UNICODE{16, 4, 8, true, 16};
constexpr Trailer TRAILER_4K{24, 4, 8, true, 20};
constexpr uint64_t POS_CB_INFLADO = 18;

constexpr const Trailer& trailer(FormatoPst formato) {
    switch (formato) {
        case FormatoPst::Ansi: return TRAILER_ANSI;
        case FormatoPst::Unicode4k: return TRAILER_4K;
        default: return TRAILER_UNICODE;
    }
}

constexpr bool largo(FormatoPst formato) { return formato != FormatoPst::Ansi; }

// Blocks start on this boundary and fill up to the next one.
constexpr uint64_t alinhamento_bloco(FormatoPst formato) { return formato == FormatoPst::Unicode4k ? 512 : 64; }

// The size on disk of a block of `cb` stored bytes: the data and the trailer,
// rounded up to the block alignment.
constexpr uint64_t tamanho_bloco(FormatoPst formato, uint64_t cb) {
    const uint64_t alinhamento = alinhamento_bloco(formato);
    return (cb + trailer(formato).tamanho + alinhamento - 1) / alinhamento * alinhamento;
}

// The fields of the three B-tree entries. ANSI stores BIDs and offsets in 4
// bytes, the other formats in 8 (a Unicode NBTENTRY pads its NID to 8).
struct Entrada {
    uint8_t largura;  // bytes of a BID or a file offset
    uint8_t bt_filho;  // BTENTRY: the offset of the child page (its BREF's ib)
    uint8_t bbt_ib;    // BBTENTRY: BREF (bid at 0, ib), then cb
    uint8_t bbt_cb;
    uint8_t bbt_lidos;  // the bytes of a BBTENTRY the reader needs
    uint8_t nbt_bidData;  // NBTENTRY: nid at 0, bidData, bidSub, nidParent
    uint8_t nbt_bidSub;
    uint8_t nbt_pai;
    uint8_t nbt_lidos;
};

constexpr Entrada ENTRADA_ANSI{4, 8, 4, 8, 10, 4, 8, 12, 16};
constexpr Entrada ENTRADA_UNICODE{8, 16, 8, 16, 18, 8, 16, 24, 28};

constexpr const Entrada& entrada(FormatoPst formato) {
    return formato == FormatoPst::Ansi ? ENTRADA_ANSI : ENTRADA_UNICODE;
}

}  // namespace correio::pst::layout
