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
    // tci_1b is where the existence bits start and tci_bm is the row width. With tci_1b 20 and
    // tci_bm 22, cells must end by byte 20, bit 15 falls in byte 21 and is accepted, and bit 16
    // would fall in byte 22 and is refused. The unchecked subspans and bit writes of montar_linha
    // depend on this.
    if (c.descritores.size() > MAX_COLUNAS || c.tci_bm > BLOCO_ESCRITO_MAX || c.tci_1b > c.tci_bm) return false;
    if (layout::TAMANHO_TCINFO + layout::TAMANHO_TCOLDESC * c.descritores.size() > MAX_ALOCACAO) return false;
    return std::all_of(c.descritores.begin(), c.descritores.end(), [&](const ColunaTc& d) {
        return size_t{d.ibData} + d.cbData <= c.tci_1b && c.tci_1b + size_t{d.iBit} / 8 < c.tci_bm;
    });
}

// Bits count from the most significant end of each byte: bit 10 is mask 0x20 of the second byte.
void marcar_bit(std::span<std::byte> linha, const Colunas& c, uint8_t bit) {
    linha[c.tci_1b + bit / 8] |= static_cast<std::byte>(0x80 >> (bit % 8));
}

// A 32-bit little-endian value into a cell of at least 4 bytes.
void colocar_u32(std::span<std::byte> celula, uint32_t valor) {
    for (size_t i = 0; i < 4 && i < celula.size(); ++i) celula[i] = static_cast<std::byte>(valor >> (8 * i));
}

using Valor = std::optional<Bytes>;

// Gives the first match as a view into the row's own storage. No value means the property is
// absent, which differs from a property that is present but empty.
Valor celula_da_coluna(const LinhaTabela& linha, uint32_t tag) {
    for (const auto& p : linha.propriedades) {
        if (p.tag() == tag) return Bytes(p.valor);
    }
    return std::nullopt;
}

// The row's cells at their offsets, its existence bits set; variable values go
// to the heap or to subnodes in column order. `valor_de(tag)` gives a cell.
template <typename ValorDe>
Resultado<void> montar_linha(HnNovo& heap, ListaSubnos& subnos, const Colunas& c, uint32_t nid,
                             const ValorDe& valor_de, std::span<std::byte> destino) {
    for (const auto& d : c.descritores) {
        auto celula = destino.subspan(d.ibData, d.cbData);
        // The row id comes from the row's NID, not from its properties. The row version column
        // takes neither branch: its cell stays zero, yet its existence bit is set below.
        if (d.tag == TAG_ID_LINHA) {
            colocar_u32(celula, nid);
        } else if (d.tag != TAG_VERSAO_LINHA) {
            const Valor valor = valor_de(d.tag);
            // Skipping the column leaves its existence bit clear, which is how a reader tells an
            // absent value from a zero one.
            if (!valor) continue;
            if (largura_fixa_tc(static_cast<uint16_t>(d.tag & 0xFFFF))) {
                // A value shorter than the cell leaves the remaining bytes zero, as the matrix was
                // created; a longer one is cut to the cell.
                std::copy_n(valor->begin(), std::min(valor->size(), celula.size()), celula.begin());
            } else {
                // An empty value gets HNID 0 but still has its existence bit set.
                auto hnid = colocar_valor(heap, subnos, *valor);
                if (!hnid) return nucleo::falha(hnid.erro());
                colocar_u32(celula, *hnid);
            }
        }
        marcar_bit(destino, c, d.iBit);
    }
    return {};
}

// Row ids in ascending order (equal ids by position), each with its position.
std::vector<std::byte> indice_de_linhas(std::span<const uint32_t> nids) {
    // Positions are sorted rather than rows, so the matrix keeps the order given. Ids 30, 10, 20
    // become the records (10, 1), (20, 2), (30, 0).
    std::vector<uint32_t> ordem(nids.size());
    std::iota(ordem.begin(), ordem.end(), 0u);
    std::stable_sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) { return nids[a] < nids[b]; });
    std::vector<std::byte> registros;
    bin::Escritor e(registros);
    for (uint32_t i : ordem) {
        e.u32(nids[i]);
        e.u32(i);
    }
    return registros;
}

// The row matrix, built in the pieces it is stored in: one heap item when
// small, else a subnode whose blocks each hold whole rows.
struct Matriz {
    std::vector<std::vector<std::byte>> pedacos;
    size_t por_pedaco = 0;  // rows
    size_t largura = 0;     // bytes of a row
    bool no_heap = true;

    // Rows per piece are rounded down so that no row crosses a block boundary. The width must be
    // between 1 and BLOCO_ESCRITO_MAX, which construir checks beforehand; a wider row would make
    // por_pedaco zero and the loop endless. An empty table makes no piece at all.
    Matriz(const Colunas& c, size_t linhas) : largura(c.tci_bm) {
        no_heap = linhas * largura <= MAX_ALOCACAO;
        por_pedaco = no_heap ? std::max<size_t>(linhas, 1) : BLOCO_ESCRITO_MAX / largura;
        for (size_t i = 0; i < linhas; i += por_pedaco) {
            pedacos.emplace_back(std::min(por_pedaco, linhas - i) * largura);
        }
    }

    // With 3 rows per piece, row 7 is row 1 of piece 2. The span points into the matrix, so
    // montar_linha fills the row in place.
    std::span<std::byte> linha(size_t i) {
        return std::span(pedacos[i / por_pedaco]).subspan(i % por_pedaco * largura, largura);
    }

    // Consumes the matrix, as the pieces may move into the subnode. It must run after every row is
    // filled, since the bytes are handed over as they stand. A table without rows gives HNID 0.
    Resultado<uint32_t> gravar(HnNovo& heap, ListaSubnos& subnos) && {
        if (pedacos.empty()) return uint32_t{0};
        if (no_heap) return alocar_hn(heap, pedacos.front());
        const uint32_t nid = subnos.novo_nid(NID_TIPO_LTP);
        subnos.subnos.push_back({std::move(pedacos), nid, {}});
        return nid;
    }
};

// `percorrer(f)` calls f(nid, valor_de) for each of the `quantas` rows in order.
template <typename Percorrer>
ResultadoLtp<Pedacos> construir(const Colunas& colunas, size_t quantas, const Percorrer& percorrer,
                                ListaSubnos& subnos) {
    // A width of zero passes colunas_validas when there are no columns, so it is refused
    // separately.
    if (!colunas_validas(colunas) || colunas.tci_bm == 0) return nucleo::falha(fora_do_formato());
    HnNovo heap = novo_hn(CLIENTE_TC);

    Matriz matriz(colunas, quantas);
    std::vector<uint32_t> nids;
    nids.reserve(quantas);
    std::error_code erro;
    // nids.size() is the position of the row being built, so the matrix and the row index agree on
    // it. `percorrer` must not call this more than `quantas` times, the number of rows the matrix
    // has room for.
    percorrer([&](uint32_t nid, const auto& valor_de) {
        // The traversal cannot be stopped from here; after the first error the remaining rows are
        // passed over.
        if (erro) return;
        auto r = montar_linha(heap, subnos, colunas, nid, valor_de, matriz.linha(nids.size()));
        if (!r) erro = r.erro();
        nids.push_back(nid);
    });
    if (erro) return nucleo::falha(erro);
    auto indice = construir_bth(heap, layout::CHAVE_INDICE_LINHAS, layout::dados_indice_linhas(FormatoPst::Unicode),
                                indice_de_linhas(nids));
    if (!indice) return nucleo::falha(indice.erro());
    auto linhas_hnid = std::move(matriz).gravar(heap, subnos);
    if (!linhas_hnid) return nucleo::falha(linhas_hnid.erro());

    // Built last because it carries the HNIDs of the row index and of the matrix. Its own heap
    // item then becomes the root given to fechar_blocos_hn.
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

}  // namespace

// Seven bits per byte, lowest first, with the high bit set on all but the last byte: 300 is stored
// as 0xAC 0x02.
void LinhasCompactas::escrever_numero(std::vector<std::byte>& destino, uint64_t numero) {
    while (numero >= 0x80) {
        destino.push_back(static_cast<std::byte>(numero | 0x80));
        numero >>= 7;
    }
    destino.push_back(static_cast<std::byte>(numero));
}

// Moves `posicao` past the number. It stops at the end of the data, or after ten bytes, so the
// shift stays below 64.
uint64_t LinhasCompactas::ler_numero(std::span<const std::byte> origem, size_t& posicao) {
    uint64_t numero = 0;
    for (unsigned deslocamento = 0; posicao < origem.size() && deslocamento < 64; deslocamento += 7) {
        const auto byte = static_cast<uint8_t>(origem[posicao++]);
        numero |= uint64_t{byte & 0x7Fu} << deslocamento;
        if ((byte & 0x80) == 0) break;
    }
    return numero;
}

// A cell is the index of its tag, then size × 2 + form, then the bytes; other cells are skipped by
// their stored size. Form 1 is narrowed text, widened here into `*largo`, so that view lasts only
// until the buffer is filled again. montar_linha places each value before it asks for the next.
std::optional<Bytes> LinhasCompactas::Linha::valor(uint32_t tag) const {
    const auto achada = std::find(tags->begin(), tags->end(), tag);
    if (achada == tags->end()) return std::nullopt;
    const auto indice = static_cast<uint64_t>(achada - tags->begin());
    for (size_t i = 0; i < celulas.size();) {
        const uint64_t indice_celula = ler_numero(celulas, i);
        const uint64_t tamanho_e_forma = ler_numero(celulas, i);
        const uint64_t tamanho = tamanho_e_forma >> 1;
        if (indice_celula != indice) {
            i += tamanho;
            continue;
        }
        const auto guardado = celulas.subspan(i, tamanho);
        if ((tamanho_e_forma & 1) == 0) return guardado;
        largo->assign(2 * tamanho, std::byte{0});
        for (size_t k = 0; k < tamanho; ++k) (*largo)[2 * k] = guardado[k];
        return Bytes(*largo);
    }
    return std::nullopt;
}

namespace {

// A UTF-16LE text all of whose characters are below 256.
bool estreitavel(const PropriedadeNova& p) {
    // A text of odd length stays as it is, because halving it would lose the last byte.
    if (p.tipo != PT_UNICODE || p.valor.size() % 2 != 0) return false;
    for (size_t k = 1; k < p.valor.size(); k += 2) {
        if (p.valor[k] != std::byte{0}) return false;
    }
    return true;
}

}  // namespace

// Packs the cells into linha_ first, since the row's header holds their total size. Tags are kept
// once for all rows, and each cell stores only an index into that list.
void LinhasCompactas::acrescentar(uint32_t nid, std::span<const PropriedadeNova> celulas) {
    linha_.clear();
    for (const auto& p : celulas) {
        const auto achada = std::find(tags_.begin(), tags_.end(), p.tag());
        // For a new tag the search ends at tags_.size(), exactly the index the push_back below
        // gives it. The number must be taken before that push_back, which can invalidate the
        // iterator.
        escrever_numero(linha_, static_cast<uint64_t>(achada - tags_.begin()));
        if (achada == tags_.end()) tags_.push_back(p.tag());
        if (estreitavel(p)) {
            // The two characters 48 00 69 00 are stored as the number 5 (size 2, form 1) and the
            // bytes 48 69.
            escrever_numero(linha_, p.valor.size() / 2 << 1 | 1);
            for (size_t k = 0; k < p.valor.size(); k += 2) linha_.push_back(p.valor[k]);
        } else {
            escrever_numero(linha_, p.valor.size() << 1);
            linha_.insert(linha_.end(), p.valor.begin(), p.valor.end());
        }
    }
    std::vector<std::byte> cabecalho;
    escrever_numero(cabecalho, nid);
    escrever_numero(cabecalho, linha_.size());
    const size_t total = cabecalho.size() + linha_.size();
    // A row goes whole into one piece, which lets `ler` give its cells as a single span. Pieces
    // are filled only up to their reserved capacity, so they are not reallocated; a row larger
    // than TAMANHO_PEDACO gets a piece of its own size.
    if (pedacos_.empty() || pedacos_.back().capacity() - pedacos_.back().size() < total) {
        pedacos_.emplace_back().reserve(std::max(TAMANHO_PEDACO, total));
    }
    auto& pedaco = pedacos_.back();
    pedaco.insert(pedaco.end(), cabecalho.begin(), cabecalho.end());
    pedaco.insert(pedaco.end(), linha_.begin(), linha_.end());
    ++quantas_;
}

// Leaves `posicao` at the start of the next row. The row given back only points into the piece and
// to tags_, so it must not outlive them.
LinhasCompactas::Linha LinhasCompactas::ler(const std::vector<std::byte>& pedaco, size_t& posicao) const {
    const auto nid = static_cast<uint32_t>(ler_numero(pedaco, posicao));
    const uint64_t tamanho = ler_numero(pedaco, posicao);
    const auto celulas = std::span(pedaco).subspan(posicao, tamanho);
    posicao += tamanho;
    return {nid, celulas, &tags_};
}

// A row's position in the matrix is its place in `linhas`; only the index is ordered by id.
ResultadoLtp<Pedacos> construir_tc(const Colunas& colunas, std::span<const LinhaTabela> linhas, ListaSubnos& subnos) {
    return construir(colunas, linhas.size(), [&](const auto& f) {
        for (const auto& linha : linhas) {
            f(linha.nid, [&](uint32_t tag) { return celula_da_coluna(linha, tag); });
        }
    }, subnos);
}

// Cells are looked up in the packed rows as each table row is built, so the rows are not all
// unpacked at once.
ResultadoLtp<Pedacos> construir_tc_compacto(const Colunas& colunas, const LinhasCompactas& linhas,
                                           ListaSubnos& subnos) {
    return construir(colunas, linhas.size(), [&](const auto& f) {
        linhas.percorrer([&](const LinhasCompactas::Linha& linha) {
            f(linha.nid, [&](uint32_t tag) { return linha.valor(tag); });
        });
    }, subnos);
}

}  // namespace correio::pst::escrita
