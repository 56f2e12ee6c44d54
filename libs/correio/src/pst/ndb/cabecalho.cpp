#include "correio/pst/ndb/cabecalho.hpp"

#include <string>

#include "correio/bin/cursor.hpp"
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

BREF ler_bref(bin::Cursor& cursor, bool largo) {
    const unsigned largura = largo ? 8 : 4;
    const uint64_t bid = cursor.campo(largura);
    return BREF{bid, cursor.campo(largura)};
}

}  // namespace

std::optional<CabecalhoPst> ler_cabecalho(Bytes arquivo) {
    const bin::Leitor leitor(arquivo);
    bin::Cursor cursor(arquivo);
    const Bytes magica = cursor.fatia(4);
    const uint32_t crc_parcial = cursor.u32();
    const uint16_t cliente = cursor.u16();
    const uint16_t wVer = cursor.u16();
    if (!cursor.ok() || magica[0] != std::byte{'!'} || magica[1] != std::byte{'B'} || magica[2] != std::byte{'D'} ||
        magica[3] != std::byte{'N'}) {
        return std::nullopt;
    }
    auto formato = formato_da_versao(wVer);
    if (!formato) return std::nullopt;

    const LayoutCabecalho& layout = *formato == FormatoPst::Ansi ? LAYOUT_ANSI : LAYOUT_UNICODE;
    CabecalhoPst cab;
    cab.wVer = wVer;
    cab.formato = *formato;

    bool crc_ok = crc_de(leitor, INICIO_CRC, CRC_PARCIAL_TAM) == crc_parcial;
    if (crc_ok && layout.largo) {
        auto crc_completo = leitor.u32(POS_CRC_COMPLETO);
        crc_ok = crc_completo && crc_de(leitor, INICIO_CRC, CRC_COMPLETO_TAM) == *crc_completo;
    }
    cab.ost = cliente == CLIENTE_OST;
    cab.valido = crc_ok && (cliente == CLIENTE_PST || cliente == CLIENTE_OST);

    cursor.ir(layout.ibFileEof);
    cab.ibFileEof = cursor.campo(layout.largo ? 8 : 4);
    cursor.ir(layout.nbt);
    cab.BREFNBT = ler_bref(cursor, layout.largo);
    cursor.ir(layout.bbt);
    cab.BREFBBT = ler_bref(cursor, layout.largo);
    cursor.ir(layout.cripto);
    const uint8_t cripto = cursor.u8();
    if (!cursor.ok()) return std::nullopt;
    cab.cripto = cripto >= 3 ? CRIPTO_PERMUTACAO : cripto;
    return cab;
}

}  // namespace correio::pst
