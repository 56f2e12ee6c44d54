// The records that the jobs hand to the page: a diagnosis with its folder tree,
// rows of a message page, one message in full, and the progress counts.
#pragma once

#include <correio/situacao.hpp>
#include <nucleo/diario.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace correio::tarefa {

using Situacao = correio::Situacao;

enum class TipoCaixa : uint8_t { Pst = 0, Mbox = 1 };

// The most rows one page of `previa` gives, whatever is asked.
inline constexpr uint64_t PREVIA_MAX = 500;

// One node of the folder tree: `id` is the path of child positions from the
// root ("3/0"), which the page hands back to ask for the folder's messages.
struct Pasta {
    std::string id;
    std::string nome;
    uint64_t mensagens = 0;  // this folder alone
    uint64_t total = 0;      // this folder and all below it
    std::vector<Pasta> filhas;

    bool operator==(const Pasta&) const = default;
};

struct Exame {
    TipoCaixa tipo = TipoCaixa::Pst;
    std::string descricao;
    uint64_t tamanho = 0;
    Situacao estado = Situacao::SemConteudo;
    std::string resumo;
    std::vector<std::string> achados;
    std::vector<Pasta> pastas;
    uint64_t mensagens = 0;
    uint64_t danificadas = 0;
    uint64_t ilegiveis = 0;
};

struct ResultadoDiagnostico {
    Exame exame;
    std::vector<nucleo::Evento> eventos;
};

struct ResumoMensagem {
    uint64_t id = 0;
    std::string assunto;
    std::string de;
    std::string data;
    bool anexos = false;
    bool danificada = false;

    bool operator==(const ResumoMensagem&) const = default;
};

struct Mensagem {
    std::string assunto;
    std::string de;
    std::string para;
    std::string data;
    std::string texto;
    std::vector<std::string> anexos;
    bool danificada = false;
};

inline constexpr std::string_view FASE_DIAGNOSTICO = "diagnostico";
inline constexpr std::string_view FASE_SALVAR = "salvar";
// The scan of an MBOX: `feitos` and `total` count bytes, not messages.
inline constexpr std::string_view FASE_VARREDURA = "varredura";

struct Progresso {
    std::string_view fase;
    uint64_t feitos = 0;
    uint64_t total = 0;
};

}  // namespace correio::tarefa
