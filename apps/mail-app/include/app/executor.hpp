// Runs the mailbox jobs off the thread that delivers the page's calls and
// answers each call when its job ends; stands in for an asynchronous runtime.
#pragma once

#include "app/json.hpp"
#include "app/resultado.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace app {

// Where exactly one answer to one call of the page goes.
class Resposta {
public:
    virtual ~Resposta() = default;
    virtual void sucesso(const Json& valor) = 0;
    virtual void falha(const std::string& texto) = 0;
};

using RespostaPtr = std::shared_ptr<Resposta>;

class Executor {
public:
    using Trabalho = std::function<Resultado<Json>()>;

    Executor();
    // Runs every job already handed in, then stops.
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // Queues the job; its value or error text goes to `resposta` from the
    // job's thread, after every event the job sent. A job that throws is
    // answered with "task N panicked ...".
    void executar(Trabalho trabalho, RespostaPtr resposta);

    // Waits until every job handed in so far has been answered.
    void esperar();

private:
    struct Pedido {
        uint64_t numero = 0;
        Trabalho trabalho;
        RespostaPtr resposta;
    };

    void laco();

    std::mutex trava_;
    std::condition_variable mudou_;
    std::deque<Pedido> fila_;
    uint64_t proximo_numero_ = 1;
    bool ocupado_ = false;
    bool parar_ = false;
    std::thread trabalhador_;
};

// The runtime's text for a job that ended with a fault: "task 3 panicked with
// message \"...\"", or without a message "task 3 panicked".
std::string texto_de_panico(uint64_t numero, const std::string* mensagem);

}  // namespace app
