/*
 * Builds the table that gives named properties their names, and applies it to raw property lists.
 * ler_mapa_de_nomes takes the map's node from the index or, failing that, searches the block map
 * for a property context that looks like one. It then decodes three streams together: each entry
 * points into the GUID stream, the string stream or both, or carries its own number. Flags in the
 * result tell how the map was found and whether it was read in full. resolver_nomes uses the
 * finished table, so the map must be read before the properties that depend on it.
 */
#include "correio/pst/ltp/nomes.hpp"

#include <algorithm>
#include <optional>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/blocos_internos.hpp"

namespace correio::pst {

namespace {

// std::byte takes no implicit conversion from integers, hence the copy element by element.
constexpr Guid guid_de(std::array<uint8_t, 16> b) {
    Guid g{};
    for (size_t i = 0; i < 16; ++i) g[i] = static_cast<std::byte>(b[i]);
    return g;
}

// Gives a pointer into entradas, valid only while that list lives, or null when the stream is
// absent. The first entry with the id wins.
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

namespace {

// The property context of a name-to-id map at these blocks; nothing when
// it cannot be read.
struct PcDoMapa {
    // pc is read only after hn opens, so a present pc implies a present hn; the reverse does not
    // hold.
    std::optional<HnLido> hn;
    std::optional<PcLido> pc;
    bool subnos_integros = true;
};

PcDoMapa ler_pc_do_mapa(const Ndb& ndb, uint64_t bidData, uint64_t bidSub) {
    PcDoMapa lido;
    lido.hn = abrir_hn(ndb, bidData);
    if (!lido.hn) return lido;
    const SubnosLidos subnos = ler_mapa_de_subnos(ndb, bidSub);
    lido.subnos_integros = subnos.integro;
    lido.pc = ler_pc(*lido.hn, ndb, subnos.mapa);
    return lido;
}

// A heap that opens as a property context: the first bytes of an HN with
// the PC's client signature.
bool parece_pc(const Ndb& ndb, uint64_t bid) {
    // A cheap test on one block, made before abrir_hn reads a whole data tree. In a block too
    // short for these offsets the reads come back empty and compare unequal.
    const auto bloco = ver_bloco(ndb, bid);
    if (!bloco) return false;
    const bin::Leitor l(bloco->dados);
    return l.u8(2) == HN_ASSINATURA && l.u8(3) == CLIENTE_PC;
}

// A subnode tree among the blocks that holds every subnode the streams name.
uint64_t achar_subnos_do_mapa(const Ndb& ndb, const std::vector<uint32_t>& precisos,
                              const std::function<void()>& a_cada_bloco) {
    // Zero means both that no subnodes are needed and that no tree was found; the caller tells
    // them apart by whether precisos is empty.
    if (precisos.empty()) return 0;
    for (const auto& [bid, entrada] : ndb.blocos) {
        if (a_cada_bloco) a_cada_bloco();
        if (!bid_interno(bid)) continue;
        const auto bloco = ver_bloco(ndb, bid);
        if (!bloco || bin::Leitor(bloco->dados).u8(interno::POS_BTYPE) != interno::BTYPE_SUBNOS) continue;
        MapaSubnos mapa;
        ler_subnos(ndb, bid, mapa);
        // A tree that holds one of two wanted ids is passed over; the first that holds all of them
        // is taken, even if parts of it failed to read.
        if (std::ranges::all_of(precisos, [&](uint32_t nid) { return mapa.contains(nid); })) return bid;
    }
    return 0;
}

// Node 0x61 named by no index that was walked or scanned: its blocks may
// still be in the block map. A name-to-id map is the property context with
// a PT_LONG bucket count and the entry stream; of several copies the one with
// the most entries is the latest, since a map only grows.
std::optional<EntradaNo> procurar_mapa_de_nomes(const Ndb& ndb, const std::function<void()>& a_cada_bloco) {
    std::optional<EntradaNo> melhor;
    uint64_t melhor_entradas = 0;
    // Checks run from light to heavy: signature, then the record ids and types, then the subnode
    // search, and the full property context last.
    auto experimentar = [&](uint64_t bidData) {
        const auto hn = abrir_hn(ndb, bidData);
        if (!hn || hn->assinatura != CLIENTE_PC) return;
        // Reading the bare tree shows ids and types without loading values, which may lie in
        // subnodes not yet located.
        const auto bth = ler_bth(*hn, hn->hid_raiz, BTH_PC);
        if (!bth) return;
        bool tem_baldes = false;
        bool tem_entradas = false;
        std::vector<uint32_t> precisos;  // streams too large for the heap lie in subnodes
        for (const auto& r : bth->registros) {
            // The key is a 2-byte id; the data is a 2-byte type, then a 4-byte value or reference.
            // ler_bth has already refused other record sizes, so these slices fit.
            const auto id = bin::de_bytes<uint16_t>(r.chave);
            const auto tipo = bin::de_bytes<uint16_t>(r.dados.first(2));
            const auto hnid = bin::de_bytes<uint32_t>(r.dados.subspan(2, 4));
            if (id == ID_FLUXO_BALDES && tipo == PT_LONG) tem_baldes = true;
            if (id == ID_FLUXO_ENTRADAS && tipo == PT_BINARY) tem_entradas = true;
            const bool e_fluxo = id == ID_FLUXO_GUIDS || id == ID_FLUXO_ENTRADAS || id == ID_FLUXO_TEXTOS;
            if (e_fluxo && hnid != 0 && !e_hid(hnid)) precisos.push_back(hnid);
        }
        if (!tem_baldes || !tem_entradas) return;
        const uint64_t bidSub = achar_subnos_do_mapa(ndb, precisos, a_cada_bloco);
        // Without its subnodes a stream would be missing, so the candidate is dropped.
        if (!precisos.empty() && bidSub == 0) return;
        const auto lido = ler_pc_do_mapa(ndb, bidData, bidSub);
        if (!lido.pc) return;
        const auto* entradas = fluxo(lido.pc->entradas, ID_FLUXO_ENTRADAS);
        const uint64_t n = entradas ? entradas->size() / TAMANHO_NAMEID : 0;
        // The first candidate is taken even with no entries; after that only a strictly longer map
        // replaces it, so a tie keeps the earlier one.
        if (!melhor || n > melhor_entradas) {
            melhor = EntradaNo{bidData, bidSub, 0};
            melhor_entradas = n;
        }
    };
    for (const auto& [bid, entrada] : ndb.blocos) {
        if (a_cada_bloco) a_cada_bloco();
        // An external block can hold a small heap by itself, so it is tested directly.
        if (!bid_interno(bid)) {
            if (parece_pc(ndb, bid)) experimentar(bid);
            continue;
        }
        // A map larger than a block lies under an XBLOCK whose first leaf opens the heap.
        const auto bloco = ver_bloco(ndb, bid);
        if (!bloco) continue;
        const bin::Leitor l(bloco->dados);
        if (l.u8(interno::POS_BTYPE) != interno::BTYPE_XBLOCK || l.u8(interno::POS_CLEVEL) != interno::NIVEL_XBLOCK) {
            continue;
        }
        // Block ids differ in width between file formats, so the width comes from ndb.
        const auto primeiro = l.campo(interno::CABECALHO_XBLOCK, static_cast<unsigned>(interno::largura_bid(ndb.formato())));
        // The signature is tested on the first leaf, but the XBLOCK's own id is passed on so that
        // abrir_hn gathers all its leaves.
        if (primeiro && parece_pc(ndb, *primeiro)) experimentar(bid);
    }
    return melhor;
}

}  // namespace

MapaNomesLido ler_mapa_de_nomes(const Ndb& ndb, const std::function<void()>& a_cada_bloco) {
    MapaNomesLido mapa;
    std::optional<EntradaNo> no;
    if (const EntradaNo* indexado = ndb.no(NID_MAPA_NOMES)) {
        no = *indexado;
        // A node known only from the scan is used, but its map is marked uncertain.
        mapa.incerto = indexado->pela_varredura;
    } else {
        no = procurar_mapa_de_nomes(ndb, a_cada_bloco);
        if (!no) {
            // Absent and unreadable are kept apart: here neither a node nor a candidate exists,
            // while ilegivel means a map was found and not read in full.
            mapa.ausente = true;
            return mapa;
        }
        mapa.achado = true;
        mapa.incerto = true;
    }
    const PcDoMapa lido = ler_pc_do_mapa(ndb, no->bidData, no->bidSub);
    const auto& hn = lido.hn;
    const auto& pc = lido.pc;
    // Losing the map loses every named property of the store: that is damage, not silence.
    if (!pc) {
        mapa.ilegivel = true;
        return mapa;
    }
    // Damage is flagged but decoding goes on, so the names that survive are still given.
    if (!hn->integro || !lido.subnos_integros || pc->falhas > 0) mapa.ilegivel = true;

    // Stands in for a missing stream: reads find nothing in bounds, and without an entry stream
    // the loop below never runs.
    static const std::vector<std::byte> vazio;
    const auto* guids = fluxo(pc->entradas, ID_FLUXO_GUIDS);
    const auto* entradas = fluxo(pc->entradas, ID_FLUXO_ENTRADAS);
    const auto* textos = fluxo(pc->entradas, ID_FLUXO_TEXTOS);
    const bin::Leitor lg(guids ? *guids : vazio);
    const bin::Leitor le(entradas ? *entradas : vazio);
    const bin::Leitor lt(textos ? *textos : vazio);

    // contem vouches for the whole entry, which is why the three reads below are dereferenced
    // unchecked. A partial entry at the end is ignored.
    for (uint64_t pos = 0; le.contem(pos, TAMANHO_NAMEID); pos += TAMANHO_NAMEID) {
        const uint32_t dwPropertyID = *le.u32(pos);
        const uint16_t guid_e_tipo = *le.u16(pos + 4);
        const uint16_t wPropIdx = *le.u16(pos + 6);
        // The low bit tells a number from a string and the other 15 bits choose the GUID: 7 gives
        // choice 3 with a string name.
        const uint16_t wGuid = guid_e_tipo >> 1;
        Guid guid{};
        if (wGuid == 0) continue;
        if (wGuid == WGUID_MAPI) {
            guid = PS_MAPI;
        } else if (wGuid == WGUID_PUBLIC_STRINGS) {
            guid = PS_PUBLIC_STRINGS;
        } else {
            // The GUID stream starts at choice WGUID_PRIMEIRO_DO_FLUXO, so that one is read at
            // byte 0 and the next at TAMANHO_GUID. A choice past the end skips only this entry.
            const auto g = lg.fatia((uint64_t{wGuid} - WGUID_PRIMEIRO_DO_FLUXO) * TAMANHO_GUID, TAMANHO_GUID);
            if (!g) continue;
            std::copy(g->begin(), g->end(), guid.begin());
        }
        NomePropriedade nome;
        if ((guid_e_tipo & 1) == 0) {
            nome = NomePropriedade::Numero{guid, dwPropertyID};
        } else {
            // For a string name dwPropertyID is an offset into the string stream, where a 4-byte
            // length in bytes precedes the UTF-16 text. Offset 12 with length 10 takes bytes 16 to
            // 25.
            const auto comprimento = lt.u32(dwPropertyID);
            if (!comprimento) continue;
            const auto bytes = lt.fatia(uint64_t{dwPropertyID} + 4, *comprimento);
            if (!bytes) continue;
            nome = NomePropriedade::Texto{guid, utf16_para_texto(*bytes)};
        }
        const auto chave = static_cast<uint16_t>(PRIMEIRO_ID_NOMEADO + wPropIdx);
        // When two entries share an index, the later one wins.
        mapa.nomes.insert_or_assign(chave, std::move(nome));
    }
    return mapa;
}

// Takes the list by value so that the property bytes can be moved instead of copied; the order is
// kept.
ListaPropriedades resolver_nomes(const NomesPorId& nomes, std::vector<PropriedadeBruta> entradas) {
    ListaPropriedades lista;
    lista.reserve(entradas.size());
    for (auto& e : entradas) {
        // Ids below the named range need no map and stand for themselves.
        if (e.id < PRIMEIRO_ID_NOMEADO) {
            lista.push_back({std::move(e.valor), NomePropriedade::Id{e.id}, e.tipo});
            continue;
        }
        const auto achado = nomes.find(e.id);
        // A named id that the map lacks is dropped, so the result can be shorter than the input,
        // and an empty map leaves only the fixed ids.
        if (achado == nomes.end()) continue;
        lista.push_back({std::move(e.valor), achado->second, e.tipo});
    }
    return lista;
}

}  // namespace correio::pst
