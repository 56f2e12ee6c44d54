#include "correio/pst/ndb/cabecalho.hpp"

#include <string>

#include "correio/bin/leitor.hpp"

namespace correio::pst {

namespace {

// Where each variant keeps the fields the reader uses.
struct LayoutCabecalho {
    uint64_t ibFileEof;
    uint64_t nbt;
    uint64_t bbt;
    uint64_t cripto;
    bool largo;  // 64-bit BIDs and offsets
};

constexpr LayoutCabecalho LAYOUT_ANSI{168, 184, 192, 461, false};
constexpr LayoutCabecalho LAYOUT_UNICODE{184, 216, 232, 513, true};

constexpr uint64_t INICIO_CRC = 8;
constexpr uint64_t CRC_PARCIAL_TAM = 471;
constexpr uint64_t CRC_COMPLETO_TAM = 516;
constexpr uint64_t POS_CRC_COMPLETO = 524;

std::optional<FormatoPst> formato_da_versao(uint16_t wVer) {
    if (wVer == 14 || wVer == 15) return FormatoPst::Ansi;
    if (wVer == 36) return FormatoPst::Unicode4k;
    if (wVer >= 21) return FormatoPst::Unicode;
    return std::nullopt;
}

std::optional<uint32_t> crc_de(const bin::Leitor& leitor, uint64_t deslocamento, uint64_t comprimento) {
    auto fatia = leitor.fatia(deslocamento, comprimento);
    if (!fatia) return std::nullopt;
    return crc_pst(*fatia);
}

std::optional<BREF> ler_bref(const bin::Leitor& leitor, uint64_t pos, bool largo) {
    if (largo) {
        auto bid = leitor.u64(pos);
        auto ib = leitor.u64(pos + 8);
        if (!bid || !ib) return std::nullopt;
        return BREF{*bid, *ib};
    }
    auto bid = leitor.u32(pos);
    auto ib = leitor.u32(pos + 4);
    if (!bid || !ib) return std::nullopt;
    return BREF{*bid, *ib};
}

}  // namespace

std::optional<CabecalhoPst> ler_cabecalho(Bytes arquivo) {
    bin::Leitor leitor(arquivo);
    auto magica = leitor.fatia(0, 4);
    if (!magica || (*magica)[0] != std::byte{'!'} || (*magica)[1] != std::byte{'B'} ||
        (*magica)[2] != std::byte{'D'} || (*magica)[3] != std::byte{'N'}) {
        return std::nullopt;
    }
    auto cliente = leitor.u16(8);
    auto wVer = leitor.u16(10);
    auto crc_parcial = leitor.u32(4);
    if (!cliente || !wVer || !crc_parcial) return std::nullopt;
    auto formato = formato_da_versao(*wVer);
    if (!formato) return std::nullopt;

    const LayoutCabecalho& layout = *formato == FormatoPst::Ansi ? LAYOUT_ANSI : LAYOUT_UNICODE;
    CabecalhoPst cab;
    cab.wVer = *wVer;
    cab.formato = *formato;

    bool crc_ok = crc_de(leitor, INICIO_CRC, CRC_PARCIAL_TAM) == *crc_parcial;
    if (crc_ok && layout.largo) {
        auto crc_completo = leitor.u32(POS_CRC_COMPLETO);
        crc_ok = crc_completo && crc_de(leitor, INICIO_CRC, CRC_COMPLETO_TAM) == *crc_completo;
    }
    cab.ost = *cliente == CLIENTE_OST;
    cab.valido = crc_ok && (*cliente == CLIENTE_PST || *cliente == CLIENTE_OST);

    auto eof = leitor.campo(layout.ibFileEof, layout.largo ? 8 : 4);
    auto nbt = ler_bref(leitor, layout.nbt, layout.largo);
    auto bbt = ler_bref(leitor, layout.bbt, layout.largo);
    auto cripto = leitor.u8(layout.cripto);
    if (!eof || !nbt || !bbt || !cripto) return std::nullopt;
    cab.ibFileEof = *eof;
    cab.BREFNBT = *nbt;
    cab.BREFBBT = *bbt;
    cab.cripto = *cripto >= 3 ? CRIPTO_PERMUTACAO : *cripto;
    return cab;
}

}  // namespace correio::pst
