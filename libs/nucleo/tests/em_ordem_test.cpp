/*
 * Checks that em_ordem and em_ordem_em_lotes make items on several workers yet hand them to the
 * consumer in index order, within a bounded window. Producers may run side by side, so what they
 * share here is atomic or has one slot per index. Consumer calls are expected one at a time, which
 * is why they fill plain vectors. The bounds are measured by counting items as they enter the
 * producer and leave the consumer, with sleeps to make the two sides drift apart.
 */
#include "nucleo/em_ordem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nucleo {
namespace {

// Uneven work, so later items often finish before earlier ones.
void demorar(size_t i) { std::this_thread::sleep_for(std::chrono::microseconds((i * 7919) % 5 * 200)); }

TEST(EmOrdem, EntregaNaOrdemComTemposDesiguais) {
    for (unsigned trabalhadores : {1u, 2u, 5u}) {
        // SIZE_MAX is a batch larger than any list; adding to it or multiplying it would wrap
        // around, so the batch limits have to cope with that.
        for (size_t lote : {size_t{1}, size_t{3}, size_t{64}, SIZE_MAX}) {
            // With zero items the consumer is not called and the result is still true.
            for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{100}}) {
                SCOPED_TRACE(std::to_string(trabalhadores) + " trabalhadores, lote " + std::to_string(lote) +
                             ", n = " + std::to_string(n));
                std::vector<size_t> vistos;
                const bool foi = em_ordem_em_lotes(
                    n, lote,
                    [](size_t i) {
                        // Index 1 sleeps 800 microseconds and index 5 not at all, so with several
                        // workers and small batches 5 can be ready first.
                        demorar(i);
                        return std::to_string(i);
                    },
                    [&](size_t i, std::string valor) {
                        EXPECT_EQ(valor, std::to_string(i));
                        vistos.push_back(i);
                        return true;
                    },
                    trabalhadores);
                EXPECT_TRUE(foi);
                // Stops here on a wrong count, since the loop below indexes the vector up to n.
                ASSERT_EQ(vistos.size(), n);
                for (size_t i = 0; i < n; ++i) EXPECT_EQ(vistos[i], i);
            }
        }
    }
}

// Each run of consecutive indexes is made by one thread, in order, while the
// runs themselves spread over the workers.
TEST(EmOrdem, LoteFicaNumTrabalhador) {
    // Not a multiple of 8: 25 full batches and a last one of three items.
    constexpr size_t N = 203;
    constexpr size_t LOTE = 8;
    // Producers write different elements, so no lock is needed; the vectors are read after the
    // call has returned.
    std::vector<std::thread::id> quem(N);
    std::vector<std::chrono::steady_clock::time_point> quando(N);
    em_ordem_em_lotes(
        N, LOTE,
        [&](size_t i) {
            demorar(i);
            quem[i] = std::this_thread::get_id();
            quando[i] = std::chrono::steady_clock::now();
            return i;
        },
        [](size_t, size_t) { return true; }, 3);
    std::vector<std::thread::id> donos;
    for (size_t i = 0; i < N; ++i) {
        // The first index of a batch may belong to another thread than the one before it, so it is
        // only noted as an owner.
        if (i % LOTE == 0) {
            donos.push_back(quem[i]);
        } else {
            EXPECT_EQ(quem[i], quem[i - 1]) << i;
            EXPECT_LE(quando[i - 1], quando[i]) << i;
        }
    }
    std::sort(donos.begin(), donos.end());
    // unique merges neighbours only, hence the sort. More than one distinct id must remain.
    EXPECT_GT(std::unique(donos.begin(), donos.end()) - donos.begin(), 1);
}

TEST(EmOrdem, NaoPassaDaJanela) {
    constexpr unsigned TRABALHADORES = 3;
    for (size_t lote : {size_t{1}, size_t{4}}) {
        SCOPED_TRACE(lote);
        // Counts items from the start of their making until the consumer is done with them.
        std::atomic<size_t> em_voo = 0;
        std::atomic<size_t> maximo = 0;
        em_ordem_em_lotes(
            200, lote,
            [&](size_t i) {
                const size_t agora = ++em_voo;
                size_t visto = maximo.load();
                // Raises the maximum without a lock: a failed exchange reloads visto, and the loop
                // ends once this value is stored or another thread has stored one at least as
                // large.
                while (agora > visto && !maximo.compare_exchange_weak(visto, agora)) {
                }
                demorar(i);
                return i;
            },
            [&](size_t i, size_t) {
                if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow writer
                // Lowered after the sleep, so the item in the consumer's hands still counts
                // towards the window.
                --em_voo;
                return true;
            },
            TRABALHADORES);
        // The window grows with the batch: at 4 items per batch, three workers may hold 12 times
        // JANELA_POR_TRABALHADOR.
        EXPECT_LE(maximo.load(), JANELA_POR_TRABALHADOR * TRABALHADORES * lote);
        EXPECT_GT(maximo.load(), 1u);  // the workers did run side by side
    }
}

// Heavy items waiting for a slow consumer hold the workers back before the
// window is full: with no weight allowed to wait, at most one item per worker
// is made or waiting, besides the one in the consumer's hands.
TEST(EmOrdem, PesoEsperandoSeguraOsTrabalhadores) {
    constexpr unsigned TRABALHADORES = 4;
    constexpr size_t PESO = 10;
    for (size_t lote : {size_t{1}, size_t{16}}) {
        SCOPED_TRACE(lote);
        std::atomic<size_t> esperando = 0;
        std::atomic<size_t> maximo = 0;
        std::vector<size_t> vistos;
        em_ordem_em_lotes(
            100, lote,
            [&](size_t i) {
                demorar(i);
                // Added once the item is made, so this is the weight of finished items not yet
                // consumed.
                const size_t agora = esperando += PESO;
                size_t visto = maximo.load();
                while (agora > visto && !maximo.compare_exchange_weak(visto, agora)) {
                }
                return i;
            },
            [&](size_t i, size_t) {
                std::this_thread::sleep_for(std::chrono::microseconds(300));  // a slow writer
                esperando -= PESO;
                vistos.push_back(i);
                return true;
            },
            TRABALHADORES, [](size_t) { return PESO; }, 0);
        ASSERT_EQ(vistos.size(), 100u);
        for (size_t i = 0; i < vistos.size(); ++i) EXPECT_EQ(vistos[i], i);
        // With four workers and weight 10 the limit is 50: one item per worker plus the one being
        // consumed. It is the same for both batch sizes, so weight must be checked per item and
        // not per batch.
        EXPECT_LE(maximo.load(), (TRABALHADORES + 1) * PESO);
    }
}

TEST(EmOrdem, ParadaAntecipadaParaOsTrabalhadores) {
    for (unsigned trabalhadores : {1u, 4u}) {
        SCOPED_TRACE(trabalhadores);
        std::atomic<size_t> produzidos = 0;
        size_t ultimo = 0;
        const bool foi = em_ordem(
            100000,
            [&](size_t i) {
                ++produzidos;
                return i;
            },
            [&](size_t i, size_t) {
                ultimo = i;
                // Index 10 is the first refused, so the consumer sees 11 items, 0 to 10. That is
                // the 11 in the bound below.
                return i < 10;
            },
            trabalhadores);
        EXPECT_FALSE(foi);
        EXPECT_EQ(ultimo, 10u);
        // Nothing is made past the window once the consumer stops (every thread is joined here).
        EXPECT_LE(produzidos.load(), 11 + JANELA_POR_TRABALHADOR * trabalhadores);
    }
}

TEST(EmOrdem, ExcecaoChegaNaOrdem) {
    for (unsigned trabalhadores : {1u, 4u}) {
        SCOPED_TRACE(trabalhadores);
        std::vector<size_t> vistos;
        const auto rodar = [&] {
            em_ordem(
                50,
                [](size_t i) {
                    demorar(i);
                    // Item 9 sleeps 200 microseconds and item 7 sleeps 600, so 9 may well fail
                    // first. The error of 7 must still be the one reported, after items 0 to 6
                    // were delivered.
                    if (i == 7 || i == 9) throw std::runtime_error("item " + std::to_string(i));
                    return i;
                },
                [&](size_t i, size_t) {
                    vistos.push_back(i);
                    return true;
                },
                trabalhadores);
        };
        try {
            rodar();
            ADD_FAILURE() << "sem exceção";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 7");
        }
        EXPECT_EQ(vistos, (std::vector<size_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}

TEST(EmOrdem, ExcecaoDoConsumidorJuntaOsTrabalhadores) {
    EXPECT_THROW(em_ordem(
                     1000, [](size_t i) { return i; },
                     [](size_t i, size_t) -> bool {
                         // Workers are still busy at this point. They have to be joined before the
                         // exception leaves, because destroying a joinable std::thread ends the
                         // process.
                         if (i == 3) throw std::runtime_error("consumidor");
                         return true;
                     },
                     4),
                 std::runtime_error);
}

}  // namespace
}  // namespace nucleo
