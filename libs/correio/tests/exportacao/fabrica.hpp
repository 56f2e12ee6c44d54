// Properties and messages made in memory for the writer's tests.
#pragma once

#include <cstdint>
#include <string_view>

#include "correio/pst/mensagem.hpp"

namespace correio::exportacao::teste {

inline pst::Propriedade texto(uint16_t id, std::string_view valor) {
    return {pst::texto_para_utf16(valor), pst::NomeId{id}, pst::PT_UNICODE};
}

// Stores the value low byte first, whatever the host's byte order: 1200 in 4 bytes becomes B0 04
// 00 00. Keep bytes at 8 or less, since shifting a 64-bit value by 64 or more is undefined.
inline pst::Propriedade inteiro(uint16_t id, uint16_t tipo, uint64_t valor, size_t bytes) {
    pst::Propriedade p{{}, pst::NomeId{id}, tipo};
    for (size_t i = 0; i < bytes; ++i) p.valor.push_back(static_cast<std::byte>((valor >> (8 * i)) & 0xFF));
    return p;
}

inline pst::Propriedade data(uint16_t id, uint64_t filetime) { return inteiro(id, pst::PT_SYSTIME, filetime, 8); }

inline pst::Propriedade binario(uint16_t id, std::string_view bytes) {
    pst::Propriedade p{{}, pst::NomeId{id}, pst::PT_BINARY};
    for (char c : bytes) p.valor.push_back(static_cast<std::byte>(c));
    return p;
}

// An empty nome leaves property 0x3707 out altogether, while empty dados still adds 0x3701 with no
// bytes. The extra properties go last.
inline pst::AnexoPst arquivo(std::string_view nome, std::string_view dados, pst::ListaPropriedades extra = {}) {
    pst::AnexoPst a;
    if (!nome.empty()) a.propriedades.push_back(texto(0x3707, nome));
    a.propriedades.push_back(binario(0x3701, dados));
    a.propriedades.insert(a.propriedades.end(), extra.begin(), extra.end());
    return a;
}

// Takes the message by value and moves it in, so a caller that passes std::move must finish
// building it first.
inline pst::AnexoPst embutida(pst::MensagemPst mensagem) {
    pst::AnexoPst a;
    a.embutida = std::make_unique<pst::MensagemPst>(std::move(mensagem));
    return a;
}

}  // namespace correio::exportacao::teste
