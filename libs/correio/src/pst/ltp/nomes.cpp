#include "correio/pst/ltp/nomes.hpp"

#include "correio/bin/leitor.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/pc.hpp"

namespace correio::pst {

namespace {

constexpr Guid guid_de(std::array<uint8_t, 16> b) {
    Guid g{};
    for (size_t i = 0; i < 16; ++i) g[i] = static_cast<std::byte>(b[i]);
    return g;
}

constexpr uint16_t ID_FLUXO_GUIDS = 0x0002;
constexpr uint16_t ID_FLUXO_ENTRADAS = 0x0003;
constexpr uint16_t ID_FLUXO_TEXTOS = 0x0004;
constexpr size_t TAMANHO_NAMEID = 8;

const std::vector<std::byte>* fluxo(const std::vector<PropriedadeBruta>& entradas, uint16_t id) {
    for (const auto& e : entradas) {
        if (e.id == id) return &e.valor;
    }
    return nullptr;
}

}  // namespace

// {00020328-0000-0000-C000-000000000046} and {00020329-...}, first three fields little-endian.
const Guid PS_MAPI = guid_de({0x28, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});
const Guid PS_PUBLIC_STRINGS =
    guid_de({0x29, 0x03, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46});

MapaNomesLido ler_mapa_de_nomes(const Ndb& ndb) {
    MapaNomesLido mapa;
    const EntradaNo* no = ndb.no(NID_MAPA_NOMES);
    if (no == nullptr) return mapa;
    auto hn = abrir_hn(ndb, no->bidData);
    std::optional<PcLido> pc;
    if (hn) pc = ler_pc(*hn, ndb, mapa_de_subnos(ndb, no->bidSub));
    // Losing the map loses every named property of the store: that is damage, not silence.
    if (!pc) {
        mapa.ilegivel = true;
        return mapa;
    }
    if (!hn->integro || pc->falhas > 0) mapa.ilegivel = true;

    static const std::vector<std::byte> vazio;
    const auto* guids = fluxo(pc->entradas, ID_FLUXO_GUIDS);
    const auto* entradas = fluxo(pc->entradas, ID_FLUXO_ENTRADAS);
    const auto* textos = fluxo(pc->entradas, ID_FLUXO_TEXTOS);
    const bin::Leitor lg(guids ? *guids : vazio);
    const bin::Leitor le(entradas ? *entradas : vazio);
    const bin::Leitor lt(textos ? *textos : vazio);

    for (uint64_t pos = 0; le.contem(pos, TAMANHO_NAMEID); pos += TAMANHO_NAMEID) {
        const uint32_t dwPropertyID = *le.u32(pos);
        const uint16_t guid_e_tipo = *le.u16(pos + 4);
        const uint16_t wPropIdx = *le.u16(pos + 6);
        const uint16_t wGuid = guid_e_tipo >> 1;
        Guid guid{};
        if (wGuid == 0) continue;
        if (wGuid == 1) {
            guid = PS_MAPI;
        } else if (wGuid == 2) {
            guid = PS_PUBLIC_STRINGS;
        } else {
            const auto g = lg.fatia(uint64_t{wGuid - 3u} * 16, 16);
            if (!g) continue;
            std::copy(g->begin(), g->end(), guid.begin());
        }
        NomePropriedade nome;
        if ((guid_e_tipo & 1) == 0) {
            nome = NomePropriedade::Numero{guid, dwPropertyID};
        } else {
            const auto comprimento = lt.u32(dwPropertyID);
            if (!comprimento) continue;
            const auto bytes = lt.fatia(uint64_t{dwPropertyID} + 4, *comprimento);
            if (!bytes) continue;
            nome = NomePropriedade::Texto{guid, utf16_para_texto(*bytes)};
        }
        const auto chave = static_cast<uint16_t>(0x8000u + wPropIdx);
        mapa.nomes.insert_or_assign(chave, std::move(nome));
    }
    return mapa;
}

ListaPropriedades resolver_nomes(const NomesPorId& nomes, std::vector<PropriedadeBruta> entradas) {
    ListaPropriedades lista;
    lista.reserve(entradas.size());
    for (auto& e : entradas) {
        if (e.id < 0x8000) {
            lista.push_back({std::move(e.valor), NomePropriedade::Id{e.id}, e.tipo});
            continue;
        }
        const auto achado = nomes.find(e.id);
        if (achado == nomes.end()) continue;
        lista.push_back({std::move(e.valor), achado->second, e.tipo});
    }
    return lista;
}

}  // namespace correio::pst
