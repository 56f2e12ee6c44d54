// Opens arbitrary bytes as a PST/OST the way the store open does, then walks
// every node's data tree and subnode tree, and the trees of every subnode.
#include <cstddef>
#include <cstdint>
#include <span>

#include "correio/pst/ndb/abertura.hpp"
#include "correio/pst/ndb/arvore.hpp"
#include "correio/pst/ndb/bloco.hpp"

namespace {

using namespace correio::pst;

void ler_no(const Ndb& ndb, uint64_t bidData, uint64_t bidSub, int nivel) {
    if (bidData != 0) {
        DadosLidos dados;
        ler_arvore_dados(ndb, bidData, dados);
    }
    if (bidSub == 0 || nivel > 1) return;
    MapaSubnos subnos;
    ler_subnos(ndb, bidSub, subnos);
    for (const auto& [nid, s] : subnos) ler_no(ndb, s.bidData, s.bidSub, nivel + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (dados == nullptr) return 0;
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(dados), tamanho);
    // Odd lengths also scan files whose header is valid, so both roads get fuzzed.
    const auto ndb = abrir_ndb(bytes, bytes.size() % 2 == 1);
    if (!ndb) return 0;
    for (const auto& [nid, no] : ndb->nos) ler_no(*ndb, no.bidData, no.bidSub, 0);
    return 0;
}
