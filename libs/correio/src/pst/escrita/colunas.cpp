// The column layout of a new table: which columns, in which cell order, and
// where each cell and its existence bit sit in a row.
#include <algorithm>
#include <unordered_map>

#include "contextos.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst::escrita {

namespace {

uint16_t id_da_tag(uint32_t tag) { return static_cast<uint16_t>(tag >> 16); }
uint16_t tipo_da_tag(uint32_t tag) { return static_cast<uint16_t>(tag & 0xFFFF); }

// One id met with two types keeps one column: a Unicode string wins over an
// 8-bit one (the wide text would be lost otherwise), else the smaller type.
uint16_t tipo_preferido(uint16_t atual, uint16_t outro) {
    if ((atual == PT_STRING8 && outro == PT_UNICODE) || (atual == PT_UNICODE && outro == PT_STRING8)) {
        return PT_UNICODE;
    }
    return std::min(atual, outro);
}

}  // namespace

Colunas montar_colunas(std::span<const uint32_t> tags) {
    // Ids in order of first appearance, so that the caller's first columns
    // (the template's) are the ones kept when the table would be too wide.
    std::vector<uint16_t> ordem;
    std::unordered_map<uint16_t, uint16_t> tipos;
    for (uint32_t tag : tags) {
        if (tag == TAG_ID_LINHA || tag == TAG_VERSAO_LINHA) continue;
        const auto [it, novo] = tipos.try_emplace(id_da_tag(tag), tipo_da_tag(tag));
        if (novo) ordem.push_back(id_da_tag(tag));
        else it->second = tipo_preferido(it->second, tipo_da_tag(tag));
    }

    Colunas colunas;
    std::vector<uint32_t> mantidas;
    for (uint16_t id : ordem) {
        const uint32_t tag = static_cast<uint32_t>(id) << 16 | tipos.at(id);
        if (mantidas.size() + 2 < MAX_COLUNAS) mantidas.push_back(tag);
        else colunas.descartadas.push_back(tag);
    }
    std::sort(mantidas.begin(), mantidas.end());

    // Row id and row version first, then the 8- and 4-byte cells, the 2-byte
    // cells and the 1-byte cells; iBit follows the same order.
    uint16_t deslocamento = 0;
    uint8_t bit = 0;
    auto colocar = [&](uint32_t tag) {
        const uint8_t tamanho = tamanho_celula(tipo_da_tag(tag));
        colunas.descritores.push_back({tag, deslocamento, tamanho, bit++});
        deslocamento = static_cast<uint16_t>(deslocamento + tamanho);
    };
    colocar(TAG_ID_LINHA);
    colocar(TAG_VERSAO_LINHA);
    for (uint8_t grupo : {uint8_t{4}, uint8_t{2}, uint8_t{1}}) {
        for (uint32_t tag : mantidas) {
            if (std::min<uint8_t>(tamanho_celula(tipo_da_tag(tag)), 4) == grupo) colocar(tag);
        }
        (grupo == 4 ? colunas.tci_4b : grupo == 2 ? colunas.tci_2b : colunas.tci_1b) = deslocamento;
    }
    colunas.tci_bm = static_cast<uint16_t>(deslocamento + (bit + 7) / 8);
    std::sort(colunas.descritores.begin(), colunas.descritores.end(),
              [](const ColunaTc& a, const ColunaTc& b) { return a.tag < b.tag; });
    return colunas;
}

}  // namespace correio::pst::escrita
