// A PST or OST source saved as new Unicode PST files: which message goes to
// which part, the names of the parts, and the dates and sizes that decide it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <correio/pst/mensagem.hpp>
#include <correio/tarefa/salvar_divisao.hpp>

namespace correio::tarefa {

// The name of one output PST without its extension, in the current language:
// "<base> (reparado)", "<base> (<year>)", "<base> (sem data)" for key 0 of a
// split by year, "<base> (parte <n>)".
std::string rotulo_da_parte(Divisao::Tipo divisao, const std::string& base, uint32_t chave);

// 2048 plus, for every property of the message, its rows and attachments,
// the value length plus 8; embedded messages counted the same way.
uint64_t estimar_tamanho(const pst::MensagemPst& mensagem);

// The first usable PT_SYSTIME of delivery, submit and creation time.
std::optional<uint64_t> data_de_entrega(std::span<const pst::Propriedade> propriedades);

// The calendar year (UTC, proleptic Gregorian) of a FILETIME.
uint32_t ano_da_data(uint64_t filetime);

}  // namespace correio::tarefa
