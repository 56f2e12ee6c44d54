// Heap-on-node building: items appended block by block, BTHs laid out leaves
// first, and the blocks closed with their page maps and fill levels.
#include "heap.hpp"

#include <algorithm>
#include <array>

#include "correio/bin/escritor.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst::escrita {

namespace {

constexpr size_t TAM_HNHDR = 12;
constexpr size_t TAM_HNBITMAPHDR = 66;
constexpr size_t TAM_HNPAGEHDR = 2;
constexpr size_t TAM_HID = 4;

std::error_code fora_do_formato() { return make_error_code(ErroEscrita::ForaDoFormato); }

// Blocks 8, 136, 264, ... carry the fill levels of the 128 blocks from them on.
bool tem_bitmap(size_t indice) { return indice % 128 == 8; }

size_t cabecalho_do_bloco(size_t indice) {
    if (indice == 0) return TAM_HNHDR;
    return tem_bitmap(indice) ? TAM_HNBITMAPHDR : TAM_HNPAGEHDR;
}

// A new block: its header's room, and its whole size reserved at once.
BlocoHn novo_bloco(size_t indice) {
    BlocoHn bloco;
    bloco.bytes.reserve(BLOCO_ESCRITO_MAX);
    bloco.bytes.resize(cabecalho_do_bloco(indice));
    return bloco;
}

// Whether the block, padded to even length and closed with a page map of one
// more allocation, stays within one data block.
bool cabe(const BlocoHn& bloco, size_t tamanho) {
    const size_t s = bloco.bytes.size() + tamanho;
    return bloco.alocacoes.size() < MAX_ITENS_BLOCO_HN &&
           s + (s % 2) + 2 * bloco.alocacoes.size() + 8 <= BLOCO_ESCRITO_MAX;
}

// MS-PST's fill-level table over the free room of a closed block.
uint8_t nivel_de_ocupacao(size_t livre) {
    constexpr std::array<size_t, 15> limites{3584, 2560, 2048, 1792, 1536, 1280, 1024, 768,
                                             512,  256,  128,  64,   32,   16,   8};
    for (size_t i = 0; i < limites.size(); ++i) {
        if (livre >= limites[i]) return static_cast<uint8_t>(i);
    }
    return 15;
}

// Four bits per block, the first in the low half of the first byte.
void gravar_niveis(std::vector<std::byte>& destino, size_t pos, std::span<const uint8_t> niveis) {
    for (size_t m = 0; m < niveis.size(); ++m) {
        auto& b = destino[pos + m / 2];
        b |= static_cast<std::byte>(m % 2 == 0 ? niveis[m] : niveis[m] << 4);
    }
}

}  // namespace

HnNovo novo_hn(uint8_t assinatura) {
    HnNovo heap;
    heap.blocos.push_back(novo_bloco(0));
    heap.assinatura = assinatura;
    return heap;
}

ResultadoLtp<uint32_t> alocar_hn(HnNovo& heap, std::span<const std::byte> dados) {
    if (dados.size() > MAX_ALOCACAO) return nucleo::falha(fora_do_formato());
    if (!cabe(heap.blocos.back(), dados.size())) {
        const size_t indice = heap.blocos.size();
        if (indice >= MAX_BLOCOS_HN) return nucleo::falha(fora_do_formato());
        heap.blocos.push_back(novo_bloco(indice));
    }
    auto& bloco = heap.blocos.back();
    bloco.alocacoes.push_back(static_cast<uint16_t>(bloco.bytes.size()));
    bloco.bytes.insert(bloco.bytes.end(), dados.begin(), dados.end());
    const auto indice_bloco = static_cast<uint32_t>(heap.blocos.size() - 1);
    return montar_hid(static_cast<uint32_t>(bloco.alocacoes.size()), indice_bloco);
}

ResultadoLtp<uint32_t> construir_bth(HnNovo& heap, uint8_t cbKey, uint8_t cbEnt,
                                     std::span<const std::byte> registros) {
    const size_t tam_registro = size_t{cbKey} + cbEnt;
    if (cbKey == 0 || tam_registro > MAX_ALOCACAO || registros.size() % tam_registro != 0) {
        return nucleo::falha(fora_do_formato());
    }
    auto cabecalho = [&](uint8_t niveis, uint32_t raiz) {
        std::vector<std::byte> c;
        bin::Escritor e(c);
        e.u8(BTH_TIPO);
        e.u8(cbKey);
        e.u8(cbEnt);
        e.u8(niveis);
        e.u32(raiz);
        return alocar_hn(heap, c);
    };
    if (registros.empty()) return cabecalho(0, 0);

    // Each pass turns one level into the next: (first key, HID) per node.
    struct No {
        std::span<const std::byte> chave;
        uint32_t hid;
    };
    std::vector<No> nivel;
    const size_t por_folha = MAX_ALOCACAO / tam_registro;
    for (size_t i = 0; i < registros.size(); i += por_folha * tam_registro) {
        const auto folha = registros.subspan(i, std::min(por_folha * tam_registro, registros.size() - i));
        auto hid = alocar_hn(heap, folha);
        if (!hid) return hid;
        nivel.push_back({folha.first(cbKey), *hid});
    }
    uint8_t niveis = 0;
    const size_t por_indice = MAX_ALOCACAO / (size_t{cbKey} + TAM_HID);
    while (nivel.size() > 1) {
        std::vector<No> acima;
        for (size_t i = 0; i < nivel.size(); i += por_indice) {
            std::vector<std::byte> item;
            bin::Escritor e(item);
            for (size_t k = i; k < std::min(i + por_indice, nivel.size()); ++k) {
                e.bytes(nivel[k].chave);
                e.u32(nivel[k].hid);
            }
            auto hid = alocar_hn(heap, item);
            if (!hid) return hid;
            acima.push_back({nivel[i].chave, *hid});
        }
        nivel = std::move(acima);
        ++niveis;
    }
    return cabecalho(niveis, nivel.front().hid);
}

Pedacos fechar_blocos_hn(HnNovo heap, uint32_t hid_raiz) {
    Pedacos blocos;
    std::vector<uint8_t> niveis;
    blocos.reserve(heap.blocos.size());
    for (auto& bloco : heap.blocos) {
        auto bytes = std::move(bloco.bytes);
        const auto fim_itens = static_cast<uint16_t>(bytes.size());
        if (bytes.size() % 2) bytes.push_back(std::byte{0});
        bin::Escritor e(bytes);
        e.corrigir<uint16_t>(0, static_cast<uint16_t>(bytes.size()));
        e.u16(static_cast<uint16_t>(bloco.alocacoes.size()));
        e.u16(0);  // cFree
        for (uint16_t inicio : bloco.alocacoes) e.u16(inicio);
        e.u16(fim_itens);
        niveis.push_back(nivel_de_ocupacao(BLOCO_ESCRITO_MAX - bytes.size()));
        // Built nodes wait in a copy's window, where hundreds of blocks
        // holding a block's whole room for a few hundred bytes took tens of MB.
        bytes.shrink_to_fit();
        blocos.push_back(std::move(bytes));
    }
    auto& primeiro = blocos.front();
    bin::Escritor e(primeiro);
    e.corrigir<uint8_t>(2, HN_ASSINATURA);
    e.corrigir<uint8_t>(3, heap.assinatura);
    e.corrigir<uint32_t>(4, hid_raiz);
    gravar_niveis(primeiro, 8, std::span(niveis).first(std::min<size_t>(8, niveis.size())));
    for (size_t j = 8; j < blocos.size(); j += 128) {
        gravar_niveis(blocos[j], 2, std::span(niveis).subspan(j, std::min<size_t>(128, niveis.size() - j)));
    }
    return blocos;
}

}  // namespace correio::pst::escrita
