// The one door through which the page's calls reach the program.
#pragma once

#include "app/emissor.hpp"
#include "app/estado.hpp"
#include "app/executor.hpp"
#include "app/explorador.hpp"
#include "app/json.hpp"
#include "app/resultado.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view VERSAO = QUORIX_VERSAO;

// What the dispatcher works with: the shared state, the events' way out, the
// runner of the mailbox jobs and what opens a save's results outside.
struct Aplicacao {
    Estado estado = novo_estado();
    EmissorPtr emissor;
    std::shared_ptr<Executor> executor = std::make_shared<Executor>();
    AbridorPtr abridor = std::make_shared<AbridorXdg>();
};

// Answers one call of the page. Quick commands answer before returning, but
// `abrir` and `mostrar`, which answer when the desktop has; the mailbox
// commands, and `fechar` (which waits for a running job), answer from the
// runner, so the calling thread never waits on a mailbox or the desktop. Gives false,
// having answered nothing, when the name is no command.
bool tratar_comando(const Aplicacao& aplicacao, std::string_view nome, const JsonEntrada& argumentos, RespostaPtr resposta);

// The shell's own answer to a name that is no command.
std::string texto_comando_desconhecido(std::string_view nome);

// The reply of `examinar`.
struct InfoArquivo {
    std::string caminho;
    std::string nome;
    uint64_t tamanho = 0;
    std::string tamanho_legivel;
    bool mbox = false;
    std::string extensao;
};

Resultado<InfoArquivo> examinar(const std::string& caminho);
Json escrever_info_arquivo(const InfoArquivo& info);

}  // namespace app
