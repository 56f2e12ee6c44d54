// Shared by the damage tests: what must come back of a PST message for it to
// be whole, as one text two reads of it can be compared by.
#pragma once

#include <correio/pst/mensagem.hpp>

#include <sstream>
#include <string>
#include <variant>

#include "comum/arquivos.hpp"

namespace correio::teste {

// A property's name as a failure shows it: its id in hex, or its named id.
inline std::string nome_de(const pst::NomePropriedade& nome) {
    std::ostringstream r;
    r << std::hex;
    if (const auto id = nome.id_simples()) r << "0x" << *id;
    else if (const auto* n = std::get_if<pst::NomeNumero>(&nome.valor)) r << "lid 0x" << n->lid;
    else r << "name " << std::get<pst::NomeTexto>(nome.valor).nome;
    return r.str();
}

// Its properties by name, its recipients and its attachments with their data
// (attached messages too), byte for byte.
inline std::string assinatura(const pst::MensagemPst& m) {
    std::string r;
    const auto juntar = [&](const pst::ListaPropriedades& lista) {
        for (const auto& p : lista) r += nome_de(p.nome) + "/" + std::to_string(p.tipo) + ":" + sha256_hex(p.valor) + ";\n";
        r += "|\n";
    };
    juntar(m.propriedades);
    for (const auto& d : m.destinatarios) juntar(d);
    for (const auto& a : m.anexos) {
        juntar(a.propriedades);
        if (a.embutida) r += "[" + assinatura(*a.embutida) + "]";
    }
    return r;
}

}  // namespace correio::teste
