/*
 * Runs jobs one at a time, in the order they were queued, on a single thread owned by the
 * Executor. `executar` adds a numbered Pedido under the lock; `laco` takes it out, runs it with
 * the lock released and gives it one answer: the value, the error or a panic text. One condition
 * variable serves both the worker waiting for jobs and `esperar` waiting for idleness, each with
 * its own predicate.
 */
#include "app/executor.hpp"

#include <cstdio>
#include <exception>
#include <utility>

namespace app {

namespace {

// The message quoted and escaped the way the runtime prints a string.
std::string entre_aspas(const std::string& texto) {
    std::string saida = "\"";
    for (const char letra : texto) {
        // Unsigned, so the bytes of a UTF-8 sequence count as 0x80 and above and are copied as
        // they are; as negative values they would be taken for control characters.
        const auto c = static_cast<unsigned char>(letra);
        switch (c) {
            case '"': saida += "\\\""; break;
            case '\\': saida += "\\\\"; break;
            case '\n': saida += "\\n"; break;
            case '\r': saida += "\\r"; break;
            case '\t': saida += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char escape[12];
                    std::snprintf(escape, sizeof escape, "\\u{%x}", c);
                    saida += escape;
                } else {
                    saida += static_cast<char>(c);
                }
        }
    }
    return saida + "\"";
}

}  // namespace

// A null `mensagem` means the thrown value carried no text, and the "with message" part is left
// out.
std::string texto_de_panico(uint64_t numero, const std::string* mensagem) {
    std::string texto = "task " + std::to_string(numero) + " panicked";
    if (mensagem != nullptr) texto += " with message " + entre_aspas(utf8_valido(*mensagem));
    return texto;
}

// The thread may enter `laco` at once, so the members it uses must be declared before
// `trabalhador_`.
Executor::Executor() : trabalhador_([this] { laco(); }) {}

// Jobs already queued still run and are answered before the join returns, because `laco` leaves
// only once the queue is empty.
Executor::~Executor() {
    {
        std::lock_guard trava(trava_);
        parar_ = true;
    }
    mudou_.notify_all();
    trabalhador_.join();
}

void Executor::executar(Trabalho trabalho, RespostaPtr resposta) {
    {
        std::lock_guard trava(trava_);
        fila_.push_back(Pedido{proximo_numero_++, std::move(trabalho), std::move(resposta)});
    }
    mudou_.notify_all();
}

void Executor::esperar() {
    std::unique_lock trava(trava_);
    // An empty queue is not enough: the last job has left it while it is still running.
    mudou_.wait(trava, [this] { return fila_.empty() && !ocupado_; });
}

void Executor::laco() {
    for (;;) {
        Pedido pedido;
        {
            std::unique_lock trava(trava_);
            mudou_.wait(trava, [this] { return parar_ || !fila_.empty(); });
            if (fila_.empty()) return;
            pedido = std::move(fila_.front());
            fila_.pop_front();
            // Set under the same lock as the removal, so `esperar` cannot see an empty queue and
            // an idle worker in between.
            ocupado_ = true;
        }
        std::optional<Resultado<Json>> resultado;
        std::optional<std::string> panico;
        try {
            resultado.emplace(pedido.trabalho());
        } catch (const std::exception& e) {
            const std::string mensagem = e.what();
            panico = texto_de_panico(pedido.numero, &mensagem);
        } catch (...) {
            panico = texto_de_panico(pedido.numero, nullptr);
        }
        // Destroys the job and its captures before the answer goes out, so the worker no longer
        // holds them when the page hears of the result.
        pedido.trabalho = nullptr;
        if (panico) {
            pedido.resposta->falha(*panico);
        } else if (resultado->ok()) {
            pedido.resposta->sucesso(**resultado);
        } else {
            pedido.resposta->falha(resultado->erro());
        }
        bool ocioso;
        {
            std::lock_guard trava(trava_);
            ocupado_ = false;
            ocioso = fila_.empty();
        }
        // Only `esperar` waits for an idle runner; waking it after every job
        // of a long queue would be work for nothing.
        if (ocioso) mudou_.notify_all();
    }
}

}  // namespace app
