#include <algorithm>
#include <limits>

#include "arquivo.hpp"

namespace correio::pst::escrita {

namespace {

// Whether one data tree holds a stream of this many pieces and bytes.
std::error_code conferir_arvore(uint64_t pedacos, uint64_t total) {
    if (pedacos <= 1) return {};
    // lcbTotal of the top block is 32-bit: a longer stream would be stored
    // with a wrapped length that readers then believe.
    if (pedacos > XBLOCO_MAX_BIDS * XBLOCO_MAX_BIDS || total > std::numeric_limits<uint32_t>::max()) {
        return make_error_code(ErroEscrita::DadosDemais);
    }
    return {};
}

template <typename Pedaco>
std::error_code conferir(std::span<const Pedaco> pedacos) {
    uint64_t total = 0;
    for (const Pedaco& pedaco : pedacos) {
        if (pedaco.size() > BLOCO_ESCRITO_MAX) return make_error_code(ErroEscrita::ForaDoFormato);
        total += pedaco.size();
    }
    return conferir_arvore(pedacos.size(), total);
}

// The XBLOCKs, and the XXBLOCK over them, of data blocks already written, with
// the size of each; a lone block is the tree.
ResultadoBid fechar_arvore(ArquivoPst& arquivo, std::span<const uint64_t> bids, std::span<const uint64_t> tamanhos) {
    if (bids.size() == 1) return bids[0];
    std::vector<uint64_t> xblocos;
    uint64_t total = 0;
    for (size_t i = 0; i < bids.size(); i += XBLOCO_MAX_BIDS) {
        const size_t fim = std::min<size_t>(bids.size(), i + XBLOCO_MAX_BIDS);
        uint64_t soma = 0;
        for (size_t j = i; j < fim; ++j) soma += tamanhos[j];
        total += soma;
        auto bid = gravar_xbloco(arquivo, 1, bids.subspan(i, fim - i), static_cast<uint32_t>(soma));
        if (!bid) return bid;
        xblocos.push_back(*bid);
    }
    if (xblocos.size() == 1) return xblocos[0];
    return gravar_xbloco(arquivo, 2, xblocos, static_cast<uint32_t>(total));
}

// One stream as views of its pieces: the data tree written over them.
ResultadoBid gravar_arvore(ArquivoPst& arquivo, std::span<const Bytes> pedacos) {
    if (pedacos.empty()) return uint64_t{0};
    if (const auto erro = conferir(pedacos)) return nucleo::falha(erro);
    std::vector<uint64_t> bids;
    std::vector<uint64_t> tamanhos;
    bids.reserve(pedacos.size());
    tamanhos.reserve(pedacos.size());
    for (Bytes pedaco : pedacos) {
        auto bid = gravar_bloco(arquivo, pedaco, false);
        if (!bid) return bid;
        bids.push_back(*bid);
        tamanhos.push_back(pedaco.size());
    }
    return fechar_arvore(arquivo, bids, tamanhos);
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

std::error_code conferir_fluxo(Bytes fluxo) { return conferir_tamanho_fluxo(fluxo.size()); }

std::error_code conferir_tamanho_fluxo(uint64_t bytes) {
    return conferir_arvore((bytes + BLOCO_ESCRITO_MAX - 1) / BLOCO_ESCRITO_MAX, bytes);
}

ResultadoBid gravar_dados(ArquivoPst& arquivo, std::span<const std::vector<std::byte>> pedacos) {
    std::vector<Bytes> vistas(pedacos.begin(), pedacos.end());
    return gravar_arvore(arquivo, vistas);
}

ResultadoBid gravar_fluxo(ArquivoPst& arquivo, Bytes fluxo) { return gravar_arvore(arquivo, fatiar(fluxo)); }

ResultadoBid gravar_adiados(ArquivoPst& arquivo, const DadosAdiados& adiados) {
    // The source's leaves come in blocks of their own size: they are cut
    // again into blocks of this file's, as the whole value would be.
    struct Recortar final : ReceptorDeFolhas {
        ArquivoPst& arquivo;
        std::vector<std::byte> bloco;
        std::vector<uint64_t> bids;
        std::vector<uint64_t> tamanhos;
        std::error_code erro;

        explicit Recortar(ArquivoPst& a) : arquivo(a) { bloco.reserve(BLOCO_ESCRITO_MAX); }
        void gravar(Bytes dados) {
            if (erro) return;
            auto bid = gravar_bloco(arquivo, dados, false);
            if (!bid) {
                erro = bid.erro();
                return;
            }
            bids.push_back(*bid);
            tamanhos.push_back(dados.size());
        }
        void folha(std::span<const std::byte> dados) override {
            while (!dados.empty()) {
                // A whole block's worth with nothing gathered goes out as it is.
                if (bloco.empty() && dados.size() >= BLOCO_ESCRITO_MAX) {
                    gravar(dados.first(BLOCO_ESCRITO_MAX));
                    dados = dados.subspan(BLOCO_ESCRITO_MAX);
                    continue;
                }
                const size_t cabe = std::min<size_t>(BLOCO_ESCRITO_MAX - bloco.size(), dados.size());
                bloco.insert(bloco.end(), dados.begin(), dados.begin() + static_cast<std::ptrdiff_t>(cabe));
                dados = dados.subspan(cabe);
                if (bloco.size() == BLOCO_ESCRITO_MAX) {
                    gravar(bloco);
                    bloco.clear();
                }
            }
        }
    } recortar(arquivo);
    // The walk stops at LIMITE_BYTES_ARVORE, within what one data tree holds,
    // so the stream needs no check of its size here.
    static_assert(LIMITE_BYTES_ARVORE <= std::numeric_limits<uint32_t>::max() &&
                  LIMITE_BYTES_ARVORE / BLOCO_ESCRITO_MAX + 1 <= XBLOCO_MAX_BIDS * XBLOCO_MAX_BIDS);
    passar_dados_adiados(adiados, recortar);
    // The last piece, or the one empty block of an empty stream.
    if (!recortar.bloco.empty() || recortar.bids.empty()) recortar.gravar(recortar.bloco);
    if (recortar.erro) return nucleo::falha(recortar.erro);
    return fechar_arvore(arquivo, recortar.bids, recortar.tamanhos);
}

Pedacos dividir_em_blocos(Bytes dados) {
    Pedacos pedacos;
    for (Bytes vista : fatiar(dados)) pedacos.emplace_back(vista.begin(), vista.end());
    return pedacos;
}

}  // namespace correio::pst::escrita
