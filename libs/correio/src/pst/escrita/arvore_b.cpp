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

}  // namespace

Resultado<BREF> gravar_arvore_b(ArquivoPst& arquivo, uint8_t ptype, std::span<const uint64_t> chaves,
                                Bytes entradas, uint8_t cbEnt) {
    if (cbEnt == 0 || entradas.size() != chaves.size() * cbEnt) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    std::vector<uint64_t> chaves_nivel(chaves.begin(), chaves.end());
    std::vector<std::byte> entradas_nivel(entradas.begin(), entradas.end());
    uint8_t tamanho = cbEnt;
    for (uint8_t nivel = 0;; ++nivel) {
        const size_t max = L.area_entradas / tamanho;
        std::vector<EntradaIndice> indice;
        size_t i = 0;
        do {
            const size_t quantas = std::min(max, chaves_nivel.size() - i);
            auto ib = reservar_espaco(arquivo, TAMANHO_PAGINA, TAMANHO_PAGINA);
            if (!ib) return nucleo::falha(ib.erro());
            const uint64_t bid = arquivo.proxima_pagina++;
            Pagina pagina{};
            std::copy_n(entradas_nivel.begin() + static_cast<ptrdiff_t>(i * tamanho), quantas * tamanho,
                        pagina.begin());
            pagina[L.pos_cEnt] = static_cast<std::byte>(quantas);
            pagina[L.pos_cEnt + 1] = static_cast<std::byte>(max);
            pagina[L.pos_cbEnt] = static_cast<std::byte>(tamanho);
            pagina[L.pos_cLevel] = static_cast<std::byte>(nivel);
            fechar_pagina(pagina, ptype, assinatura_bloco(*ib, bid), bid);
            if (auto gravado = gravar_em(arquivo, *ib, pagina); !gravado) return nucleo::falha(gravado.erro());
            indice.push_back({quantas > 0 ? chaves_nivel[i] : 0, {bid, *ib}});
            i += quantas;
        } while (i < chaves_nivel.size());

        if (indice.size() == 1) return indice[0].bref;
        chaves_nivel.clear();
        entradas_nivel.clear();
        bin::Escritor escritor(entradas_nivel);
        for (const EntradaIndice& e : indice) {
            chaves_nivel.push_back(e.chave);
            escritor.u64(e.chave);
            escritor.u64(e.bref.bid);
            escritor.u64(e.bref.ib);
        }
        tamanho = TAMANHO_BTENTRY;
    }
}

}  // namespace correio::pst::escrita
