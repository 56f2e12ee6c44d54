// An ordered parallel map: items are made on worker threads in any order and
// handed to the calling thread strictly in index order, so a save can read and
// encode on several cores while its output stays what one thread would write.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace nucleo {

// Workers for a save: the cores less one for the writer and one for the digest
// that runs beside it, at least one and at most TRABALHADORES_MAX. With large
// attachment bodies encoded by the writer, four made a 1.6 GB export a ninth
// faster than two for 2 MB more; six were slower than four.
inline constexpr unsigned TRABALHADORES_MAX = 4;
unsigned trabalhadores_padrao();

// Workers for reading that writes nothing, where each holds little: the cores
// less one for the calling thread and one for the window, at least one and at
// most LEITORES_MAX. Past six, a 1.6 GB store read hardly faster.
inline constexpr unsigned LEITORES_MAX = 6;
unsigned trabalhadores_de_leitura();

// Items being made, waiting or being consumed, per worker: enough to keep every worker busy
// while the consumer is on a slow item, few enough to bound the memory.
inline constexpr size_t JANELA_POR_TRABALHADOR = 2;

// Items made for a waiting consumer before it is woken, unless the run ends
// or the worker must wait first: woken at every item, a consumer faster than
// the workers kept them all waiting on its lock, and a diagnosis spent a
// tenth of its time there.
inline constexpr size_t PRONTOS_POR_AVISO = 8;

// Items of no weight: only their number bounds the window.
struct SemPeso {
    template <class T>
    size_t operator()(const T&) const {
        return 0;
    }
};

// Calls `produzir(i)` for i in [0, n) on up to `trabalhadores` threads, each
// taking runs of `lote` consecutive indexes and making them in order, at most
// JANELA_POR_TRABALHADOR × trabalhadores runs' worth of items ahead of the
// consumer, and `consumir(i, resultado)` on the calling thread for i = 0, 1, ...
// in order, each item once made (a waiting consumer is woken once a few items
// are ready for it, see PRONTOS_POR_AVISO). Runs keep each worker's reads of
// neighbouring items together, where a reader that reads ahead per thread
// would otherwise fetch the same bytes once for each worker.
// `consumir` returns whether to go on; false stops the workers (an item being
// made is finished and dropped) and gives false. An exception from
// `produzir(i)` is thrown here when the consumer reaches i; one from `consumir`
// passes through. Every thread is joined before this returns or throws. With
// one worker or fewer than two items everything runs on the calling thread.
// With `pesar`, no worker starts an item while the made items waiting for the
// consumer weigh more than `limite_peso` (unless it is the item the consumer
// waits for), so a run of large items does not fill the whole window.
template <class Produzir, class Consumir, class Pesar = SemPeso>
bool em_ordem_em_lotes(size_t n, size_t lote, Produzir produzir, Consumir consumir,
                       unsigned trabalhadores = trabalhadores_padrao(), Pesar pesar = {},
                       size_t limite_peso = SIZE_MAX) {
    using Resultado = std::invoke_result_t<Produzir&, size_t>;
    const auto em_linha = [&] {
        for (size_t i = 0; i < n; ++i) {
            if (!consumir(i, produzir(i))) return false;
        }
        return true;
    };
    if (trabalhadores <= 1 || n < 2) return em_linha();
    lote = std::clamp<size_t>(lote, 1, n);

    struct Vaga {
        std::optional<Resultado> valor;
        std::exception_ptr erro;
        size_t peso = 0;
        bool pronta = false;
    };
    struct Estado {
        std::mutex trava;
        std::condition_variable para_trabalhadores;
        std::condition_variable para_consumidor;
        std::vector<Vaga> vagas;
        size_t proximo = 0;    // the first index of the next run a worker takes
        size_t consumidos = 0;  // the next index the consumer waits for
        size_t peso = 0;        // of the made items the consumer has not taken
        bool parar = false;
    } estado;
    const size_t janela = std::min(n, JANELA_POR_TRABALHADOR * trabalhadores * lote);
    estado.vagas.resize(janela);

    // Index i lives in vaga i % janela; a worker starts i only once i - janela
    // was consumed, so a vaga is never written while it is still full. The
    // item the consumer waits for may always start, and it is always the next
    // of some worker's run or the first of the next run, so no wait here can
    // hold the consumer back for good.
    const auto pode_comecar = [&](size_t i) {
        return estado.parar || (i < estado.consumidos + janela &&
                                (estado.peso <= limite_peso || i == estado.consumidos));
    };
    const auto trabalhar = [&] {
        std::unique_lock trava(estado.trava);
        while (true) {
            estado.para_trabalhadores.wait(trava, [&] { return estado.proximo >= n || pode_comecar(estado.proximo); });
            if (estado.parar || estado.proximo >= n) return;
            const size_t inicio = estado.proximo;
            const size_t fim = inicio + std::min(lote, n - inicio);
            estado.proximo = fim;
            // Whether the consumer may be waiting for an item of this run already made.
            bool devendo = false;
            const auto acordar = [&] {
                if (devendo) estado.para_consumidor.notify_one();
                devendo = false;
            };
            for (size_t i = inicio; i < fim; ++i) {
                if (!pode_comecar(i)) acordar();
                estado.para_trabalhadores.wait(trava, [&] { return pode_comecar(i); });
                if (estado.parar) return;
                trava.unlock();
                std::optional<Resultado> valor;
                std::exception_ptr erro;
                size_t peso = 0;
                try {
                    valor.emplace(produzir(i));
                    peso = pesar(*valor);
                } catch (...) {
                    erro = std::current_exception();
                }
                trava.lock();
                Vaga& vaga = estado.vagas[i % janela];
                vaga.valor = std::move(valor);
                vaga.erro = std::move(erro);
                vaga.peso = peso;
                estado.peso += peso;
                vaga.pronta = true;
                if (estado.consumidos >= inicio && estado.consumidos <= i) devendo = true;
                if (i + 1 == fim || (devendo && i + 1 - estado.consumidos >= PRONTOS_POR_AVISO)) acordar();
            }
        }
    };

    // Stops and joins the workers on every way out, a throw included.
    struct Equipe {
        Estado& estado;
        std::vector<std::thread> threads;
        ~Equipe() {
            {
                std::lock_guard trava(estado.trava);
                estado.parar = true;
            }
            estado.para_trabalhadores.notify_all();
            for (auto& t : threads) t.join();
        }
    } equipe{estado, {}};
    const size_t lotes = (n + lote - 1) / lote;
    equipe.threads.reserve(std::min<size_t>(trabalhadores, lotes));
    for (size_t t = 0; t < std::min<size_t>(trabalhadores, lotes); ++t) {
        try {
            equipe.threads.emplace_back(trabalhar);
        } catch (const std::system_error&) {
            break;  // fewer threads still finish the work
        }
    }
    if (equipe.threads.empty()) return em_linha();

    // The consumer takes every made item in a row under one lock and gives
    // their places back under the next, after consuming them: a lock per item
    // kept the workers and the consumer waking each other. Until given back,
    // taken items still count in the window and in the weight.
    std::vector<std::pair<Resultado, size_t>> tomados;
    tomados.reserve(janela);
    for (size_t i = 0; i < n;) {
        std::exception_ptr erro;
        if (estado.consumidos != i) {
            {
                std::lock_guard trava(estado.trava);
                for (const auto& tomado : tomados) estado.peso -= tomado.second;
                estado.consumidos = i;
            }
            // Fewer items and less weight waiting may let several workers go on.
            estado.para_trabalhadores.notify_all();
            tomados.clear();
        }
        {
            std::unique_lock trava(estado.trava);
            estado.para_consumidor.wait(trava, [&] { return estado.vagas[i % janela].pronta; });
            for (size_t k = i; k < n && tomados.size() < janela; ++k) {
                Vaga& vaga = estado.vagas[k % janela];
                if (!vaga.pronta) break;
                if (vaga.erro) {
                    erro = std::move(vaga.erro);
                    break;
                }
                tomados.emplace_back(std::move(*vaga.valor), vaga.peso);
                vaga = Vaga{};
            }
        }
        for (auto& tomado : tomados) {
            if (!consumir(i, std::move(tomado.first))) return false;
            ++i;
        }
        if (erro) std::rethrow_exception(erro);
    }
    return true;
}

// The same, each worker taking one item at a time.
template <class Produzir, class Consumir, class Pesar = SemPeso>
bool em_ordem(size_t n, Produzir produzir, Consumir consumir, unsigned trabalhadores = trabalhadores_padrao(),
              Pesar pesar = {}, size_t limite_peso = SIZE_MAX) {
    return em_ordem_em_lotes(n, 1, std::move(produzir), std::move(consumir), trabalhadores, std::move(pesar),
                             limite_peso);
}

}  // namespace nucleo
