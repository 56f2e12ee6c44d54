#include "correio/pst/ndb/bloco.hpp"

#include <libdeflate.h>
#include <zlib.h>

#include <array>
#include <limits>
#include <memory>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/layout.hpp"
#include "nucleo/processador.hpp"

namespace correio::pst {

namespace {

// The first two parts of the published mpbbCrypt table; the third (mpbbI) is
// the inverse of the first and is derived below.
constexpr std::array<uint8_t, 256> MPBB_R{{
    0x41, 0x36, 0x13, 0x62, 0xA8, 0x21, 0x6E, 0xBB, 0xF4, 0x16, 0xCC, 0x04, 0x7F, 0x64, 0xE8, 0x5D,
    0x1E, 0xF2, 0xCB, 0x2A, 0x74, 0xC5, 0x5E, 0x35, 0xD2, 0x95, 0x47, 0x9E, 0x96, 0x2D, 0x9A, 0x88,
    0x4C, 0x7D, 0x84, 0x3F, 0xDB, 0xAC, 0x31, 0xB6, 0x48, 0x5F, 0xF6, 0xC4, 0xD8, 0x39, 0x8B, 0xE7,
    0x23, 0x3B, 0x38, 0x8E, 0xC8, 0xC1, 0xDF, 0x25, 0xB1, 0x20, 0xA5, 0x46, 0x60, 0x4E, 0x9C, 0xFB,
    0xAA, 0xD3, 0x56, 0x51, 0x45, 0x7C, 0x55, 0x00, 0x07, 0xC9, 0x2B, 0x9D, 0x85, 0x9B, 0x09, 0xA0,
    0x8F, 0xAD, 0xB3, 0x0F, 0x63, 0xAB, 0x89, 0x4B, 0xD7, 0xA7, 0x15, 0x5A, 0x71, 0x66, 0x42, 0xBF,
    0x26, 0x4A, 0x6B, 0x98, 0xFA, 0xEA, 0x77, 0x53, 0xB2, 0x70, 0x05, 0x2C, 0xFD, 0x59, 0x3A, 0x86,
    0x7E, 0xCE, 0x06, 0xEB, 0x82, 0x78, 0x57, 0xC7, 0x8D, 0x43, 0xAF, 0xB4, 0x1C, 0xD4, 0x5B, 0xCD,
    0xE2, 0xE9, 0x27, 0x4F, 0xC3, 0x08, 0x72, 0x80, 0xCF, 0xB0, 0xEF, 0xF5, 0x28, 0x6D, 0xBE, 0x30,
    0x4D, 0x34, 0x92, 0xD5, 0x0E, 0x3C, 0x22, 0x32, 0xE5, 0xE4, 0xF9, 0x9F, 0xC2, 0xD1, 0x0A, 0x81,
    0x12, 0xE1, 0xEE, 0x91, 0x83, 0x76, 0xE3, 0x97, 0xE6, 0x61, 0x8A, 0x17, 0x79, 0xA4, 0xB7, 0xDC,
    0x90, 0x7A, 0x5C, 0x8C, 0x02, 0xA6, 0xCA, 0x69, 0xDE, 0x50, 0x1A, 0x11, 0x93, 0xB9, 0x52, 0x87,
    0x58, 0xFC, 0xED, 0x1D, 0x37, 0x49, 0x1B, 0x6A, 0xE0, 0x29, 0x33, 0x99, 0xBD, 0x6C, 0xD9, 0x94,
    0xF3, 0x40, 0x54, 0x6F, 0xF0, 0xC6, 0x73, 0xB8, 0xD6, 0x3E, 0x65, 0x18, 0x44, 0x1F, 0xDD, 0x67,
    0x10, 0xF1, 0x0C, 0x19, 0xEC, 0xAE, 0x03, 0xA1, 0x14, 0x7B, 0xA9, 0x0B, 0xFF, 0xF8, 0xA3, 0xC0,
    0xA2, 0x01, 0xF7, 0x2E, 0xBC, 0x24, 0x68, 0x75, 0x0D, 0xFE, 0xBA, 0x2F, 0xB5, 0xD0, 0xDA, 0x3D,
}};
constexpr std::array<uint8_t, 256> MPBB_S{{
    0x14, 0x53, 0x0F, 0x56, 0xB3, 0xC8, 0x7A, 0x9C, 0xEB, 0x65, 0x48, 0x17, 0x16, 0x15, 0x9F, 0x02,
    0xCC, 0x54, 0x7C, 0x83, 0x00, 0x0D, 0x0C, 0x0B, 0xA2, 0x62, 0xA8, 0x76, 0xDB, 0xD9, 0xED, 0xC7,
    0xC5, 0xA4, 0xDC, 0xAC, 0x85, 0x74, 0xD6, 0xD0, 0xA7, 0x9B, 0xAE, 0x9A, 0x96, 0x71, 0x66, 0xC3,
    0x63, 0x99, 0xB8, 0xDD, 0x73, 0x92, 0x8E, 0x84, 0x7D, 0xA5, 0x5E, 0xD1, 0x5D, 0x93, 0xB1, 0x57,
    0x51, 0x50, 0x80, 0x89, 0x52, 0x94, 0x4F, 0x4E, 0x0A, 0x6B, 0xBC, 0x8D, 0x7F, 0x6E, 0x47, 0x46,
    0x41, 0x40, 0x44, 0x01, 0x11, 0xCB, 0x03, 0x3F, 0xF7, 0xF4, 0xE1, 0xA9, 0x8F, 0x3C, 0x3A, 0xF9,
    0xFB, 0xF0, 0x19, 0x30, 0x82, 0x09, 0x2E, 0xC9, 0x9D, 0xA0, 0x86, 0x49, 0xEE, 0x6F, 0x4D, 0x6D,
    0xC4, 0x2D, 0x81, 0x34, 0x25, 0x87, 0x1B, 0x88, 0xAA, 0xFC, 0x06, 0xA1, 0x12, 0x38, 0xFD, 0x4C,
    0x42, 0x72, 0x64, 0x13, 0x37, 0x24, 0x6A, 0x75, 0x77, 0x43, 0xFF, 0xE6, 0xB4, 0x4B, 0x36, 0x5C,
    0xE4, 0xD8, 0x35, 0x3D, 0x45, 0xB9, 0x2C, 0xEC, 0xB7, 0x31, 0x2B, 0x29, 0x07, 0x68, 0xA3, 0x0E,
    0x69, 0x7B, 0x18, 0x9E, 0x21, 0x39, 0xBE, 0x28, 0x1A, 0x5B, 0x78, 0xF5, 0x23, 0xCA, 0x2A, 0xB0,
    0xAF, 0x3E, 0xFE, 0x04, 0x8C, 0xE7, 0xE5, 0x98, 0x32, 0x95, 0xD3, 0xF6, 0x4A, 0xE8, 0xA6, 0xEA,
    0xE9, 0xF3, 0xD5, 0x2F, 0x70, 0x20, 0xF2, 0x1F, 0x05, 0x67, 0xAD, 0x55, 0x10, 0xCE, 0xCD, 0xE3,
    0x27, 0x3B, 0xDA, 0xBA, 0xD7, 0xC2, 0x26, 0xD4, 0x91, 0x1D, 0xD2, 0x1C, 0x22, 0x33, 0xF8, 0xFA,
    0xF1, 0x5A, 0xEF, 0xCF, 0x90, 0xB6, 0x8B, 0xB5, 0xBD, 0xC0, 0xBF, 0x08, 0x97, 0x1E, 0x6C, 0xE2,
    0x61, 0xE0, 0xC6, 0xC1, 0x59, 0xAB, 0xBB, 0x58, 0xDE, 0x5F, 0xDF, 0x60, 0x79, 0x7E, 0xB2, 0x8A,
}};

constexpr std::array<uint8_t, 256> inverter(const std::array<uint8_t, 256>& tabela) {
    std::array<uint8_t, 256> inversa{};
    for (size_t i = 0; i < 256; ++i) inversa[tabela[i]] = static_cast<uint8_t>(i);
    return inversa;
}

constexpr std::array<uint8_t, 256> MPBB_I = inverter(MPBB_R);

// Every byte through a 256-entry table. A byte at a time this was about a
// tenth of a save; 64 at a time it hardly shows.
// `de` and `para` are the same size, and the same bytes or apart.
void trocar_simples(Bytes de, std::span<std::byte> para, const std::array<uint8_t, 256>& tabela) {
    for (size_t i = 0; i < de.size(); ++i) para[i] = static_cast<std::byte>(tabela[static_cast<uint8_t>(de[i])]);
}

#ifdef QUORIX_VBMI

// One vpermi2b looks a byte up among 128 entries by its low seven bits; two of
// them cover the table, and each byte's top bit picks between their answers.
struct TabelaVbmi {
    __m512i t0, t1, t2, t3;
};

QUORIX_ALVO_VBMI inline __m512i trocar_64(const TabelaVbmi& t, __m512i x) {
    const __m512i baixa = _mm512_permutex2var_epi8(t.t0, x, t.t1);
    const __m512i alta = _mm512_permutex2var_epi8(t.t2, x, t.t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), baixa, alta);
}

QUORIX_ALVO_VBMI void trocar_vbmi(Bytes de, std::span<std::byte> para, const std::array<uint8_t, 256>& tabela) {
    const TabelaVbmi t{_mm512_loadu_si512(tabela.data()), _mm512_loadu_si512(tabela.data() + 64),
                       _mm512_loadu_si512(tabela.data() + 128), _mm512_loadu_si512(tabela.data() + 192)};
    const std::byte* p = de.data();
    std::byte* q = para.data();
    size_t resto = de.size();
    for (; resto >= 64; p += 64, q += 64, resto -= 64) _mm512_storeu_si512(q, trocar_64(t, _mm512_loadu_si512(p)));
    if (resto > 0) {
        const __mmask64 mascara = (__mmask64{1} << resto) - 1;
        _mm512_mask_storeu_epi8(q, mascara, trocar_64(t, _mm512_maskz_loadu_epi8(mascara, p)));
    }
}
#endif

void trocar(Bytes de, std::span<std::byte> para, const std::array<uint8_t, 256>& tabela) {
#ifdef QUORIX_VBMI
    if (nucleo::tem_avx512_vbmi()) return trocar_vbmi(de, para, tabela);
#endif
    trocar_simples(de, para, tabela);
}

// Inflates `entrada` into at most `limite` bytes. Gives nothing when the stream
// is broken before producing anything usable; a stream that would run past
// the limit is cut there and reported as such.
struct Inflado {
    std::vector<std::byte> dados;
    bool completo = false;  // the stream ended cleanly within the limit
};

std::optional<Inflado> inflar(Bytes entrada, int janela_bits, uint64_t capacidade, uint64_t limite) {
    z_stream z{};
    if (inflateInit2(&z, janela_bits) != Z_OK) return std::nullopt;
    Inflado saida;
    saida.dados.resize(static_cast<size_t>(std::min(std::max<uint64_t>(capacidade, 1), limite)));
    z.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(entrada.data()));
    z.avail_in = static_cast<uInt>(entrada.size());
    size_t produzidos = 0;
    int rc = Z_OK;
    while (true) {
        if (produzidos == saida.dados.size()) {
            if (saida.dados.size() >= limite) break;
            saida.dados.resize(static_cast<size_t>(std::min<uint64_t>(limite, saida.dados.size() * 2)));
        }
        z.next_out = reinterpret_cast<Bytef*>(saida.dados.data() + produzidos);
        z.avail_out = static_cast<uInt>(saida.dados.size() - produzidos);
        rc = inflate(&z, Z_NO_FLUSH);
        produzidos = saida.dados.size() - z.avail_out;
        if (rc != Z_OK) break;
        if (z.avail_in == 0 && z.avail_out != 0) break;  // input used up without an end
    }
    inflateEnd(&z);
    saida.dados.resize(produzidos);
    saida.completo = rc == Z_STREAM_END;
    if (!saida.completo && rc != Z_OK && rc != Z_BUF_ERROR) return std::nullopt;
    if (!saida.completo && produzidos == 0) return std::nullopt;
    return saida;
}

constexpr int JANELA_ZLIB = 15;
constexpr int JANELA_DEFLATE = -15;

// A sound block inflates to exactly its stated size, which is what a
// whole-buffer inflater wants: libdeflate does it two to three times faster
// than zlib's streaming inflate, and most of a compressed file's diagnosis is
// spent here. Gives false on any fault, leaving `saida` undefined.
bool inflar_exato(Bytes entrada, std::span<std::byte> saida) {
    // The scratch tables are per thread: a decompressor must not be shared,
    // and allocating one per block would cost as much as a small inflation.
    thread_local const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        descompressor{libdeflate_alloc_decompressor(), &libdeflate_free_decompressor};
    if (!descompressor) return false;
    // No room for the actual size: libdeflate then fails unless the stream
    // gives exactly `saida.size()` bytes.
    if (libdeflate_zlib_decompress(descompressor.get(), entrada.data(), entrada.size(), saida.data(), saida.size(),
                                   nullptr) == LIBDEFLATE_SUCCESS) {
        return true;
    }
    return libdeflate_deflate_decompress(descompressor.get(), entrada.data(), entrada.size(), saida.data(),
                                         saida.size(), nullptr) == LIBDEFLATE_SUCCESS;
}

// The inflated data of a compressed block. Nothing when neither a zlib nor a
// raw deflate stream gives anything.
std::optional<std::vector<std::byte>> descomprimir(Bytes entrada, uint16_t cb_inflado, bool& integro) {
    std::vector<std::byte> saida(cb_inflado);
    if (inflar_exato(entrada, saida)) return saida;
    // A damaged stream: zlib's streaming inflate keeps what came out before
    // the fault. A stream longer than stated is cut one byte past it: enough
    // to see it is wrong, never a way to blow a small block up into gigabytes.
    const uint64_t limite = uint64_t{cb_inflado} + 1;
    auto zlib = inflar(entrada, JANELA_ZLIB, cb_inflado, limite);
    if (zlib && zlib->completo && zlib->dados.size() == cb_inflado) return std::move(zlib->dados);
    auto cru = inflar(entrada, JANELA_DEFLATE, cb_inflado, limite);
    if (cru && cru->completo && cru->dados.size() == cb_inflado) return std::move(cru->dados);
    // Neither gave the stated length: keep what was inflated rather than lose
    // the block, and say it is not intact.
    auto& melhor = zlib ? zlib : cru;
    if (!melhor) return std::nullopt;
    if (melhor->dados.size() > cb_inflado) melhor->dados.resize(cb_inflado);
    integro = false;
    return std::move(melhor->dados);
}

}  // namespace

uint64_t tamanho_bloco(FormatoPst formato, uint16_t cb) { return layout::tamanho_bloco(formato, cb); }

uint64_t tamanho_trailer(FormatoPst formato) { return layout::trailer(formato).tamanho; }

uint16_t assinatura_bloco(uint64_t ib, uint64_t bid) {
    uint32_t x = static_cast<uint32_t>(ib ^ bid);
    return static_cast<uint16_t>(x ^ (x >> 16));
}

namespace {

// The trailer of a block of `cb` stored bytes, from a view of the file that
// starts at the block and may end before the block's aligned end.
std::optional<TrailerBloco> trailer_em(FormatoPst formato, Bytes bloco, uint16_t cb) {
    const auto& tl = layout::trailer(formato);
    const uint64_t pos = tamanho_bloco(formato, cb) - tl.tamanho;
    bin::Leitor leitor(bloco);
    if (!leitor.contem(pos, tl.obrigatorio)) return std::nullopt;
    TrailerBloco t;
    t.cb = *leitor.u16(pos);
    t.wSig = *leitor.u16(pos + 2);
    t.dwCRC = *leitor.u32(pos + tl.pos_crc);
    t.bid = tl.bid_64 ? *leitor.u64(pos + tl.pos_bid) : *leitor.u32(pos + tl.pos_bid);
    if (formato == FormatoPst::Unicode4k) t.cb_inflado = *leitor.u16(pos + layout::POS_CB_INFLADO);
    return t;
}

bool trailer_confere(const std::optional<TrailerBloco>& t, Bytes armazenado, uint64_t ib, uint16_t cb, uint64_t bid) {
    if (!t || t->cb != cb || (t->bid | 1) != (bid | 1) || t->wSig != assinatura_bloco(ib, t->bid)) {
        return false;
    }
    return crc_pst(armazenado) == t->dwCRC;
}

// A block's stored bytes and its trailer, as they lie in the file.
struct Trazido {
    Bytes armazenado;
    std::optional<TrailerBloco> trailer;
};

// Reads the block at ib, trailer and padding included (up to the end of the
// file), through the Ndb's reader into `buffer` when it has one, else
// borrowed from the view. Nothing when the stored bytes lie past the end.
std::optional<Trazido> trazer_bloco(const Ndb& ndb, uint64_t ib, uint16_t cb, std::vector<std::byte>& buffer) {
    const uint64_t tamanho = ndb.dados.size();
    if (!bin::cabe(tamanho, ib, cb)) return std::nullopt;
    const auto inteiro = static_cast<size_t>(std::min(tamanho_bloco(ndb.formato(), cb), tamanho - ib));
    Bytes bytes;
    if (ndb.ler_trecho) {
        buffer.resize(inteiro);
        ndb.ler_trecho(ib, buffer);
        bytes = buffer;
    } else {
        bytes = ndb.dados.subspan(static_cast<size_t>(ib), inteiro);
    }
    return Trazido{bytes.first(cb), trailer_em(ndb.formato(), bytes, cb)};
}

}  // namespace

std::optional<TrailerBloco> ler_trailer_bloco(const Ndb& ndb, uint64_t ib, uint16_t cb) {
    if (ib >= ndb.dados.size()) return std::nullopt;
    const uint64_t resto = ndb.dados.size() - ib;
    return trailer_em(ndb.formato(), ndb.dados.subspan(static_cast<size_t>(ib), static_cast<size_t>(resto)), cb);
}

bool bloco_confere(const Ndb& ndb, uint64_t ib, uint16_t cb, uint64_t bid) {
    // Only checked, never kept: one buffer per thread serves every block.
    thread_local std::vector<std::byte> buffer;
    const auto trazido = trazer_bloco(ndb, ib, cb, buffer);
    return trazido && trailer_confere(trazido->trailer, trazido->armazenado, ib, cb, bid);
}

void decodificar_permutacao(std::span<std::byte> dados) { trocar(dados, dados, MPBB_I); }

void codificar_permutacao(std::span<std::byte> dados) { trocar(dados, dados, MPBB_R); }

void codificar_permutacao(Bytes origem, std::span<std::byte> destino) {
    trocar(origem, destino.first(origem.size()), MPBB_R);
}

void decodificar_ciclico(std::span<std::byte> dados, uint32_t chave) {
    uint16_t w = static_cast<uint16_t>(chave ^ (chave >> 16));
    for (auto& byte : dados) {
        uint8_t b = static_cast<uint8_t>(byte);
        b = static_cast<uint8_t>(b + w);
        b = MPBB_R[b];
        b = static_cast<uint8_t>(b + (w >> 8));
        b = MPBB_S[b];
        b = static_cast<uint8_t>(b - (w >> 8));
        b = MPBB_I[b];
        b = static_cast<uint8_t>(b - w);
        byte = static_cast<std::byte>(b);
        ++w;
    }
}

std::optional<BlocoVisto> ver_bloco(const Ndb& ndb, uint64_t bid) {
    const EntradaBloco* entrada = ndb.bloco(bid);
    if (!entrada) return std::nullopt;
    BlocoVisto visto;
    const auto trazido = trazer_bloco(ndb, entrada->ib, entrada->cb, visto.proprios);
    if (!trazido) return std::nullopt;
    visto.integro = trailer_confere(trazido->trailer, trazido->armazenado, entrada->ib, entrada->cb, bid);
    // Read bytes are this block's own: the trailer goes, the stored bytes stay.
    const bool lido = static_cast<bool>(ndb.ler_trecho);
    if (lido) visto.proprios.resize(entrada->cb);
    visto.dados = lido ? Bytes(visto.proprios) : trazido->armazenado;

    const auto& trailer = trazido->trailer;
    const bool cifrado = !bid_interno(bid) && (ndb.cripto() == CRIPTO_PERMUTACAO || ndb.cripto() == CRIPTO_CICLICA);
    const bool comprimido = ndb.formato() == FormatoPst::Unicode4k && trailer && entrada->cb < trailer->cb_inflado;
    if (!cifrado && !comprimido) return visto;

    // A compressed block that is not encoded is inflated straight from where it lies.
    if (cifrado) {
        if (!lido) visto.proprios.assign(visto.dados.begin(), visto.dados.end());
        if (ndb.cripto() == CRIPTO_PERMUTACAO) decodificar_permutacao(visto.proprios);
        else decodificar_ciclico(visto.proprios, static_cast<uint32_t>(bid));
    }
    if (comprimido) {
        auto inflado = descomprimir(cifrado || lido ? Bytes(visto.proprios) : visto.dados, trailer->cb_inflado,
                                    visto.integro);
        if (!inflado) return std::nullopt;
        visto.proprios = std::move(*inflado);
    }
    visto.dados = visto.proprios;
    return visto;
}

std::optional<BlocoLido> ler_bloco(const Ndb& ndb, uint64_t bid) {
    auto visto = ver_bloco(ndb, bid);
    if (!visto) return std::nullopt;
    BlocoLido lido;
    lido.integro = visto->integro;
    // A decoded block is handed over; a borrowed one is copied once.
    if (visto->proprios.empty() && !visto->dados.empty()) lido.dados.assign(visto->dados.begin(), visto->dados.end());
    else lido.dados = std::move(visto->proprios);
    return lido;
}

}  // namespace correio::pst
