/*
 * Reads the heap stored in a node's data blocks, the B-tree kept inside that heap, and the values
 * that properties refer to by a 32-bit id. abrir_hn collects the blocks, item_do_hid turns an id
 * into a slice of one of them, and ler_bth follows such slices down to the records. Items and
 * records are views, not copies, so the bytes behind the HnLido must outlive them. ler_hnid copies
 * a value out of the heap or a subnode, and LeitorDeValores puts bounds on repeated reads.
 */
#include "correio/pst/ltp/heap.hpp"

#include <unordered_set>

#include "correio/bin/cursor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

namespace {

// State shared by one walk; lido is the caller's result, filled in place.
struct PasseioBth {
    const HnLido& hn;
    uint8_t cbKey;
    uint8_t cbEnt;
    BthLido& lido;
    // Every item already read, so index records that point back, or many
    // times at one item, add nothing more.
    std::unordered_set<uint32_t> visitados;
};

// nivel counts down to the leaves at 0 while profundidade counts up, so a damaged level count
// cannot drive the recursion past the limit. A bad branch adds a failure and its siblings are
// still read.
void percorrer_bth(PasseioBth& p, uint32_t hid, unsigned nivel, unsigned profundidade) {
    if (!p.visitados.insert(hid).second) {
        ++p.lido.falhas;
        return;
    }
    const auto item = item_do_hid(p.hn, hid);
    if (!item) {
        ++p.lido.falhas;
        return;
    }
    if (nivel != 0) {
        if (profundidade > PROFUNDIDADE_MAX_BTH) {
            ++p.lido.falhas;
            return;
        }
        // An index record is a key and a 4-byte heap id. With 2-byte keys the step is 6, so a
        // 20-byte item gives 3 children and one failure for the 2 bytes left over.
        const size_t passo = size_t{p.cbKey} + 4;
        if (item->size() % passo != 0) ++p.lido.falhas;
        for (size_t i = 0; i + passo <= item->size(); i += passo) {
            const uint32_t filho = bin::de_bytes<uint32_t>(item->subspan(i + p.cbKey, 4));
            percorrer_bth(p, filho, nivel - 1, profundidade + 1);
        }
        return;
    }
    // Cannot be zero, because ler_bth refuses cbKey 0 before the walk starts.
    const size_t passo = size_t{p.cbKey} + p.cbEnt;
    // A leaf that does not hold whole records was cut or overwritten.
    if (item->size() % passo != 0) ++p.lido.falhas;
    for (size_t i = 0; i + passo <= item->size(); i += passo) {
        p.lido.registros.push_back({item->subspan(i, p.cbKey), item->subspan(i + p.cbKey, p.cbEnt)});
    }
}

}  // namespace

// Only a first block that is absent, short or wrongly signed prevents opening. Other missing or
// bad blocks leave a usable heap with integro false.
std::optional<HnLido> abrir_hn(const Ndb& ndb, uint64_t bidData) {
    DadosLidos dados;
    if (bidData != 0) ler_arvore_dados(ndb, bidData, dados);
    if (dados.pedacos.empty()) return std::nullopt;
    // HNHDR: ibHnpm, bSig, bClientSig, hidUserRoot.
    bin::Cursor primeiro(dados.pedacos.front());
    // ibHnpm is passed over here because item_do_hid reads it from whichever block holds the item.
    primeiro.pular(2);
    const uint8_t sig = primeiro.u8();
    const uint8_t cliente = primeiro.u8();
    const uint32_t raiz = primeiro.u32();
    if (!primeiro.ok() || sig != HN_ASSINATURA) return std::nullopt;
    HnLido hn;
    hn.hid_raiz = raiz;
    hn.assinatura = cliente;
    hn.integro = dados.faltando == 0 && dados.ruins == 0;
    hn.formato = ndb.formato();
    hn.pedacos = std::move(dados.pedacos);
    return hn;
}

std::optional<std::span<const std::byte>> item_do_hid(const HnLido& hn, uint32_t hid) {
    if (!e_hid(hid)) return std::nullopt;
    const auto [indice, bloco] = partes_do_hid(hn.formato, hid);
    if (bloco >= hn.pedacos.size()) return std::nullopt;
    const bin::Leitor l(hn.pedacos[bloco]);
    const auto ibHnpm = l.u16(0);
    if (!ibHnpm || !l.contem(*ibHnpm, 2)) return std::nullopt;
    const auto cAlloc = l.u16(*ibHnpm);
    // Item indices start at 1.
    if (!cAlloc || indice == 0 || indice > *cAlloc) return std::nullopt;
    // An item ends where the next begins. With ibHnpm 100, item 1 takes its start from offset 104
    // and its end from 106, past the two 16-bit counts; equal offsets give an empty item.
    const uint64_t base = uint64_t{*ibHnpm} + 2;
    const auto inicio = l.u16(base + 2 * uint64_t{indice});
    const auto fim = l.u16(base + 2 * uint64_t{indice} + 2);
    if (!inicio || !fim || *fim < *inicio) return std::nullopt;
    return l.fatia(*inicio, *fim - *inicio);
}

// Nothing comes back when the header is unusable; damage further down is counted in falhas beside
// the records that could be read.
std::optional<BthLido> ler_bth(const HnLido& hn, uint32_t hid, std::optional<TamanhosBth> esperados) {
    const auto cabecalho = item_do_hid(hn, hid);
    if (!cabecalho) return std::nullopt;
    bin::Cursor c(*cabecalho);
    const uint8_t tipo = c.u8();
    const uint8_t cbKey = c.u8();
    const uint8_t cbEnt = c.u8();
    const uint8_t niveis = c.u8();
    const uint32_t hidRoot = c.u32();
    if (!c.ok() || tipo != BTH_TIPO || cbKey == 0) return std::nullopt;
    // The client fixes the sizes of its records; others would cut them wrongly.
    if (esperados && (cbKey != esperados->cbKey || cbEnt != esperados->cbEnt)) return std::nullopt;
    BthLido lido;
    if (hidRoot == 0) return lido;  // a tree with no records
    PasseioBth passeio{hn, cbKey, cbEnt, lido, {}};
    // With niveis 0 the root item is itself a leaf.
    percorrer_bth(passeio, hidRoot, niveis, 0);
    return lido;
}

MapaSubnos mapa_de_subnos(const Ndb& ndb, uint64_t bidSub) { return ler_mapa_de_subnos(ndb, bidSub).mapa; }

SubnosLidos ler_mapa_de_subnos(const Ndb& ndb, uint64_t bidSub) {
    SubnosLidos lidos;
    // ler_subnos returns 0 when nothing went wrong; the map keeps whatever was read in either
    // case.
    if (bidSub != 0) lidos.integro = ler_subnos(ndb, bidSub, lidos.mapa) == 0;
    return lidos;
}

// An id of 0 is an empty value, while an empty optional means the value could not be read. A heap
// value is marked whole even if the heap is not, so hn.integro has to be looked at separately.
std::optional<ValorLido> ler_hnid(const HnLido& hn, uint32_t hnid, const Ndb& ndb, const MapaSubnos& subnos) {
    if (hnid == 0) return ValorLido{};
    if (e_hid(hnid)) {
        const auto item = item_do_hid(hn, hnid);
        if (!item) return std::nullopt;
        return ValorLido{{item->begin(), item->end()}, true};
    }
    const auto achado = subnos.find(hnid);
    if (achado == subnos.end()) return std::nullopt;
    DadosLidos dados;
    std::vector<std::byte> juntos;
    if (achado->second.bidData != 0) juntos = ler_arvore_dados_juntos(ndb, achado->second.bidData, dados);
    // No leaves and none missing is an empty value. With 4 leaves, 1 missing still gives a
    // shortened value, but 4 missing give nothing, as does 1 missing with no leaves.
    const bool nada = dados.faltando == 0 && dados.folhas == 0;
    if (!nada && dados.faltando >= dados.folhas) return std::nullopt;
    // Blocks that failed their checks still give their bytes, but the value is
    // no longer known to be whole; missing ones shorten it.
    return ValorLido{std::move(juntos), dados.faltando == 0 && dados.ruins == 0};
}

// Many ids can name one heap item, and each read copies it. The allowance is twice the heap plus 1
// MiB: 1,064,576 bytes for a single 8,000-byte block.
LeitorDeValores::LeitorDeValores(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos)
    : hn_(hn), ndb_(ndb), subnos_(subnos) {
    constexpr uint64_t FOLGA = uint64_t{1} << 20;
    limite_de_itens_ = FOLGA;
    for (const auto& p : hn.pedacos) limite_de_itens_ += 2 * p.size();
}

std::optional<ValorLido> LeitorDeValores::ler(uint32_t hnid) {
    // A subnode is handed out once, even if that read fails; a second request gets nothing.
    if (hnid != 0 && !e_hid(hnid) && !subnos_lidos_.insert(hnid).second) return std::nullopt;
    auto valor = ler_hnid(hn_, hnid, ndb_, subnos_);
    if (valor && e_hid(hnid)) {
        bytes_de_itens_ += valor->bytes.size();
        // The total never goes down, so once it passes the limit later heap values are refused
        // too.
        if (bytes_de_itens_ > limite_de_itens_) return std::nullopt;
    }
    return valor;
}

// Claims a subnode in the set that ler uses: false means it was already taken, and after a claim
// ler refuses it.
bool LeitorDeValores::reservar(uint32_t nid_subno) { return subnos_lidos_.insert(nid_subno).second; }

}  // namespace correio::pst
