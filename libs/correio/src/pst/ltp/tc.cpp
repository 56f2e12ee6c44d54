#include "correio/pst/ltp/tc.hpp"

#include <algorithm>

#include "correio/bin/cursor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ltp/layout.hpp"

namespace correio::pst {

namespace {

// The fields of TCINFO the reader uses.
struct Tcinfo {
    std::vector<ColunaTc> colunas;
    uint16_t ib_bitmap = 0;  // TCI_1b
    uint16_t tamanho_linha = 0;  // TCI_bm
    uint32_t hidRowIndex = 0;
    uint32_t hnidRows = 0;
};

// The row matrix as runs of rows, one per piece. A piece that could not be read
// keeps the place of the rows it held, so the rows after it keep their positions.
class MatrizDeLinhas {
public:
    MatrizDeLinhas() = default;
    MatrizDeLinhas(std::vector<Pedaco> pedacos, bool com_faltas, size_t tamanho_linha)
        : pedacos_(std::move(pedacos)), tamanho_linha_(tamanho_linha) {
        uint64_t linhas_por_bloco = 0;
        for (const auto& p : pedacos_) linhas_por_bloco = std::max<uint64_t>(linhas_por_bloco, p.size() / tamanho_linha);
        for (size_t i = 0; i < pedacos_.size(); ++i) {
            const bool perdido = com_faltas && pedacos_[i].empty();
            const uint64_t linhas = perdido ? linhas_por_bloco : pedacos_[i].size() / tamanho_linha;
            if (linhas == 0) continue;
            trechos_.push_back({total_, perdido ? std::nullopt : std::optional<size_t>(i)});
            total_ += linhas;
        }
    }

    uint64_t total() const { return total_; }

    // The row at a position; nothing when it lies in a lost piece or past the end.
    std::optional<std::span<const std::byte>> linha(uint64_t posicao) const {
        if (posicao >= total_) return std::nullopt;
        const auto t = std::upper_bound(trechos_.begin(), trechos_.end(), posicao,
                                        [](uint64_t p, const Trecho& t) { return p < t.inicio; }) - 1;
        if (!t->pedaco) return std::nullopt;
        return std::span<const std::byte>(pedacos_[*t->pedaco])
            .subspan((posicao - t->inicio) * tamanho_linha_, tamanho_linha_);
    }

private:
    struct Trecho {
        uint64_t inicio;
        std::optional<size_t> pedaco;  // nothing for a lost piece
    };
    std::vector<Pedaco> pedacos_;
    size_t tamanho_linha_ = 1;
    std::vector<Trecho> trechos_;
    uint64_t total_ = 0;
};

// Step 1: TCINFO and its column descriptors; nothing when either is unusable.
std::optional<Tcinfo> ler_tcinfo(const HnLido& hn) {
    if (hn.assinatura != CLIENTE_TC) return std::nullopt;
    const auto info = item_do_hid(hn, hn.hid_raiz);
    if (!info || info->size() < layout::TCINFO_LIDO) return std::nullopt;
    const bin::Leitor l(*info);
    if (*l.u8(0) != CLIENTE_TC) return std::nullopt;
    Tcinfo tcinfo;
    tcinfo.ib_bitmap = *l.u16(layout::TCINFO_POS_TCI_1B);
    tcinfo.tamanho_linha = *l.u16(layout::TCINFO_POS_TCI_BM);
    tcinfo.hidRowIndex = *l.u32(layout::TCINFO_POS_HID_INDICE);
    tcinfo.hnidRows = *l.u32(layout::TCINFO_POS_LINHAS);
    const uint8_t cCols = *l.u8(layout::TCINFO_POS_CCOLS);
    for (uint64_t c = 0; c < cCols; ++c) {
        bin::Cursor d(*info, layout::TAMANHO_TCINFO + c * layout::TAMANHO_TCOLDESC);
        ColunaTc coluna{d.u32(), d.u16(), d.u8(), d.u8()};
        if (!d.ok()) return std::nullopt;
        tcinfo.colunas.push_back(coluna);
    }
    return tcinfo;
}

// Step 2: the row matrix, in the heap or in a subnode. A lost or bad block of
// a subnode matrix counts once in `falhas`.
MatrizDeLinhas ler_matriz(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos, const Tcinfo& tcinfo,
                          uint64_t& falhas) {
    std::vector<Pedaco> pedacos;
    bool com_faltas = false;
    if (!e_hid(tcinfo.hnidRows)) {
        const auto achado = subnos.find(tcinfo.hnidRows);
        if (achado != subnos.end() && achado->second.bidData != 0) {
            DadosLidos dados;
            ler_arvore_dados(ndb, achado->second.bidData, dados);
            // A repeated block also leaves an empty piece in the place of its rows.
            com_faltas = dados.faltando > 0 || dados.ruins > 0;
            // Rows read from a block that failed its check are kept, but may be wrong.
            if (dados.ruins > 0) ++falhas;
            pedacos = std::move(dados.pedacos);
        }
    } else if (const auto item = item_do_hid(hn, tcinfo.hnidRows)) {
        pedacos.push_back(Pedaco::emprestar(*item));  // the heap outlives the matrix
    }
    return MatrizDeLinhas(std::move(pedacos), com_faltas, tcinfo.tamanho_linha);
}

// Step 3: the row order, the matrix positions the row index names, ascending
// and once each. Without a usable index, every matrix row in matrix order; an
// index whose records have other sizes than the format's, or whose root leaf
// ends in part of a record, counts in `falhas` and is not trusted.
std::vector<uint64_t> ordem_das_linhas(const HnLido& hn, uint32_t hidRowIndex, uint64_t linhas_na_matriz,
                                       uint64_t& falhas) {
    std::vector<uint64_t> ordem;
    // TCROWID records: the row id, then the row's place (2 bytes in ANSI files).
    const TamanhosBth tamanhos{layout::CHAVE_INDICE_LINHAS, layout::dados_indice_linhas(hn.formato)};
    const auto indice = ler_bth(hn, hidRowIndex, tamanhos);
    // Rows whose index is lost or damaged are still read, all of them in
    // matrix order, but the index no longer vouches for them.
    if (indice ? indice->falhas > 0 : linhas_na_matriz > 0) ++falhas;
    if (indice && indice->falhas == 0 && !indice->registros.empty()) {
        for (const auto& r : indice->registros) ordem.push_back(bin::Leitor(r.dados).campo(0, static_cast<unsigned>(r.dados.size())).value_or(0));
        std::sort(ordem.begin(), ordem.end());
        ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());
        return ordem;
    }
    for (uint64_t i = 0; i < linhas_na_matriz; ++i) ordem.push_back(i);
    return ordem;
}

// Step 4: the cells of one row whose existence bit is set, in column order;
// a variable cell whose value cannot be read, or comes back short, counts in
// `falhas`.
std::vector<PropriedadeBruta> ler_celulas(const bin::Leitor& linha, const Tcinfo& tcinfo, LeitorDeValores& valores,
                                          uint64_t& falhas) {
    std::vector<PropriedadeBruta> celulas;
    for (const auto& coluna : tcinfo.colunas) {
        if (coluna.tag == TAG_ID_LINHA || coluna.tag == TAG_VERSAO_LINHA) continue;
        const auto byte_bit = linha.u8(uint64_t{tcinfo.ib_bitmap} + coluna.iBit / 8);
        if (!byte_bit || ((*byte_bit >> (7 - coluna.iBit % 8)) & 1) == 0) continue;
        const auto celula = linha.fatia(coluna.ibData, coluna.cbData);
        if (!celula) continue;
        const auto tipo = static_cast<uint16_t>(coluna.tag & 0xFFFF);
        const auto id_prop = static_cast<uint16_t>(coluna.tag >> 16);
        if (const auto n = largura_fixa_tc(tipo)) {
            const auto valor = celula->first(std::min<size_t>(*n, celula->size()));
            celulas.push_back({{valor.begin(), valor.end()}, id_prop, tipo});
            continue;
        }
        std::optional<ValorLido> valor;
        if (celula->size() >= 4) valor = valores.ler(bin::de_bytes<uint32_t>(celula->first(4)));
        if (!valor) {
            ++falhas;
            continue;
        }
        if (!valor->completo) ++falhas;
        celulas.push_back({std::move(valor->bytes), id_prop, tipo});
    }
    return celulas;
}

std::optional<TabelaLida> ler_tabela_do_no(const Ndb& ndb, uint64_t bidData, uint64_t bidSub, bool celulas) {
    auto hn = abrir_hn(ndb, bidData);
    if (!hn) return std::nullopt;
    return ler_tc(*hn, ndb, mapa_de_subnos(ndb, bidSub), celulas);
}

}  // namespace

std::optional<TabelaLida> ler_tc(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos, bool celulas) {
    auto tcinfo = ler_tcinfo(hn);
    if (!tcinfo) return std::nullopt;
    TabelaLida tabela;
    // Rows or index records may have lived in a heap block that is lost or failed its check.
    if (!hn.integro) ++tabela.falhas;
    tabela.colunas = tcinfo->colunas;
    if (tcinfo->hnidRows == 0 || tcinfo->tamanho_linha == 0) return tabela;  // no rows

    const MatrizDeLinhas matriz = ler_matriz(hn, ndb, subnos, *tcinfo, tabela.falhas);
    LeitorDeValores valores(hn, ndb, subnos);
    for (const uint64_t posicao : ordem_das_linhas(hn, tcinfo->hidRowIndex, matriz.total(), tabela.falhas)) {
        const auto bytes_da_linha = matriz.linha(posicao);
        if (!bytes_da_linha) {
            ++tabela.falhas;
            continue;
        }
        const bin::Leitor linha(*bytes_da_linha);
        const auto id = linha.u32(0);
        if (!id || *id == 0) continue;
        LinhaLida lida{{}, *id};
        if (celulas) lida.celulas = ler_celulas(linha, *tcinfo, valores, tabela.falhas);
        tabela.linhas.push_back(std::move(lida));
    }
    return tabela;
}

std::optional<TabelaLida> ler_tabela_por_nid(const Ndb& ndb, uint32_t nid, bool celulas) {
    const EntradaNo* no = ndb.no(nid);
    if (no == nullptr) return std::nullopt;
    return ler_tabela_do_no(ndb, no->bidData, no->bidSub, celulas);
}

std::vector<uint32_t> ids_da_tabela(const Ndb& ndb, uint32_t nid) {
    std::vector<uint32_t> ids;
    if (const auto tabela = ler_tabela_por_nid(ndb, nid, false)) {
        ids.reserve(tabela->linhas.size());
        for (const auto& linha : tabela->linhas) ids.push_back(linha.id_linha);
    }
    return ids;
}

std::optional<TabelaLida> ler_tabela_do_subno(const Ndb& ndb, const MapaSubnos& subnos, uint32_t nid_subno,
                                              bool celulas) {
    const auto achado = subnos.find(nid_subno);
    if (achado == subnos.end()) return std::nullopt;
    return ler_tabela_do_no(ndb, achado->second.bidData, achado->second.bidSub, celulas);
}

}  // namespace correio::pst
