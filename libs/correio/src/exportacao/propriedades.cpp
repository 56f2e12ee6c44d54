/*
 * Looks up a property by id and converts it to text, checking for a missing one first.
 */
#include "propriedades.hpp"

namespace correio::exportacao {

std::optional<std::string> texto_da_propriedade(std::span<const pst::Propriedade> lista, uint16_t id) {
    const auto* p = pst::primeira_propriedade(lista, id);
    if (p == nullptr) return std::nullopt;
    return pst::propriedade_para_texto(*p);
}

}  // namespace correio::exportacao
