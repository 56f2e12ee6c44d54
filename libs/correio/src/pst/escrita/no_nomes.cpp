// The name-to-id map node of a new file: GUID, entry and string streams and
// the 251 hash buckets, built from the writer's `MapaNomes`.
#include "no_nomes.hpp"

#include <algorithm>
#include <variant>

#include "correio/bin/crc.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/pst/ltp/nomes.hpp"

namespace correio::pst::escrita {

namespace {

// The template node's own properties that are carried over: 0x0000 and 0x0005-0x0FFF.
constexpr uint16_t ID_ULTIMO_PROPRIO = ID_PRIMEIRO_BALDE - 1;

// Collects the node's streams while names are added one by one. `baldes` has its full size from
// the start, so a hash can index it straight away; a bucket no name falls into stays an empty
// value.
struct Fluxos {
    std::vector<Guid> guids;
    std::vector<std::byte> entradas;
    std::vector<std::byte> textos;
    std::vector<std::vector<std::byte>> baldes = std::vector<std::vector<std::byte>>(BALDES_NOMES);
};

// The two well-known sets have fixed codes and never enter the GUID stream. Another GUID is
// appended on first use and coded by its position there, so `guids` must not be reordered once an
// entry holds a code.
uint16_t wguid(Fluxos& f, const Guid& guid) {
    if (guid == PS_MAPI) return WGUID_MAPI;
    if (guid == PS_PUBLIC_STRINGS) return WGUID_PUBLIC_STRINGS;
    auto it = std::find(f.guids.begin(), f.guids.end(), guid);
    if (it == f.guids.end()) it = f.guids.insert(f.guids.end(), guid);
    return static_cast<uint16_t>(WGUID_PRIMEIRO_DO_FLUXO + (it - f.guids.begin()));
}

// A string record: its length in bytes, the UTF-16LE name, zeros to a multiple of 4.
uint32_t acrescentar_texto(Fluxos& f, std::span<const std::byte> utf16) {
    const auto inicio = static_cast<uint32_t>(f.textos.size());
    bin::Escritor e(f.textos);
    e.u32(static_cast<uint32_t>(utf16.size()));
    e.bytes(utf16);
    // The outer % 4 turns a full 4 into 0: a five-letter name takes 4 + 10 = 14 bytes and gets 2
    // zeros, while "Keywords" takes 4 + 16 = 20 and gets none.
    e.zeros((4 - f.textos.size() % 4) % 4);
    return inicio;
}

// Writes the name twice, as an entry and as a bucket record. The low bit of `guid_e_tipo` tells a
// string name (1) from a number (0), and the GUID code sits above it.
void acrescentar_nome(Fluxos& f, const NomePropriedade& nome, uint16_t indice) {
    uint32_t id_ou_posicao = 0;
    uint32_t hash = 0;
    uint16_t guid_e_tipo = 0;
    if (const auto* n = std::get_if<NomeNumero>(&nome.valor)) {
        id_ou_posicao = hash = n->lid;
        guid_e_tipo = static_cast<uint16_t>(wguid(f, n->guid) << 1);
    } else if (const auto* t = std::get_if<NomeTexto>(&nome.valor)) {
        const auto utf16 = texto_para_utf16(t->nome);
        id_ou_posicao = acrescentar_texto(f, utf16);
        hash = utf16.empty() ? 0 : bin::crc_pst(utf16);
        guid_e_tipo = static_cast<uint16_t>(wguid(f, t->guid) << 1 | 1);
    } else {
        return;  // a plain id needs no entry; its index stays used
    }
    bin::Escritor(f.entradas).u32(id_ou_posicao);
    bin::Escritor(f.entradas).u16(guid_e_tipo);
    bin::Escritor(f.entradas).u16(indice);
    // The bucket record repeats the entry but for a string name holds the hash in place of the
    // text's offset. With hash 0x8503 and `guid_e_tipo` 6, the XOR is 0x8505 (34053), and 34053 %
    // 251 puts it in bucket 168.
    auto& balde = f.baldes[(hash ^ guid_e_tipo) % BALDES_NOMES];
    bin::Escritor(balde).u32(hash);
    bin::Escritor(balde).u16(guid_e_tipo);
    bin::Escritor(balde).u16(indice);
}

}  // namespace

std::vector<PropriedadeNova> propriedades_mapa_de_nomes(const MapaNomes& mapa) {
    std::vector<PropriedadeNova> propriedades;
    for (const auto& p : mapa.propriedades_modelo) {
        // The template's streams and buckets stay behind because they are rebuilt below; carrying
        // them too would give the node the same id twice.
        if (p.id == 0 || (p.id > ID_FLUXO_TEXTOS && p.id <= ID_ULTIMO_PROPRIO)) {
            propriedades.push_back({p.id, p.tipo, p.valor});
        }
    }
    Fluxos f;
    for (size_t i = 0; i < mapa.nomes.size(); ++i) acrescentar_nome(f, mapa.nomes[i], static_cast<uint16_t>(i));

    std::vector<std::byte> baldes;
    bin::Escritor(baldes).u32(BALDES_NOMES);
    std::vector<std::byte> guids;
    for (const auto& g : f.guids) guids.insert(guids.end(), g.begin(), g.end());
    propriedades.push_back({ID_FLUXO_BALDES, PT_LONG, std::move(baldes)});
    propriedades.push_back({ID_FLUXO_GUIDS, PT_BINARY, std::move(guids)});
    propriedades.push_back({ID_FLUXO_ENTRADAS, PT_BINARY, std::move(f.entradas)});
    propriedades.push_back({ID_FLUXO_TEXTOS, PT_BINARY, std::move(f.textos)});
    // Empty buckets are written as well, so bucket b is found at `ID_PRIMEIRO_BALDE` + b.
    for (uint32_t b = 0; b < BALDES_NOMES; ++b) {
        propriedades.push_back({static_cast<uint16_t>(ID_PRIMEIRO_BALDE + b), PT_BINARY, std::move(f.baldes[b])});
    }
    return propriedades;
}

}  // namespace correio::pst::escrita
