#include "correio/pst/ndb/arvore.hpp"

#include <algorithm>
#include <unordered_set>

#include "correio/bin/cursor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/blocos_internos.hpp"
#include "correio/pst/ndb/layout.hpp"

namespace correio::pst {

namespace {

using namespace interno;

// Any level will do at the root of a tree; below it each level is one less.
constexpr int NIVEL_QUALQUER = -1;

// State of one walk. Depth limits alone do not stop a block that names the same
// child thousands of times, so every BID is read at most once per walk.
struct PasseioDados {
    const Ndb& ndb;
    DadosLidos& dados;
    std::unordered_set<uint64_t> vistos;
    uint64_t limite;
    bool guardar = true;  // keep the leaves' data, or only check their blocks
    ReceptorDeFolhas* receptor = nullptr;  // who takes kept data as it comes, instead of pieces
    uint64_t bytes = 0;
    bool esgotado = false;  // the byte bound was reached; the rest counts once as missing
};

// A data block checked where it lies, as `ler_bloco` would judge it: nothing
// when it would give nothing, else its data size and whether it is intact.
// Compressed blocks are read, since only inflating tells their size.
struct BlocoConferido {
    uint64_t tamanho;
    bool integro;
};

std::optional<BlocoConferido> conferir_bloco_de_dados(const Ndb& ndb, uint64_t bid) {
    const EntradaBloco* entrada = ndb.bloco(bid);
    if (entrada == nullptr || !bin::cabe(ndb.dados.size(), entrada->ib, entrada->cb)) return std::nullopt;
    // A 4 KiB file's block may be compressed, which only its trailer tells:
    // it is read whole, once.
    if (ndb.formato() == FormatoPst::Unicode4k) {
        auto bloco = ver_bloco(ndb, bid);
        if (!bloco) return std::nullopt;
        return BlocoConferido{bloco->dados.size(), bloco->integro};
    }
    return BlocoConferido{entrada->cb, bloco_confere(ndb, entrada->ib, entrada->cb, bid)};
}

// A leaf whose data is lost still takes its place, so that the pieces keep
// lining up with the tree's leaf entries.
void guardar_vazia(PasseioDados& p) {
    ++p.dados.folhas;
    if (p.receptor == nullptr) p.dados.pedacos.emplace_back();
}

// A leaf of the tree: its data kept, or only its block checked.
void ler_folha(PasseioDados& p, uint64_t bid) {
    if (!p.guardar) {
        const auto conferido = conferir_bloco_de_dados(p.ndb, bid);
        if (!conferido) {
            ++p.dados.faltando;
            return;
        }
        if (!conferido->integro) ++p.dados.ruins;
        if (conferido->tamanho > p.limite - p.bytes) {
            p.esgotado = true;
            ++p.dados.faltando;
            return;
        }
        p.bytes += conferido->tamanho;
        return;
    }
    auto bloco = ver_bloco(p.ndb, bid);
    if (!bloco) {
        ++p.dados.faltando;
        guardar_vazia(p);
        return;
    }
    if (!bloco->integro) ++p.dados.ruins;
    if (bloco->dados.size() > p.limite - p.bytes) {
        p.esgotado = true;
        ++p.dados.faltando;
        return;
    }
    p.bytes += bloco->dados.size();
    ++p.dados.folhas;
    if (p.receptor != nullptr) {
        p.receptor->folha(bloco->dados);
    } else if (bloco->proprios.empty()) {
        // The file's bytes are borrowed unless decoding made new ones.
        p.dados.pedacos.push_back(Pedaco::emprestar(bloco->dados));
    } else {
        p.dados.pedacos.emplace_back(std::move(bloco->proprios));
    }
}

void ler_no_dados(PasseioDados& p, uint64_t bid, unsigned profundidade, int nivel) {
    if (p.esgotado) return;
    // A lone data block (most nodes) needs no record of what was seen.
    const bool sozinho = profundidade == 0 && !bid_interno(bid);
    if (!sozinho && !p.vistos.insert(bid & ~uint64_t{1}).second) {
        ++p.dados.ruins;
        if (!bid_interno(bid) && p.guardar) guardar_vazia(p);
        return;
    }
    if (!bid_interno(bid)) {
        // An XXBLOCK names XBLOCKs only.
        if (nivel > 0) ++p.dados.ruins;
        ler_folha(p, bid);
        return;
    }
    auto bloco = ver_bloco(p.ndb, bid);
    if (!bloco) {
        ++p.dados.faltando;
        if (p.guardar) guardar_vazia(p);
        return;
    }
    if (!bloco->integro) ++p.dados.ruins;
    const auto& d = bloco->dados;
    bin::Leitor leitor(d);
    const uint8_t btype = leitor.u8(POS_BTYPE).value_or(0);
    const uint8_t cLevel = leitor.u8(POS_CLEVEL).value_or(0);
    const bool nivel_certo = nivel == NIVEL_QUALQUER ? (cLevel == NIVEL_XBLOCK || cLevel == NIVEL_XXBLOCK)
                                                     : cLevel == nivel;
    if (d.size() < CABECALHO_XBLOCK || profundidade >= PROFUNDIDADE_MAX_DADOS || btype != BTYPE_XBLOCK ||
        !nivel_certo) {
        ++p.dados.ruins;
        return;
    }
    const uint16_t cEnt = *leitor.u16(POS_CENT);
    const uint32_t lcbTotal = *leitor.u32(POS_LCBTOTAL);
    const uint64_t tam = largura_bid(p.ndb.formato());
    // Entries that lie outside the block are counted at once, not one by one.
    const uint64_t cabem = (d.size() - CABECALHO_XBLOCK) / tam;
    const uint64_t lidas = std::min<uint64_t>(cEnt, cabem);
    p.dados.faltando += cEnt - lidas;
    const uint64_t antes = p.bytes;
    // Room for the total the top block states, within the bound and the
    // file's size; a false total is given back when the read ends.
    if (p.receptor != nullptr && profundidade == 0) {
        p.receptor->previsto(std::min({uint64_t{lcbTotal}, p.limite - p.bytes, uint64_t{p.ndb.dados.size()}}));
    }
    for (uint64_t i = 0; i < lidas && !p.esgotado; ++i) {
        const uint64_t filho = leitor.campo(CABECALHO_XBLOCK + tam * i, static_cast<unsigned>(tam)).value_or(0);
        ler_no_dados(p, filho, profundidade + 1, cLevel - 1);
    }
    // A count or a child that was changed leaves the leaves short of the total
    // the block states: their data is not what was written.
    if (!p.esgotado && static_cast<uint32_t>(p.bytes - antes) != lcbTotal) ++p.dados.ruins;
}

struct PasseioSubnos {
    const Ndb& ndb;
    MapaSubnos& mapa;
    std::unordered_set<uint64_t> vistos;
    uint64_t ruins = 0;
};

void ler_no_subnos(PasseioSubnos& p, uint64_t bid, unsigned profundidade, int nivel) {
    // A sound tree is never this deep and never names a block twice.
    if (profundidade >= PROFUNDIDADE_MAX_SUBNOS || !p.vistos.insert(bid & ~uint64_t{1}).second) {
        ++p.ruins;
        return;
    }
    auto bloco = ver_bloco(p.ndb, bid);
    bin::Cursor topo(bloco ? bloco->dados : Bytes{});
    const uint8_t btype = topo.u8();
    const uint8_t cLevel = topo.u8();
    const uint16_t cEnt = topo.u16();
    // An SIBLOCK names SLBLOCKs only.
    const bool nivel_certo = nivel == NIVEL_QUALQUER ? cLevel <= NIVEL_SIBLOCK : cLevel == nivel;
    if (!topo.ok() || btype != BTYPE_SUBNOS || !nivel_certo) {
        ++p.ruins;
        return;
    }
    // Its entries are still taken: they point at data whose own blocks are checked.
    if (!bloco->integro) ++p.ruins;
    bin::Leitor leitor(bloco->dados);
    const Subnos& forma = subnos(p.ndb.formato());
    const uint64_t tam_entrada = cLevel == NIVEL_SLBLOCK ? forma.slentry : forma.sientry;
    const auto largura = static_cast<unsigned>(forma.largura);
    for (uint64_t i = 0; i < cEnt; ++i) {
        const uint64_t pos = forma.cabecalho + i * tam_entrada;
        // The count runs past the block: the entries it promised are gone, and
        // an entry cut after its bidData has lost its bidSub.
        if (!leitor.contem(pos, tam_entrada)) ++p.ruins;
        const auto nid = leitor.u32(pos);
        const auto bid_filho = leitor.campo(pos + forma.largura, largura);
        if (!nid || !bid_filho) break;
        if (cLevel != NIVEL_SLBLOCK) {
            ler_no_subnos(p, *bid_filho, profundidade + 1, cLevel - 1);
        } else {
            const uint64_t bidSub = leitor.campo(pos + 2 * forma.largura, largura).value_or(0);
            p.mapa.insert_or_assign(*nid, EntradaSubno{*bid_filho, bidSub});
        }
    }
}

}  // namespace

void ler_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados, uint64_t limite_bytes) {
    PasseioDados passeio{ndb, dados, {}, limite_bytes};
    ler_no_dados(passeio, bid, 0, NIVEL_QUALQUER);
}

std::vector<std::byte> ler_arvore_dados_juntos(const Ndb& ndb, uint64_t bid, DadosLidos& dados,
                                               uint64_t limite_bytes) {
    struct Juntos final : ReceptorDeFolhas {
        std::vector<std::byte> bytes;
        void previsto(uint64_t total) override { bytes.reserve(static_cast<size_t>(total)); }
        void folha(std::span<const std::byte> dados) override { bytes.insert(bytes.end(), dados.begin(), dados.end()); }
    } juntos;
    passar_arvore_dados(ndb, bid, dados, juntos, limite_bytes);
    if (juntos.bytes.capacity() - juntos.bytes.size() > juntos.bytes.size() / 8) juntos.bytes.shrink_to_fit();
    return std::move(juntos.bytes);
}

void passar_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados, ReceptorDeFolhas& receptor,
                         uint64_t limite_bytes) {
    PasseioDados passeio{ndb, dados, {}, limite_bytes, true, &receptor};
    ler_no_dados(passeio, bid, 0, NIVEL_QUALQUER);
}

uint64_t conferir_arvore_dados(const Ndb& ndb, uint64_t bid, DadosLidos& dados, uint64_t limite_bytes) {
    PasseioDados passeio{ndb, dados, {}, limite_bytes, false};
    ler_no_dados(passeio, bid, 0, NIVEL_QUALQUER);
    return passeio.bytes;
}

uint64_t ler_subnos(const Ndb& ndb, uint64_t bid, MapaSubnos& mapa) {
    PasseioSubnos passeio{ndb, mapa, {}};
    ler_no_subnos(passeio, bid, 0, NIVEL_QUALQUER);
    return passeio.ruins;
}

}  // namespace correio::pst
