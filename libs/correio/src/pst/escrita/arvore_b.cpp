/*
 * Writes a B-tree into a PST file from the bottom up and returns the BREF of its root page.
 * `gravar_arvore_b` has `gravar_nivel` write the leaf pages, whose entries come from the caller's
 * callback by index. It then feeds each level's list of first keys and BREFs back in as the
 * entries of the level above, until a level fits in one page. Each page takes its space and its
 * page BID from the shared `ArquivoPst`, so pages written before a failure have already advanced
 * that state.
 */
#include <algorithm>

#include "correio/bin/escritor.hpp"
#include "paginas.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "pagina.hpp"

namespace correio::pst::escrita {

namespace {

const auto& L = layout::PAGINA_UNICODE;

struct EntradaIndice {
    uint64_t chave;
    BREF bref;
};

// One level of the tree, its pages in key order, entry i laid out by
// `escrever`; gives each page's first key and BREF, the entries of the level above.
Resultado<std::vector<EntradaIndice>> gravar_nivel(ArquivoPst& arquivo, uint8_t ptype, uint8_t nivel,
                                                   uint64_t total, uint8_t tamanho, const EscreverEntrada& escrever) {
    // Rounded down to whole entries: an area of 488 bytes with 24-byte entries holds 20.
    const size_t max = L.area_entradas / tamanho;
    std::vector<EntradaIndice> indice;
    std::vector<std::byte> entradas;
    entradas.reserve(max * tamanho);
    uint64_t i = 0;
    // The body runs once even when `total` is 0, so an empty tree still gets one leaf page and a
    // root to point at.
    do {
        const size_t quantas = static_cast<size_t>(std::min<uint64_t>(max, total - i));
        entradas.clear();
        bin::Escritor escritor(entradas);
        uint64_t primeira = 0;
        for (size_t j = 0; j < quantas; ++j) {
            const uint64_t chave = escrever(i + j, escritor);
            if (j == 0) primeira = chave;
        }
        // The callback must write exactly `tamanho` bytes per entry; the sum is checked before
        // space is taken in the file.
        if (entradas.size() != quantas * tamanho) return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
        auto ib = reservar_espaco(arquivo, TAMANHO_PAGINA, TAMANHO_PAGINA);
        if (!ib) return nucleo::falha(ib.erro());
        const uint64_t bid = arquivo.proxima_pagina++;
        Pagina pagina{};
        std::copy(entradas.begin(), entradas.end(), pagina.begin());
        pagina[L.pos_cEnt] = static_cast<std::byte>(quantas);
        pagina[L.pos_cEnt + 1] = static_cast<std::byte>(max);
        pagina[L.pos_cbEnt] = static_cast<std::byte>(tamanho);
        pagina[L.pos_cLevel] = static_cast<std::byte>(nivel);
        // The signature depends on both offset and BID, so the page can be closed only once both
        // are known.
        fechar_pagina(pagina, ptype, assinatura_bloco(*ib, bid), bid);
        if (auto gravado = gravar_em(arquivo, *ib, pagina); !gravado) return nucleo::falha(gravado.erro());
        indice.push_back({primeira, {bid, *ib}});
        i += quantas;
    } while (i < total);
    return indice;
}

}  // namespace

Resultado<BREF> gravar_arvore_b(ArquivoPst& arquivo, uint8_t ptype, uint64_t total, uint8_t cbEnt,
                                const EscreverEntrada& escrever) {
    if (cbEnt == 0) return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    auto indice = gravar_nivel(arquivo, ptype, 0, total, cbEnt, escrever);
    // With 20 entries per page, 45 leaf pages give 3 pages at level 1 and 1 at level 2, the root.
    // A failed level also ends the loop.
    for (uint8_t nivel = 1; indice && indice->size() > 1; ++nivel) {
        // The lambda reads this list by reference while `indice` is being replaced, so it is moved
        // out first.
        const std::vector<EntradaIndice> abaixo = std::move(*indice);
        indice = gravar_nivel(arquivo, ptype, nivel, abaixo.size(), TAMANHO_BTENTRY,
                              [&abaixo](uint64_t i, bin::Escritor& escritor) {
                                  const EntradaIndice& e = abaixo[static_cast<size_t>(i)];
                                  escritor.u64(e.chave);
                                  escritor.u64(e.bref.bid);
                                  escritor.u64(e.bref.ib);
                                  return e.chave;
                              });
    }
    if (!indice) return nucleo::falha(indice.erro());
    return indice->front().bref;
}

}  // namespace correio::pst::escrita
