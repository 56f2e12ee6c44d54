#include "guarda_mapa.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace nucleo::interno {

namespace {

// The handler may only touch lock-free atomics: a fixed table of places, each
// claimed by a compare-and-swap on its start address.
struct Vaga {
    std::atomic<uintptr_t> inicio{0};
    std::atomic<size_t> tamanho{0};
    std::atomic<bool> perdeu{false};
};

constexpr size_t VAGAS = 256;
std::array<Vaga, VAGAS> vagas;
struct sigaction anterior;
std::once_flag instalado;

// What was there before us still handles every SIGBUS that is not ours
// (ASan's report in the sanitizer build, the default death otherwise).
void repassar(int sinal, siginfo_t* info, void* contexto) {
    if (anterior.sa_flags & SA_SIGINFO) {
        if (anterior.sa_sigaction != nullptr) {
            anterior.sa_sigaction(sinal, info, contexto);
            return;
        }
    } else if (anterior.sa_handler != SIG_DFL && anterior.sa_handler != SIG_IGN) {
        anterior.sa_handler(sinal);
        return;
    }
    // Back to the default action: the faulting read runs again and ends the
    // process as it would have without us.
    ::signal(sinal, SIG_DFL);
}

void ao_sigbus(int sinal, siginfo_t* info, void* contexto) {
    const auto endereco = reinterpret_cast<uintptr_t>(info->si_addr);
    for (auto& vaga : vagas) {
        const uintptr_t inicio = vaga.inicio.load(std::memory_order_acquire);
        const size_t tamanho = vaga.tamanho.load(std::memory_order_acquire);
        if (inicio == 0 || endereco < inicio || endereco - inicio >= tamanho) continue;
        // The file is shorter than the map from this page on: zeros from here
        // to the map's end take one system call, however much is missing.
        const auto pagina = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        const uintptr_t desde = endereco & ~(pagina - 1);
        const uintptr_t fim = inicio + tamanho;
        void* feito = ::mmap(reinterpret_cast<void*>(desde), fim - desde, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (feito == MAP_FAILED) break;
        vaga.perdeu.store(true, std::memory_order_release);
        return;
    }
    repassar(sinal, info, contexto);
}

void instalar() {
    struct sigaction acao {};
    acao.sa_sigaction = ao_sigbus;
    acao.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&acao.sa_mask);
    ::sigaction(SIGBUS, &acao, &anterior);
}

}  // namespace

int guardar_mapa(void* base, size_t tamanho) {
    if (base == nullptr || tamanho == 0) return -1;
    std::call_once(instalado, instalar);
    for (size_t i = 0; i < VAGAS; ++i) {
        uintptr_t livre = 0;
        if (vagas[i].inicio.load(std::memory_order_relaxed) != 0) continue;
        // Size first, so the handler never sees a claimed start with a stale size.
        if (vagas[i].inicio.compare_exchange_strong(livre, UINTPTR_MAX, std::memory_order_acq_rel)) {
            vagas[i].perdeu.store(false, std::memory_order_relaxed);
            vagas[i].tamanho.store(tamanho, std::memory_order_release);
            vagas[i].inicio.store(reinterpret_cast<uintptr_t>(base), std::memory_order_release);
            return static_cast<int>(i);
        }
    }
    return -1;
}

void soltar_mapa(int vaga) {
    if (vaga < 0 || static_cast<size_t>(vaga) >= VAGAS) return;
    vagas[static_cast<size_t>(vaga)].tamanho.store(0, std::memory_order_release);
    vagas[static_cast<size_t>(vaga)].inicio.store(0, std::memory_order_release);
}

bool mapa_perdeu_bytes(int vaga) {
    if (vaga < 0 || static_cast<size_t>(vaga) >= VAGAS) return false;
    return vagas[static_cast<size_t>(vaga)].perdeu.load(std::memory_order_acquire);
}

}  // namespace nucleo::interno
