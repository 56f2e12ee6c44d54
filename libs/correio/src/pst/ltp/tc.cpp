#include "correio/pst/ltp/tc.hpp"

#include <algorithm>

#include "correio/bin/leitor.hpp"

namespace correio::pst {

namespace {

constexpr size_t TCINFO_MINIMO = 18;
constexpr size_t TCINFO_COLUNAS = 22;
constexpr size_t TAMANHO_TCOLDESC = 8;
constexpr uint32_t TAG_ID_LINHA = 0x67F20003;
constexpr uint32_t TAG_VERSAO_LINHA = 0x67F30003;

std::optional<size_t> tamanho_fixo(uint16_t tipo) {
    switch (tipo) {
        case PT_SHORT: return 2;
        case PT_LONG:
        case PT_FLOAT:
        case PT_ERROR: return 4;
        case PT_DOUBLE:
        case PT_CURRENCY:
        case PT_APPTIME:
        case PT_I8:
        case PT_SYSTIME: return 8;
        case PT_BOOLEAN: return 1;
        default: return std::nullopt;
    }
}

// The row matrix as runs of rows, one per piece. A piece that could not be read
// keeps the place of the rows it held, so the rows after it keep their positions.
class MatrizDeLinhas {
public:
    MatrizDeLinhas(const std::vector<Pedaco>& pedacos, bool com_faltas, size_t tamanho_linha)
        : tamanho_linha_(tamanho_linha) {
        uint64_t linhas_por_bloco = 0;
        for (const auto& p : pedacos) linhas_por_bloco = std::max<uint64_t>(linhas_por_bloco, p.size() / tamanho_linha);
        for (const auto& p : pedacos) {
            const bool perdido = com_faltas && p.empty();
            const uint64_t linhas = perdido ? linhas_por_bloco : p.size() / tamanho_linha;
            if (linhas == 0) continue;
            trechos_.push_back({total_, linhas, perdido ? nullptr : &p});
            total_ += linhas;
        }
    }

    uint64_t total() const { return total_; }

    // The row at a position; nothing when it lies in a lost piece or past the end.
    std::optional<std::span<const std::byte>> linha(uint64_t posicao) const {
        if (posicao >= total_) return std::nullopt;
        const auto t = std::upper_bound(trechos_.begin(), trechos_.end(), posicao,
                                        [](uint64_t p, const Trecho& t) { return p < t.inicio; }) - 1;
        if (t->pedaco == nullptr) return std::nullopt;
        return std::span<const std::byte>(*t->pedaco).subspan((posicao - t->inicio) * tamanho_linha_, tamanho_linha_);
    }

private:
    struct Trecho {
        uint64_t inicio;
        uint64_t linhas;
        const Pedaco* pedaco;  // null for a lost piece
    };
    size_t tamanho_linha_;
    std::vector<Trecho> trechos_;
    uint64_t total_ = 0;
};

std::optional<TabelaLida> ler_tabela_do_no(const Ndb& ndb, uint64_t bidData, uint64_t bidSub, bool celulas) {
    auto hn = abrir_hn(ndb, bidData);
    if (!hn) return std::nullopt;
    return ler_tc(*hn, ndb, mapa_de_subnos(ndb, bidSub), celulas);
}

}  // namespace

std::optional<TabelaLida> ler_tc(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos, bool celulas) {
    if (hn.assinatura != CLIENTE_TC) return std::nullopt;
    const auto info = item_do_hid(hn, hn.hid_raiz);
    if (!info || info->size() < TCINFO_MINIMO) return std::nullopt;
    const bin::Leitor l(*info);
    if (*l.u8(0) != CLIENTE_TC) return std::nullopt;
    const uint8_t cCols = *l.u8(1);
    const uint16_t ib_bitmap = *l.u16(6);
    const uint16_t tamanho_linha = *l.u16(8);
    const uint32_t hidRowIndex = *l.u32(10);
    const uint32_t hnidRows = *l.u32(14);

    TabelaLida tabela;
    // Rows or index records may have lived in a heap block that is lost or failed its check.
    if (!hn.integro) ++tabela.falhas;
    for (uint64_t c = 0; c < cCols; ++c) {
        const uint64_t pos = TCINFO_COLUNAS + c * TAMANHO_TCOLDESC;
        if (!l.contem(pos, TAMANHO_TCOLDESC)) return std::nullopt;
        tabela.colunas.push_back({*l.u32(pos), *l.u16(pos + 4), *l.u8(pos + 6), *l.u8(pos + 7)});
    }
    if (hnidRows == 0 || tamanho_linha == 0) return tabela;  // no rows

    std::vector<Pedaco> pedacos;
    bool com_faltas = false;
    if (!e_hid(hnidRows)) {
        const auto achado = subnos.find(hnidRows);
        if (achado != subnos.end() && achado->second.bidData != 0) {
            DadosLidos dados;
            ler_arvore_dados(ndb, achado->second.bidData, dados);
            // A repeated block also leaves an empty piece in the place of its rows.
            com_faltas = dados.faltando > 0 || dados.ruins > 0;
            // Rows read from a block that failed its check are kept, but may be wrong.
            if (dados.ruins > 0) ++tabela.falhas;
            pedacos = std::move(dados.pedacos);
        }
    } else if (const auto item = item_do_hid(hn, hnidRows)) {
        pedacos.push_back(Pedaco::emprestar(*item));  // the heap outlives the matrix
    }
    const MatrizDeLinhas matriz(pedacos, com_faltas, tamanho_linha);

    std::vector<uint64_t> ordem;
    // Row ids of 4 bytes, row places of 4 bytes (2 in ANSI files).
    const TamanhosBth tamanhos_indice{4, static_cast<uint8_t>(hn.formato == FormatoPst::Ansi ? 2 : 4)};
    const auto indice = ler_bth(hn, hidRowIndex, tamanhos_indice);
    // Rows whose index is lost are still read in matrix order, but the index
    // no longer vouches for them.
    if (indice ? indice->falhas > 0 : matriz.total() > 0) ++tabela.falhas;
    if (indice && !indice->registros.empty()) {
        for (const auto& r : indice->registros) {
            if (r.dados.size() == 2) {
                ordem.push_back(bin::de_bytes<uint16_t>(r.dados));
            } else if (r.dados.size() >= 4) {
                ordem.push_back(bin::de_bytes<uint32_t>(r.dados.first(4)));
            }
        }
        std::sort(ordem.begin(), ordem.end());
        ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());
    } else {
        for (uint64_t i = 0; i < matriz.total(); ++i) ordem.push_back(i);
    }

    LeitorDeValores valores(hn, ndb, subnos);
    for (const uint64_t posicao : ordem) {
        const auto bytes_da_linha = matriz.linha(posicao);
        if (!bytes_da_linha) {
            ++tabela.falhas;
            continue;
        }
        const bin::Leitor linha(*bytes_da_linha);
        const auto id = linha.u32(0);
        if (!id || *id == 0) continue;
        LinhaLida lida{{}, *id};
        if (celulas) {
            for (const auto& coluna : tabela.colunas) {
                if (coluna.tag == TAG_ID_LINHA || coluna.tag == TAG_VERSAO_LINHA) continue;
                const auto byte_bit = linha.u8(uint64_t{ib_bitmap} + coluna.iBit / 8);
                if (!byte_bit || ((*byte_bit >> (7 - coluna.iBit % 8)) & 1) == 0) continue;
                const auto celula = linha.fatia(coluna.ibData, coluna.cbData);
                if (!celula) continue;
                const auto tipo = static_cast<uint16_t>(coluna.tag & 0xFFFF);
                const auto id_prop = static_cast<uint16_t>(coluna.tag >> 16);
                if (const auto n = tamanho_fixo(tipo)) {
                    const auto valor = celula->first(std::min<size_t>(*n, celula->size()));
                    lida.celulas.push_back({{valor.begin(), valor.end()}, id_prop, tipo});
                    continue;
                }
                std::optional<ValorLido> valor;
                if (celula->size() >= 4) valor = valores.ler(bin::de_bytes<uint32_t>(celula->first(4)));
                if (!valor) {
                    ++tabela.falhas;
                    continue;
                }
                if (!valor->completo) ++tabela.falhas;
                lida.celulas.push_back({std::move(valor->bytes), id_prop, tipo});
            }
        }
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
