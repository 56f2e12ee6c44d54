// Property contexts and table contexts of a new file: properties into the
// heap blocks of a PC, rows into the heap blocks of a TC, tags into a column
// layout. Values too long for the heap go to the caller's subnodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "heap.hpp"
#include "subnos.hpp"
#include "correio/pst/ltp/layout.hpp"
#include "correio/pst/ltp/tc.hpp"

namespace correio::pst::escrita {

// cCols and iBit are 8-bit: row id and row version included.
inline constexpr size_t MAX_COLUNAS = 255;

// A property to write: the value exactly as stored (little-endian, strings
// unchanged), or, for attachment data the read left in the source file, where
// it lies and its size: it goes to a subnode, copied block by block.
struct PropriedadeNova {
    uint16_t id = 0;
    uint16_t tipo = 0;
    std::vector<std::byte> valor;
    std::optional<DadosAdiados> adiados = std::nullopt;
    uint64_t tamanho_adiado = 0;

    uint32_t tag() const { return static_cast<uint32_t>(id) << 16 | tipo; }
    bool operator==(const PropriedadeNova&) const = default;
};

// One table row: a cell belongs to the column whose tag equals its tag.
struct LinhaTabela {
    uint32_t nid = 0;
    std::vector<PropriedadeNova> propriedades;
    bool operator==(const LinhaTabela&) const = default;
};

// Table rows kept packed while a folder fills: each row its id and its cells
// (the tag's number in the list of tags met, the length, the value; numbers
// as LEB128), one row after another in pieces of about 64 KiB. A UTF-16 value
// whose every character is below 256 keeps only its low bytes. A folder of
// many messages so holds little more than its text, where a vector of
// properties per row would take a kilobyte or more.
class LinhasCompactas {
public:
    // A row as stored: its id and packed cells.
    struct Linha {
        uint32_t nid = 0;
        std::span<const std::byte> celulas;
        const std::vector<uint32_t>* tags = nullptr;
        std::vector<std::byte>* largo = nullptr;  // where a narrowed text is widened again
        // The value of the cell with this tag, when the row has one; valid
        // until the next call.
        std::optional<std::span<const std::byte>> valor(uint32_t tag) const;
    };

    void acrescentar(uint32_t nid, std::span<const PropriedadeNova> celulas);
    size_t size() const { return quantas_; }

    // f(Linha) for every row in the order they were added.
    template <typename F>
    void percorrer(F&& f) const {
        std::vector<std::byte> largo;
        for (const auto& pedaco : pedacos_) {
            for (size_t i = 0; i < pedaco.size();) {
                Linha linha = ler(pedaco, i);
                linha.largo = &largo;
                f(linha);
            }
        }
    }

private:
    static void escrever_numero(std::vector<std::byte>& destino, uint64_t numero);
    // The number at `posicao`, which is moved past it.
    static uint64_t ler_numero(std::span<const std::byte> origem, size_t& posicao);
    static constexpr size_t TAMANHO_PEDACO = 64 * 1024;
    // The row at `posicao`, which is moved past it.
    Linha ler(const std::vector<std::byte>& pedaco, size_t& posicao) const;

    std::vector<std::vector<std::byte>> pedacos_;  // each filled up to its capacity, never past it
    std::vector<uint32_t> tags_;                   // a cell names its tag by its place here
    std::vector<std::byte> linha_;                 // the row being packed
    size_t quantas_ = 0;
};

// The column layout of a table.
struct Colunas {
    std::vector<ColunaTc> descritores;  // ascending tag order
    uint16_t tci_4b = 0;  // end of the 8- and 4-byte cells
    uint16_t tci_2b = 0;  // end of the 2-byte cells
    uint16_t tci_1b = 0;  // end of the 1-byte cells: the cell-existence bitmap
    uint16_t tci_bm = 0;  // row size
    // Tags left out because the table would pass 255 columns; the caller
    // records a journal warning when this is not empty.
    std::vector<uint32_t> descartadas;
    bool operator==(const Colunas&) const = default;
};

// 0 for an empty value, an HID for one the heap takes, else a new subnode's NID.
ResultadoLtp<uint32_t> colocar_valor(HnNovo& heap, ListaSubnos& subnos, std::span<const std::byte> valor);

// The PC's closed heap blocks; `propriedades` (at most one per id) is left sorted by id.
ResultadoLtp<Pedacos> construir_pc(std::vector<PropriedadeNova>& propriedades, ListaSubnos& subnos);
// The same, but a value long enough for a subnode is moved into it whole
// (Subno::fluxo), its entry left empty: a large attachment is not copied again.
ResultadoLtp<Pedacos> construir_pc_tomando(std::vector<PropriedadeNova>& propriedades, ListaSubnos& subnos);

// The layout of a table with these columns. An id met with several types
// keeps PT_UNICODE over PT_STRING8, else its smallest type. Past 255 columns
// the ids met last are left out and listed in `descartadas`.
Colunas montar_colunas(std::span<const uint32_t> tags);

// The TC's closed heap blocks; rows stay in the given order, the row index is sorted.
ResultadoLtp<Pedacos> construir_tc(const Colunas& colunas, std::span<const LinhaTabela> linhas, ListaSubnos& subnos);
// The same from packed rows: the same bytes as from the rows they were made of.
ResultadoLtp<Pedacos> construir_tc_compacto(const Colunas& colunas, const LinhasCompactas& linhas,
                                           ListaSubnos& subnos);

}  // namespace correio::pst::escrita
