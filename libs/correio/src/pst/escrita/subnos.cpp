/*
 * Turns the subnode lists collected in memory into blocks of the new file, bottom up: a subnode's
 * data and its own children are written first, because the leaf block above them needs their BIDs.
 * The entries of a level are sorted by NID and cut into leaf blocks, with one index block over
 * them when there are several. The whole tree is checked before the first write, and the writing
 * step relies on that check for its sizes.
 */
#include "subnos.hpp"

#include <algorithm>

#include "correio/bin/escritor.hpp"
#include "correio/pst/ndb/blocos_internos.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst::escrita {

namespace {

// The writer makes wide files only.
constexpr const interno::Subnos& FORMA = interno::SUBNOS_LARGO;

struct EntradaSl {
    uint32_t nid = 0;
    uint64_t bidData = 0;
    uint64_t bidSub = 0;
};


// The count field has 16 bits; the cast loses nothing while callers stay within SLBLOCO_MAX and
// SIBLOCO_MAX. Zeros fill the header from the end of the count to FORMA.cabecalho, where the
// entries begin.
std::vector<std::byte> cabecalho_bloco(uint8_t cLevel, size_t entradas, size_t tamanho_entrada) {
    std::vector<std::byte> bloco;
    bloco.reserve(FORMA.cabecalho + entradas * tamanho_entrada);
    bin::Escritor escritor(bloco);
    escritor.u8(interno::BTYPE_SUBNOS);
    escritor.u8(cLevel);
    escritor.u16(static_cast<uint16_t>(entradas));
    escritor.zeros(FORMA.cabecalho - interno::POS_CENT - 2);  // dwPadding
    return bloco;
}

ResultadoBid gravar_nivel(const ListaSubnos& lista, ArquivoPst& arquivo) {
    std::vector<EntradaSl> entradas;
    entradas.reserve(lista.subnos.size());
    for (const Subno& subno : lista.subnos) {
        // Every SLENTRY names a data block, which other readers open: an
        // empty stream is one empty block, never BID 0.
        auto bidData = !subno.pedacos.empty() ? gravar_dados(arquivo, subno.pedacos)
                       : subno.adiados        ? gravar_adiados(arquivo, *subno.adiados)
                       : !subno.fluxo.empty() ? gravar_fluxo(arquivo, subno.fluxo)
                                              : gravar_bloco(arquivo, Bytes{}, false);
        if (!bidData) return bidData;
        // Recursion gives 0 for a subnode without children, and that 0 goes into its entry as
        // bidSub.
        auto bidSub = gravar_nivel(subno.filhos, arquivo);
        if (!bidSub) return bidSub;
        entradas.push_back({subno.nid, *bidData, *bidSub});
    }
    if (entradas.empty()) return uint64_t{0};
    // Subnodes may be added in an order other than that of their NIDs, but lookups in the tree go
    // by ascending key.
    std::stable_sort(entradas.begin(), entradas.end(),
                     [](const EntradaSl& a, const EntradaSl& b) { return a.nid < b.nid; });

    struct EntradaSi {
        uint32_t nid;
        uint64_t bid;
    };
    std::vector<EntradaSi> folhas;
    // For example, 341 entries give a leaf of 340 and a leaf of 1. Each leaf is later indexed by
    // its first, and so lowest, NID.
    for (size_t i = 0; i < entradas.size(); i += SLBLOCO_MAX) {
        const size_t fim = std::min<size_t>(entradas.size(), i + SLBLOCO_MAX);
        auto bloco = cabecalho_bloco(interno::NIVEL_SLBLOCK, fim - i, FORMA.slentry);
        bin::Escritor escritor(bloco);
        for (size_t j = i; j < fim; ++j) {
            escritor.u64(entradas[j].nid);
            escritor.u64(entradas[j].bidData);
            escritor.u64(entradas[j].bidSub);
        }
        auto bid = gravar_bloco(arquivo, bloco, true);
        if (!bid) return bid;
        folhas.push_back({entradas[i].nid, *bid});
    }
    // A lone leaf is itself the root of the tree, so up to 340 subnodes need no SIBLOCK.
    if (folhas.size() == 1) return folhas[0].bid;

    auto bloco = cabecalho_bloco(interno::NIVEL_SIBLOCK, folhas.size(), FORMA.sientry);
    bin::Escritor escritor(bloco);
    for (const EntradaSi& folha : folhas) {
        escritor.u64(folha.nid);
        escritor.u64(folha.bid);
    }
    return gravar_bloco(arquivo, bloco, true);
}

}  // namespace

// The counter starts at 0, so the first call gives 1024 and the next 1025.
uint32_t ListaSubnos::tomar_indice() {
    const uint32_t indice = std::max(proximo_indice, PRIMEIRO_INDICE_SUBNO);
    proximo_indice = indice + 1;
    return indice;
}

uint32_t ListaSubnos::novo_nid(uint32_t tipo) { return montar_nid(tomar_indice(), tipo); }

// The limit on the count holds for each list by itself, not for the sum over the tree.
std::error_code conferir_subnos(const ListaSubnos& lista) {
    if (lista.subnos.size() > SUBNOS_MAX) return make_error_code(ErroEscrita::SubnosDemais);
    for (const Subno& subno : lista.subnos) {
        if (auto erro = conferir_dados(subno.pedacos)) return erro;
        if (auto erro = conferir_fluxo(subno.fluxo)) return erro;
        if (auto erro = conferir_tamanho_fluxo(subno.tamanho_adiado)) return erro;
        if (auto erro = conferir_subnos(subno.filhos)) return erro;
    }
    return {};
}

ResultadoBid gravar_subnos(const ListaSubnos& subnos, ArquivoPst& arquivo) {
    // gravar_nivel writes as it goes, so a refusal found there would leave blocks already in the
    // file.
    if (auto erro = conferir_subnos(subnos)) return nucleo::falha(erro);
    return gravar_nivel(subnos, arquivo);
}

}  // namespace correio::pst::escrita
