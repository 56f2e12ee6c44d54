// The JSON form of every record that crosses to the page: keys in the order of
// the record's fields, every key always written except an absent `tecnico`.
#pragma once

#include "app/json.hpp"
#include "app/resultado.hpp"

#include <correio/tarefa/registros.hpp>
#include <correio/tarefa/salvar.hpp>
#include <nucleo/diario.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace app {

using FormatoSaida = correio::tarefa::FormatoSaida;

std::string_view texto_do_tipo(correio::tarefa::TipoCaixa tipo);
std::string_view texto_da_situacao_json(correio::tarefa::Situacao situacao);

Json escrever_evento(const nucleo::Evento& evento);
Json escrever_eventos(const std::vector<nucleo::Evento>& eventos);
Json escrever_pastas(const std::vector<correio::tarefa::Pasta>& pastas);
Json escrever_exame(const correio::tarefa::Exame& exame);
Json escrever_diagnostico(const correio::tarefa::ResultadoDiagnostico& resultado);
Json escrever_resumos(const std::vector<correio::tarefa::ResumoMensagem>& resumos);
Json escrever_mensagem(const correio::tarefa::Mensagem& mensagem);
Json escrever_progresso(const correio::tarefa::Progresso& progresso);
Json escrever_resultado_salvar(const correio::tarefa::ResultadoSalvar& resultado);

// `destino` of `salvar`: "pst", "mbox" or "eml", or an object whose single key
// is one of them with a null value; else the reader's complaint.
Resultado<FormatoSaida> ler_formato_saida(const Json& valor);

}  // namespace app
