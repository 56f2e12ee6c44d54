// Heap-on-node: a node's data blocks cut into items addressed by HIDs, and the
// BTH, the small B-tree of fixed-size records that lives in a heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "correio/pst/ndb/arvore.hpp"
#include "correio/pst/ndb/ndb.hpp"

namespace correio::pst {

inline constexpr uint8_t HN_ASSINATURA = 0xEC;
inline constexpr uint8_t BTH_TIPO = 0xB5;
inline constexpr uint8_t CLIENTE_PC = 0xBC;
inline constexpr uint8_t CLIENTE_TC = 0x7C;
// Index levels of a BTH are followed at depths 0 to 7.
inline constexpr unsigned PROFUNDIDADE_MAX_BTH = 7;

struct HnLido {
    std::vector<Pedaco> pedacos;  // heap block k is pedacos[k]
    uint32_t hid_raiz = 0;                        // hidUserRoot
    bool integro = false;                         // no block missing or bad
    FormatoPst formato = FormatoPst::Unicode;
    uint8_t assinatura = 0;                       // bClientSig
};

// One leaf record of a BTH; both views live as long as the HnLido.
struct RegistroBth {
    std::span<const std::byte> chave;
    std::span<const std::byte> dados;
};

// A value read through an HNID; `completo` is false when blocks of a subnode's
// data tree were missing (the bytes came back shorter) or failed their checks
// (the bytes are kept as read).
struct ValorLido {
    std::vector<std::byte> bytes;
    bool completo = true;
};

// The heap of the node whose data tree starts at `bidData`; nothing when it has
// no usable first block.
std::optional<HnLido> abrir_hn(const Ndb& ndb, uint64_t bidData);

std::optional<std::span<const std::byte>> item_do_hid(const HnLido& hn, uint32_t hid);

// Key and record sizes of a BTH; each client fixes its own.
struct TamanhosBth {
    uint8_t cbKey = 0;
    uint8_t cbEnt = 0;
};
inline constexpr TamanhosBth BTH_PC{2, 6};

struct BthLido {
    std::vector<RegistroBth> registros;  // in stored order
    // Items that could not be found or were met twice, levels past the depth
    // limit, items that do not hold whole records: records were lost.
    uint64_t falhas = 0;
};

// Every leaf record of the BTH whose header item is `hid`; none when the tree
// is empty (hidRoot 0). Nothing when the header is unusable, its key size is 0,
// or its sizes are not `esperados`.
std::optional<BthLido> ler_bth(const HnLido& hn, uint32_t hid,
                               std::optional<TamanhosBth> esperados = std::nullopt);

// An HNID's value: empty for 0, a heap item, or the data of a subnode of the node.
std::optional<ValorLido> ler_hnid(const HnLido& hn, uint32_t hnid, const Ndb& ndb, const MapaSubnos& subnos);

// The value reads of one property or table context. A subnode is read at most
// once and the heap items copied stay within twice the heap's size, so values
// that all point at one place cannot multiply the memory a damaged node takes;
// a read refused for that is an absent value.
class LeitorDeValores {
public:
    LeitorDeValores(const HnLido& hn, const Ndb& ndb, const MapaSubnos& subnos);
    std::optional<ValorLido> ler(uint32_t hnid);
    // Claims a subnode whose value the caller reads itself; false when it was
    // already read or claimed.
    bool reservar(uint32_t nid_subno);

private:
    const HnLido& hn_;
    const Ndb& ndb_;
    const MapaSubnos& subnos_;
    std::unordered_set<uint32_t> subnos_lidos_;
    uint64_t bytes_de_itens_ = 0;
    uint64_t limite_de_itens_ = 0;
};

// The subnode map of a node (empty when bidSub is 0).
MapaSubnos mapa_de_subnos(const Ndb& ndb, uint64_t bidSub);

// The same map, and whether every block of the subnode tree was read and
// passed its checks.
struct SubnosLidos {
    MapaSubnos mapa;
    bool integro = true;
};
SubnosLidos ler_mapa_de_subnos(const Ndb& ndb, uint64_t bidSub);

}  // namespace correio::pst
