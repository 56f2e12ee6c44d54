// Table contexts of a new file: the cells of every row, the row index BTH,
// the row matrix (in the heap or in a subnode) and the TCINFO.
#include <algorithm>
#include <numeric>

#include "correio/bin/escritor.hpp"
#include "contextos.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst::escrita {

namespace {

std::error_code fora_do_formato() { return make_error_code(ErroEscrita::ForaDoFormato); }

// A layout this builder can lay out: every cell and bit inside a row that fits
// one block, and a TCINFO the heap can hold.
bool colunas_validas(const Colunas& c) {
    if (c.descritores.size() > MAX_COLUNAS || c.tci_bm > BLOCO_ESCRITO_MAX || c.tci_1b > c.tci_bm) return false;
    if (layout::TAMANHO_TCINFO + layout::TAMANHO_TCOLDESC * c.descritores.size() > MAX_ALOCACAO) return false;
    return std::all_of(c.descritores.begin(), c.descritores.end(), [&](const ColunaTc& d) {
        return size_t{d.ibData} + d.cbData <= c.tci_1b && c.tci_1b + size_t{d.iBit} / 8 < c.tci_bm;
    });
}

void marcar_bit(std::span<std::byte> linha, const Colunas& c, uint8_t bit) {
    linha[c.tci_1b + bit / 8] |= static_cast<std::byte>(0x80 >> (bit % 8));
}

// A 32-bit little-endian value into a cell of at least 4 bytes.
void colocar_u32(std::span<std::byte> celula, uint32_t valor) {
    for (size_t i = 0; i < 4 && i < celula.size(); ++i) celula[i] = static_cast<std::byte>(valor >> (8 * i));
}

const PropriedadeNova* celula_da_coluna(const LinhaTabela& linha, uint32_t tag) {
    for (const auto& p : linha.propriedades) {
        if (p.tag() == tag) return &p;
    }
    return nullptr;
}

// The row's cells at their offsets, its existence bits set; variable values go
// to the heap or to subnodes in column order.
Resultado<void> montar_linha(HnNovo& heap, ListaSubnos& subnos, const Colunas& c,
                                      const LinhaTabela& linha, std::span<std::byte> destino) {
    for (const auto& d : c.descritores) {
        auto celula = destino.subspan(d.ibData, d.cbData);
        if (d.tag == TAG_ID_LINHA) {
            colocar_u32(celula, linha.nid);
        } else if (d.tag != TAG_VERSAO_LINHA) {
            const PropriedadeNova* p = celula_da_coluna(linha, d.tag);
            if (p == nullptr) continue;
            if (largura_fixa_tc(p->tipo)) {
                std::copy_n(p->valor.begin(), std::min(p->valor.size(), celula.size()), celula.begin());
            } else {
                auto hnid = colocar_valor(heap, subnos, p->valor);
                if (!hnid) return nucleo::falha(hnid.erro());
                colocar_u32(celula, *hnid);
            }
        }
        marcar_bit(destino, c, d.iBit);
    }
    return {};
}

// Row ids in ascending order (equal ids by position), each with its position.
std::vector<std::byte> indice_de_linhas(std::span<const LinhaTabela> linhas) {
    std::vector<uint32_t> ordem(linhas.size());
    std::iota(ordem.begin(), ordem.end(), 0u);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](uint32_t a, uint32_t b) { return linhas[a].nid < linhas[b].nid; });
    std::vector<std::byte> registros;
    bin::Escritor e(registros);
    for (uint32_t i : ordem) {
        e.u32(linhas[i].nid);
        e.u32(i);
    }
    return registros;
}

// The row matrix: one heap item when small, else a subnode whose blocks each
// hold whole rows.
Resultado<uint32_t> gravar_matriz(HnNovo& heap, ListaSubnos& subnos, const Colunas& c,
                                           std::vector<std::byte> matriz) {
    if (matriz.empty()) return uint32_t{0};
    if (matriz.size() <= MAX_ALOCACAO) return alocar_hn(heap, matriz);
    const size_t por_bloco = BLOCO_ESCRITO_MAX / c.tci_bm * c.tci_bm;
    Pedacos pedacos;
    for (size_t i = 0; i < matriz.size(); i += por_bloco) {
        const auto fim = matriz.begin() + static_cast<std::ptrdiff_t>(std::min(matriz.size(), i + por_bloco));
        pedacos.emplace_back(matriz.begin() + static_cast<std::ptrdiff_t>(i), fim);
    }
    const uint32_t nid = subnos.novo_nid(NID_TIPO_LTP);
    subnos.subnos.push_back({std::move(pedacos), nid, {}});
    return nid;
}

}  // namespace

ResultadoLtp<Pedacos> construir_tc(const Colunas& colunas, std::span<const LinhaTabela> linhas,
                                            ListaSubnos& subnos) {
    if (!colunas_validas(colunas) || colunas.tci_bm == 0) return nucleo::falha(fora_do_formato());
    HnNovo heap = novo_hn(CLIENTE_TC);

    std::vector<std::byte> matriz(linhas.size() * colunas.tci_bm);
    for (size_t i = 0; i < linhas.size(); ++i) {
        auto r = montar_linha(heap, subnos, colunas, linhas[i],
                              std::span(matriz).subspan(i * colunas.tci_bm, colunas.tci_bm));
        if (!r) return nucleo::falha(r.erro());
    }
    auto indice = construir_bth(heap, layout::CHAVE_INDICE_LINHAS, layout::dados_indice_linhas(FormatoPst::Unicode),
                                indice_de_linhas(linhas));
    if (!indice) return nucleo::falha(indice.erro());
    auto linhas_hnid = gravar_matriz(heap, subnos, colunas, std::move(matriz));
    if (!linhas_hnid) return nucleo::falha(linhas_hnid.erro());

    std::vector<std::byte> tcinfo;
    bin::Escritor e(tcinfo);
    e.u8(CLIENTE_TC);
    e.u8(static_cast<uint8_t>(colunas.descritores.size()));
    e.u16(colunas.tci_4b);
    e.u16(colunas.tci_2b);
    e.u16(colunas.tci_1b);
    e.u16(colunas.tci_bm);
    e.u32(*indice);
    e.u32(*linhas_hnid);
    e.u32(0);  // hidIndex
    for (const auto& d : colunas.descritores) {
        e.u32(d.tag);
        e.u16(d.ibData);
        e.u8(d.cbData);
        e.u8(d.iBit);
    }
    auto raiz = alocar_hn(heap, tcinfo);
    if (!raiz) return nucleo::falha(raiz.erro());
    return fechar_blocos_hn(std::move(heap), *raiz);
}

}  // namespace correio::pst::escrita
