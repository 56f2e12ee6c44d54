/*
 * Reads a PST or OST header from the start of the file bytes. The version field picks the format,
 * and that format's layout gives the offsets and width of the fields read after it. A wrong magic,
 * an unknown version or missing bytes give nothing, while a failed CRC or an unknown client still
 * gives a header, with valido false.
 */
#include "correio/pst/ndb/cabecalho.hpp"

#include <string>

#include "correio/bin/cursor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/layout.hpp"

namespace correio::pst {

namespace {

std::optional<uint32_t> crc_de(const bin::Leitor& leitor, uint64_t deslocamento, uint64_t comprimento) {
    auto fatia = leitor.fatia(deslocamento, comprimento);
    if (!fatia) return std::nullopt;
    return crc_pst(*fatia);
}

BREF ler_bref(bin::Cursor& cursor, unsigned largura) {
    const uint64_t bid = cursor.campo(largura);
    return BREF{bid, cursor.campo(largura)};
}

}  // namespace

std::optional<CabecalhoPst> ler_cabecalho(Bytes arquivo) {
    const bin::Leitor leitor(arquivo);
    bin::Cursor cursor(arquivo);
    const uint32_t magica = cursor.u32();
    const uint32_t crc_parcial = cursor.u32();
    const uint16_t cliente = cursor.u16();
    const uint16_t wVer = cursor.u16();
    if (!cursor.ok() || magica != layout::MAGICA) return std::nullopt;
    auto formato = layout::formato_da_versao(wVer);
    if (!formato) return std::nullopt;

    const layout::Cabecalho& campos = layout::cabecalho(*formato);
    CabecalhoPst cab;
    cab.wVer = wVer;
    cab.formato = *formato;

    // crc_de gives nothing when the range does not fit in the file, and an empty optional never
    // equals a number, so a short file counts as a CRC mismatch.
    bool crc_ok = crc_de(leitor, layout::INICIO_CRC, layout::CRC_PARCIAL_COBRE) == crc_parcial;
    if (crc_ok && campos.crc_completo) {
        auto crc_completo = leitor.u32(layout::POS_CRC_COMPLETO);
        crc_ok = crc_completo && crc_de(leitor, layout::INICIO_CRC, layout::CRC_COMPLETO_COBRE) == *crc_completo;
    }
    cab.ost = cliente == CLIENTE_OST;
    cab.valido = crc_ok && (cliente == CLIENTE_PST || cliente == CLIENTE_OST);

    cursor.ir(campos.ibFileEof);
    cab.ibFileEof = cursor.campo(campos.largura);
    cursor.ir(campos.BREFNBT);
    cab.BREFNBT = ler_bref(cursor, campos.largura);
    cursor.ir(campos.BREFBBT);
    cab.BREFBBT = ler_bref(cursor, campos.largura);
    cursor.ir(campos.bCryptMethod);
    const uint8_t cripto = cursor.u8();
    if (!cursor.ok()) return std::nullopt;
    // Values 0 to 2 are kept as read; 3 and above become CRIPTO_PERMUTACAO.
    cab.cripto = cripto >= 3 ? CRIPTO_PERMUTACAO : cripto;
    return cab;
}

}  // namespace correio::pst
