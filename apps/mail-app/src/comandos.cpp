/*
 * Maps a command name sent by the page to a handler that reads the arguments, starts the work and
 * answers through the Resposta. The handlers for `diagnosticar`, `previa`, `ler`, `salvar` and
 * `fechar` queue a job on the executor and return before its result is known; the others do their
 * work in the calling thread. Arguments are read before anything is queued, so a bad one is
 * answered at once and leaves no job behind. The jobs return a Resultado of Json, which the
 * executor turns into the answer.
 */
#include "app/comandos.hpp"

#include "app/argumentos.hpp"
#include "app/registros_json.hpp"
#include "app/tarefas.hpp"

#include <nucleo/idioma.hpp>

#include <optional>
#include <utility>

namespace app {

namespace {

// Answers a call whose arguments could not be taken.
bool recusar(Resposta& resposta, const std::string& texto) {
    resposta.falha(texto);
    // True says the command was found and has been answered; false is kept for a name missing from
    // the table.
    return true;
}

// A failure keeps its text and the writer is not called, so a writer only ever gets a real value.
// In the queued commands this runs inside the job, on the executor's thread.
template <typename T, typename Escrever>
Resultado<Json> em_json(Resultado<T> resultado, Escrever escrever) {
    if (!resultado) return falha(std::move(resultado.erro()));
    return escrever(*resultado);
}

// For a command that answers in the calling thread; queued jobs get the same split between value
// and error from the executor's loop.
void responder(Resposta& resposta, const Resultado<Json>& resultado) {
    if (resultado) {
        resposta.sucesso(*resultado);
    } else {
        resposta.falha(resultado.erro());
    }
}

bool diagnosticar(const Aplicacao& app, const JsonEntrada& argumentos, RespostaPtr resposta) {
    auto caminho = ler_texto(argumentos, "diagnosticar", "caminho");
    if (!caminho) return recusar(*resposta, caminho.erro());
    app.executor->executar(
        [emissor = app.emissor, estado = app.estado, caminho = std::move(*caminho)]() {
            return em_json(diagnosticar_caixa(emissor, estado, caminho), escrever_diagnostico);
        },
        std::move(resposta));
    return true;
}

// The arguments are checked one after another and the first bad one ends the call, so the page
// gets a single answer even when several are wrong.
bool previa(const Aplicacao& app, const JsonEntrada& argumentos, RespostaPtr resposta) {
    auto pasta = ler_texto(argumentos, "previa", "pasta");
    if (!pasta) return recusar(*resposta, pasta.erro());
    auto inicio = ler_inteiro(argumentos, "previa", "inicio");
    if (!inicio) return recusar(*resposta, inicio.erro());
    auto quantas = ler_inteiro(argumentos, "previa", "quantas");
    if (!quantas) return recusar(*resposta, quantas.erro());
    // `resposta` is given away here, so each refusal that uses it has to come earlier.
    app.executor->executar(
        [estado = app.estado, pasta = std::move(*pasta), inicio = *inicio, quantas = *quantas]() {
            return em_json(tarefa_previa(estado, pasta, inicio, quantas), escrever_resumos);
        },
        std::move(resposta));
    return true;
}

bool ler(const Aplicacao& app, const JsonEntrada& argumentos, RespostaPtr resposta) {
    auto id = ler_inteiro(argumentos, "ler", "id");
    if (!id) return recusar(*resposta, id.erro());
    app.executor->executar([estado = app.estado, id = *id]() { return em_json(tarefa_ler(estado, id), escrever_mensagem); },
                           std::move(resposta));
    return true;
}

bool salvar(const Aplicacao& app, const JsonEntrada& argumentos, RespostaPtr resposta) {
    // Read as a raw value because the destination may be a string or a map with one key;
    // ler_formato_saida tells them apart.
    auto valor = ler_valor(argumentos, "salvar", "destino");
    if (!valor) return recusar(*resposta, valor.erro());
    auto destino = ler_formato_saida(*valor);
    // The format reader knows neither command nor argument, so both names are added to its error
    // here.
    if (!destino) return recusar(*resposta, argumento_recusado("salvar", "destino", destino.erro()));
    auto dividir = ler_texto_opcional(argumentos, "salvar", "dividir");
    if (!dividir) return recusar(*resposta, dividir.erro());
    app.executor->executar(
        [emissor = app.emissor, estado = app.estado, destino = *destino, dividir = std::move(*dividir)]() {
            return em_json(tarefa_salvar(emissor, estado, destino, dividir), escrever_resultado_salvar);
        },
        std::move(resposta));
    return true;
}

// `abrir` and `mostrar`: only a result of the last save, and a result that
// is gone since answers null as when the file manager was started. The
// answer waits for the desktop: a failure to open is the page's to show.
void abrir_fora(const Aplicacao& app, bool mostrar, const std::string& caminho, RespostaPtr resposta) {
    // Two layers: a failed Resultado is a refusal, while an empty optional inside a good one means
    // the path is known but no longer exists. An Aplicacao with no `abridor` is answered with null
    // as well.
    const auto alvo = caminho_para_abrir(*app.estado, mostrar ? "mostrar" : "abrir", caminho);
    if (!alvo) return resposta->falha(alvo.erro());
    if (!*alvo || !app.abridor) return resposta->sucesso(Json(nullptr));
    // The lambda holds its own copy of `resposta`, so the answer can still be given if the opener
    // calls back after this function has returned.
    AoAbrir pronto = [resposta](std::optional<std::string> erro) {
        if (erro) return resposta->falha(*erro);
        resposta->sucesso(Json(nullptr));
    };
    if (mostrar) {
        app.abridor->mostrar(**alvo, std::move(pronto));
    } else {
        app.abridor->abrir(**alvo, std::move(pronto));
    }
}

// Closing takes its turn in the queue, so it runs after the jobs already waiting and not while one
// of them is using the mailbox.
bool fechar(const Aplicacao& app, const JsonEntrada&, RespostaPtr resposta) {
    app.executor->executar(
        [estado = app.estado]() -> Resultado<Json> {
            fechar_caixa(estado);
            return Json(nullptr);
        },
        std::move(resposta));
    return true;
}

// Skips the queue, so a file can be examined while a long job is still running.
bool examinar_caminho(const Aplicacao&, const JsonEntrada& argumentos, RespostaPtr resposta) {
    auto caminho = ler_texto(argumentos, "examinar", "caminho");
    if (!caminho) return recusar(*resposta, caminho.erro());
    responder(*resposta, em_json(examinar(*caminho), escrever_info_arquivo));
    return true;
}

// One template gives two functions with the signature the table needs. MOSTRAR picks the name used
// in argument errors and, in abrir_fora, the opener's method.
template <bool MOSTRAR>
bool abrir_ou_mostrar(const Aplicacao& app, const JsonEntrada& argumentos, RespostaPtr resposta) {
    auto caminho = ler_texto(argumentos, MOSTRAR ? "mostrar" : "abrir", "caminho");
    if (!caminho) return recusar(*resposta, caminho.erro());
    abrir_fora(app, MOSTRAR, *caminho, std::move(resposta));
    return true;
}

bool sobre(const Aplicacao&, const JsonEntrada&, RespostaPtr resposta) {
    Json j = Json::object();
    j["versao"] = std::string(VERSAO);
    resposta->sucesso(j);
    return true;
}

bool definir_idioma(const Aplicacao&, const JsonEntrada& argumentos, RespostaPtr resposta) {
    auto codigo = ler_texto(argumentos, "definir_idioma", "codigo");
    if (!codigo) return recusar(*resposta, codigo.erro());
    // The page gets back what setting the language returned, which need not be the code it sent.
    resposta->sucesso(Json(nucleo::definir_idioma_atual(*codigo)));
    return true;
}

// Handlers are plain function pointers, which lets the table be constexpr. They must all share
// this signature, even those that use neither the application nor the arguments.
struct Comando {
    std::string_view nome;
    bool (*tratar)(const Aplicacao&, const JsonEntrada&, RespostaPtr);
};

// The page's ten commands.
constexpr Comando COMANDOS[] = {
    {"diagnosticar", diagnosticar},     {"previa", previa},
    {"ler", ler},                       {"salvar", salvar},
    {"fechar", fechar},                 {"examinar", examinar_caminho},
    {"abrir", abrir_ou_mostrar<false>}, {"mostrar", abrir_ou_mostrar<true>},
    {"sobre", sobre},                   {"definir_idioma", definir_idioma},
};

}  // namespace

std::string texto_comando_desconhecido(std::string_view nome) {
    return "Command " + std::string(nome) + " not found";
}

// Names are compared exactly, so "Ler" does not find `ler`. On false nothing has been answered,
// and the answer is left to the caller.
bool tratar_comando(const Aplicacao& aplicacao, std::string_view nome, const JsonEntrada& argumentos, RespostaPtr resposta) {
    for (const auto& comando : COMANDOS) {
        if (comando.nome == nome) return comando.tratar(aplicacao, argumentos, std::move(resposta));
    }
    return false;
}

}  // namespace app
