#include "correio/pst/ltp/heap.hpp"

#include <unordered_set>

#include "correio/bin/cursor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

namespace {

// One BTH walk: `visitados` keeps every item already read, so index records
// that point back, or many times at one item, add nothing more.
void percorrer_bth(const HnLido& hn, uint32_t hid, uint8_t cbKey, uint8_t cbEnt, unsigned nivel,
                   std::vector<RegistroBth>& registros, unsigned profundidade,
                   std::unordered_set<uint32_t>& visitados) {
    if (!visitados.insert(hid).second) return;
    const auto item = item_do_hid(hn, hid);
    if (!item) return;
    if (nivel != 0) {
        if (profundidade > PROFUNDIDADE_MAX_BTH) return;
        const size_t passo = size_t{cbKey} + 4;
        for (size_t i = 0; i + passo <= item->size(); i += passo) {
            const uint32_t filho = bin::de_bytes<uint32_t>(item->subspan(i + cbKey, 4));
            percorrer_bth(hn, filho, cbKey, cbEnt, nivel - 1, registros, profundidade + 1, visitados);
        }
        return;
    }
    const size_t passo = size_t{cbKey} + cbEnt;
    for (size_t i = 0; i + passo <= item->size(); i += passo) {
        registros.push_back({item->subspan(i, cbKey), item->subspan(i + cbKey, cbEnt)});
    }
}

}  // namespace

std::optional<HnLido> abrir_hn(const Ndb& ndb, uint64_t bidData) {
    DadosLidos dados;
    if (bidData != 0) ler_arvore_dados(ndb, bidData, dados);
    if (dados.pedacos.empty()) return std::nullopt;
    // HNHDR: ibHnpm, bSig, bClientSig, hidUserRoot.
    bin::Cursor primeiro(dados.pedacos.front());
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
    if (!cAlloc || indice == 0 || indice > *cAlloc) return std::nullopt;
    const uint64_t base = uint64_t{*ibHnpm} + 2;
    const auto inicio = l.u16(base + 2 * uint64_t{indice});
    const auto fim = l.u16(base + 2 * uint64_t{indice} + 2);
    if (!inicio || !fim || *fim < *inicio) return std::nullopt;
    return l.fatia(*inicio, *fim - *inicio);
}

std::optional<std::vector<RegistroBth>> ler_bth(const HnLido& hn, uint32_t hid) {
    const auto cabecalho = item_do_hid(hn, hid);
    if (!cabecalho) return std::nullopt;
    bin::Cursor c(*cabecalho);
    const uint8_t tipo = c.u8();
    const uint8_t cbKey = c.u8();
    const uint8_t cbEnt = c.u8();
    const uint8_t niveis = c.u8();
    const uint32_t hidRoot = c.u32();
    if (!c.ok() || tipo != BTH_TIPO) return std::nullopt;
    std::vector<RegistroBth> registros;
    if (cbKey == 0 || hidRoot == 0) return registros;
    std::unordered_set<uint32_t> visitados;
    percorrer_bth(hn, hidRoot, cbKey, cbEnt, niveis, registros, 0, visitados);
    return registros;
}

MapaSubnos mapa_de_subnos(const Ndb& ndb, uint64_t bidSub) { return ler_mapa_de_subnos(ndb, bidSub).mapa; }

SubnosLidos ler_mapa_de_subnos(const Ndb& ndb, uint64_t bidSub) {
    SubnosLidos lidos;
    if (bidSub != 0) lidos.integro = ler_subnos(ndb, bidSub, lidos.mapa) == 0;
    return lidos;
}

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
    if (achado->second.bidData != 0) ler_arvore_dados(ndb, achado->second.bidData, dados);
    const bool nada = dados.faltando == 0 && dados.pedacos.empty();
    if (!nada && dados.faltando >= dados.pedacos.size()) return std::nullopt;
    // Blocks that failed their checks still give their bytes, but the value is
    // no longer known to be whole; missing ones shorten it.
    return ValorLido{dados.juntar(), dados.faltando == 0 && dados.ruins == 0};
}

LeitorDeValores::LeitorDeValores(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos)
    : hn_(hn), ndb_(ndb), subnos_(subnos) {
    constexpr uint64_t FOLGA = uint64_t{1} << 20;
    limite_de_itens_ = FOLGA;
    for (const auto& p : hn.pedacos) limite_de_itens_ += 2 * p.size();
}

std::optional<ValorLido> LeitorDeValores::ler(uint32_t hnid) {
    if (hnid != 0 && !e_hid(hnid) && !subnos_lidos_.insert(hnid).second) return std::nullopt;
    auto valor = ler_hnid(hn_, hnid, ndb_, subnos_);
    if (valor && e_hid(hnid)) {
        bytes_de_itens_ += valor->bytes.size();
        if (bytes_de_itens_ > limite_de_itens_) return std::nullopt;
    }
    return valor;
}

bool LeitorDeValores::reservar(uint32_t nid_subno) { return subnos_lidos_.insert(nid_subno).second; }

}  // namespace correio::pst
