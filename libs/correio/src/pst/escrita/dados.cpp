#include <algorithm>
#include <limits>

#include "arquivo.hpp"

namespace correio::pst::escrita {

namespace {

template <typename Pedaco>
std::error_code conferir(std::span<const Pedaco> pedacos) {
    uint64_t total = 0;
    for (const Pedaco& pedaco : pedacos) {
        if (pedaco.size() > BLOCO_ESCRITO_MAX) return make_error_code(ErroEscrita::ForaDoFormato);
        total += pedaco.size();
    }
    if (pedacos.size() <= 1) return {};
    // lcbTotal of the top block is 32-bit: a longer stream would be stored
    // with a wrapped length that readers then believe.
    if (pedacos.size() > XBLOCO_MAX_BIDS * XBLOCO_MAX_BIDS || total > std::numeric_limits<uint32_t>::max()) {
        return make_error_code(ErroEscrita::DadosDemais);
    }
    return {};
}

// One stream as views of its pieces: the data tree written over them.
ResultadoBid gravar_arvore(ArquivoPst& arquivo, std::span<const Bytes> pedacos) {
    if (pedacos.empty()) return uint64_t{0};
    if (const auto erro = conferir(pedacos)) return nucleo::falha(erro);
    if (pedacos.size() == 1) return gravar_bloco(arquivo, pedacos[0], false);

    std::vector<uint64_t> bids;
    bids.reserve(pedacos.size());
    for (Bytes pedaco : pedacos) {
        auto bid = gravar_bloco(arquivo, pedaco, false);
        if (!bid) return bid;
        bids.push_back(*bid);
    }
    std::vector<uint64_t> xblocos;
    for (size_t i = 0; i < bids.size(); i += XBLOCO_MAX_BIDS) {
        const size_t fim = std::min<size_t>(bids.size(), i + XBLOCO_MAX_BIDS);
        uint64_t soma = 0;
        for (size_t j = i; j < fim; ++j) soma += pedacos[j].size();
        auto bid = gravar_xbloco(arquivo, 1, std::span(bids).subspan(i, fim - i), static_cast<uint32_t>(soma));
        if (!bid) return bid;
        xblocos.push_back(*bid);
    }
    if (xblocos.size() == 1) return xblocos[0];
    uint64_t total = 0;
    for (Bytes pedaco : pedacos) total += pedaco.size();
    return gravar_xbloco(arquivo, 2, xblocos, static_cast<uint32_t>(total));
}

// Views of BLOCO_ESCRITO_MAX bytes over `dados`, the last one holding the rest.
std::vector<Bytes> fatiar(Bytes dados) {
    std::vector<Bytes> vistas;
    vistas.reserve(dados.size() / BLOCO_ESCRITO_MAX + 1);
    for (uint64_t i = 0; i < dados.size(); i += BLOCO_ESCRITO_MAX) {
        vistas.push_back(dados.subspan(i, std::min<uint64_t>(BLOCO_ESCRITO_MAX, dados.size() - i)));
    }
    return vistas;
}

}  // namespace

std::error_code conferir_dados(std::span<const std::vector<std::byte>> pedacos) { return conferir(pedacos); }

std::error_code conferir_fluxo(Bytes fluxo) {
    const auto vistas = fatiar(fluxo);
    return conferir(std::span<const Bytes>(vistas));
}

ResultadoBid gravar_dados(ArquivoPst& arquivo, std::span<const std::vector<std::byte>> pedacos) {
    std::vector<Bytes> vistas(pedacos.begin(), pedacos.end());
    return gravar_arvore(arquivo, vistas);
}

ResultadoBid gravar_fluxo(ArquivoPst& arquivo, Bytes fluxo) { return gravar_arvore(arquivo, fatiar(fluxo)); }

Pedacos dividir_em_blocos(Bytes dados) {
    Pedacos pedacos;
    for (Bytes vista : fatiar(dados)) pedacos.emplace_back(vista.begin(), vista.end());
    return pedacos;
}

}  // namespace correio::pst::escrita
