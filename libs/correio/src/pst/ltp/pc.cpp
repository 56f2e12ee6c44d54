/*
 * Turns a property context, kept in a node's heap, into raw entries of id, type and bytes. The
 * node-level readers look up the node, open its heap, map its subnodes and hand all three to
 * ler_pc, which decides for each record whether the value sits in the record or behind an HNID.
 * Damage that leaves other values readable is counted in falhas; a missing node or an unusable
 * heap or tree yields nothing.
 */
#include "correio/pst/ltp/pc.hpp"

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/nid.hpp"

namespace correio::pst {

namespace {

struct PcDoNo {
    PcLido pc;
    bool heap_integro = false;
};

std::optional<PcDoNo> ler_pc_do_no(const Ndb& ndb, uint32_t nid) {
    const EntradaNo* no = ndb.no(nid);
    if (no == nullptr) return std::nullopt;
    auto hn = abrir_hn(ndb, no->bidData);
    if (!hn) return std::nullopt;
    const MapaSubnos subnos = mapa_de_subnos(ndb, no->bidSub);
    auto pc = ler_pc(*hn, ndb, subnos);
    if (!pc) return std::nullopt;
    return PcDoNo{std::move(*pc), hn->integro};
}

}  // namespace

// Size of a value held in the record's own 4-byte field. Nothing means the field is an HNID to
// follow, as for PT_I8, whose 8 bytes cannot fit.
std::optional<size_t> tamanho_em_linha_pc(uint16_t tipo) {
    switch (tipo) {
        case PT_SHORT: return 2;
        case PT_LONG:
        case PT_FLOAT:
        case PT_ERROR: return 4;
        case PT_BOOLEAN: return 1;
        default: return std::nullopt;
    }
}

std::optional<PcLido> ler_pc(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos,
                             std::optional<uint16_t> deixar) {
    if (hn.assinatura != CLIENTE_PC) return std::nullopt;
    const auto bth = ler_bth(hn, hn.hid_raiz, BTH_PC);
    if (!bth) return std::nullopt;
    PcLido pc;
    pc.falhas = bth->falhas;
    pc.entradas.reserve(bth->registros.size());
    LeitorDeValores valores(hn, ndb, subnos);
    for (const auto& r : bth->registros) {
        const auto id = bin::de_bytes<uint16_t>(r.chave.first(2));
        const auto tipo = bin::de_bytes<uint16_t>(r.dados.first(2));
        const auto hnid = r.dados.subspan(2, 4);
        if (const auto n = tamanho_em_linha_pc(tipo)) {
            // A PT_BOOLEAN keeps 1 of the 4 bytes; the rest of the field is not value.
            pc.entradas.push_back({{hnid.begin(), hnid.begin() + static_cast<std::ptrdiff_t>(*n)}, id, tipo});
            continue;
        }
        const auto hnid_valor = bin::de_bytes<uint32_t>(hnid);
        // An empty deixar equals no id, so by default nothing is left unread. Values in the heap
        // are read even for the chosen id.
        if (deixar == id && hnid_valor != 0 && !e_hid(hnid_valor)) {
            // A subnode named twice is refused here just as a second read of it would be.
            if (valores.reservar(hnid_valor)) {
                // The entry count is where the value belongs in record order. Values left earlier
                // are not in it, so a caller putting several back must add the number already
                // inserted.
                pc.nao_lidos.push_back({id, tipo, hnid_valor, pc.entradas.size()});
            } else {
                ++pc.falhas;
            }
            continue;
        }
        auto valor = valores.ler(hnid_valor);
        if (!valor) {
            ++pc.falhas;
            continue;
        }
        // A value that lost blocks is kept, but it counts as damage.
        if (!valor->completo) ++pc.falhas;
        pc.entradas.push_back({std::move(valor->bytes), id, tipo});
    }
    return pc;
}

std::optional<PropriedadesNo> ler_propriedades_no(const Ndb& ndb, const NomesPorId& nomes, uint32_t nid) {
    auto lido = ler_pc_do_no(ndb, nid);
    if (!lido) return std::nullopt;
    PropriedadesNo resultado;
    resultado.integro = lido->pc.falhas == 0 && lido->heap_integro;
    resultado.propriedades = resolver_nomes(nomes, std::move(lido->pc.entradas));
    return resultado;
}

std::optional<std::vector<PropriedadeBruta>> ler_pc_bruto(const Ndb& ndb, uint32_t nid) {
    auto lido = ler_pc_do_no(ndb, nid);
    if (!lido) return std::nullopt;
    return std::move(lido->pc.entradas);
}

}  // namespace correio::pst
