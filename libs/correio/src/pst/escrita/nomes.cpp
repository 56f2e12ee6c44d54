// The new file's named-property map and the conversion of source properties
// to the ids of the new file.
#include "nomes.hpp"

#include <type_traits>
#include <unordered_set>
#include <utility>

namespace correio::pst::escrita {

// `nomes` and `indice` must grow together, since the position in one is the value in the other:
// the third new name gets index 2 and id 0x8002. The lookup comes before the size check, so a full
// map still resolves names it knows.
std::optional<uint16_t> mapear_nome(MapaNomes& mapa, const NomePropriedade& nome) {
    if (const auto it = mapa.indice.find(nome); it != mapa.indice.end()) {
        return static_cast<uint16_t>(ID_PRIMEIRO_NOME + it->second);
    }
    // The last name accepted has index 32766 and so id 0xFFFE.
    if (mapa.nomes.size() >= MAX_NOMES) return std::nullopt;
    const auto indice = static_cast<uint16_t>(mapa.nomes.size());
    mapa.nomes.push_back(nome);
    mapa.indice.emplace(nome, indice);
    return static_cast<uint16_t>(ID_PRIMEIRO_NOME + indice);
}

namespace {

// Const sources give copies of their values; a list handed over gives its values up.
// `mapear` gives a name's id, or nothing to drop the property.
template <typename P, typename Mapear>
PropriedadesConvertidas converter(std::span<P> propriedades, Mapear mapear) {
    PropriedadesConvertidas resultado;
    std::unordered_set<uint16_t> vistos;
    for (auto& p : propriedades) {
        std::optional<uint16_t> id = p.nome.id_simples();
        if (!id) {
            id = mapear(p.nome);
            if (!id) {
                ++resultado.recusadas;
                continue;
            }
        }
        // Ids are compared after mapping, so the first property to reach an id wins. A repeat is
        // skipped without counting in `recusadas`, which is for refused names alone.
        if (!vistos.insert(*id).second) continue;
        if constexpr (std::is_const_v<P>) {
            resultado.propriedades.push_back({*id, p.tipo, p.valor});
        } else {
            resultado.propriedades.push_back({*id, p.tipo, std::move(p.valor)});
        }
    }
    return resultado;
}

// Adds this list's refusals to the map's running total, while the result keeps the count of this
// list only.
template <typename P>
PropriedadesConvertidas converter_no_mapa(MapaNomes& mapa, std::span<P> propriedades) {
    auto resultado = converter(propriedades, [&mapa](const NomePropriedade& nome) { return mapear_nome(mapa, nome); });
    mapa.recusadas += resultado.recusadas;
    return resultado;
}

}  // namespace

PropriedadesConvertidas converter_propriedades(MapaNomes& mapa, std::span<const Propriedade> propriedades) {
    return converter_no_mapa(mapa, propriedades);
}

PropriedadesConvertidas converter_propriedades(MapaNomes& mapa, ListaPropriedades&& propriedades) {
    return converter_no_mapa(mapa, std::span<Propriedade>(propriedades));
}

// Reads `conhecidos` without changing it, and no map's total is touched: refusals show only in the
// result. The ids agree with a map's only if the indices came from that map.
PropriedadesConvertidas converter_propriedades(const IndiceNomes& conhecidos, ListaPropriedades&& propriedades) {
    return converter(std::span<Propriedade>(propriedades), [&conhecidos](const NomePropriedade& nome) {
        const auto achado = conhecidos.find(nome);
        if (achado == conhecidos.end()) return std::optional<uint16_t>{};
        return std::optional<uint16_t>(static_cast<uint16_t>(ID_PRIMEIRO_NOME + achado->second));
    });
}

}  // namespace correio::pst::escrita
