// The repeated Message-ID search keeps hashes, not text: whatever the hashes
// do, a message is a repeat exactly when an earlier one has the same value.
#include "mbox/repetidas.hpp"

#include "correio/mbox/varredura.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace correio::mbox;

struct CasoHash {
    const char* nome;
    BuscaRepetidas::Hash hash;
};

class Repetidas : public ::testing::TestWithParam<CasoHash> {};

TEST_P(Repetidas, AreTheMessagesWhoseMessageIdAnEarlierOneHad) {
    // Enough messages for the table to grow several times, with every third
    // one a repeat of an earlier one, and two spellings of one value.
    std::vector<std::string> ids;
    for (int i = 0; i < 300; ++i) ids.push_back(i % 3 == 2 ? ids[static_cast<size_t>(i / 2)] : "<" + std::to_string(i) + "@x>");
    ids.push_back("=?UTF-8?Q?<1@x>?=");
    std::string texto;
    for (const std::string& id : ids) texto += "From a 2001\nMessage-ID: " + id + "\n\nx\n";
    const IndiceMbox indice = varrer_mbox(std::as_bytes(std::span(texto)));
    ASSERT_EQ(indice.mensagens.size(), ids.size());

    BuscaRepetidas busca(texto, GetParam().hash);
    std::set<std::string> vistas;
    for (size_t i = 0; i < ids.size(); ++i) {
        const std::string valor = i + 1 == ids.size() ? "<1@x>" : ids[i];
        const bool esperada = !vistas.insert(valor).second;
        EXPECT_EQ(busca.repetida(valor, std::span(indice.mensagens).first(i)), esperada) << i;
        // The scan, with its own hash, marks the same messages.
        EXPECT_EQ(indice.mensagens[i].tem_problema(PROBLEMA_REPETIDA), esperada) << i;
    }
    EXPECT_EQ(indice.repetidas, ids.size() - vistas.size());
}

INSTANTIATE_TEST_SUITE_P(
    Hashes, Repetidas,
    ::testing::Values(CasoHash{"Own", hash_do_message_id},
                      CasoHash{"AllAlike", [](std::string_view) -> uint64_t { return 7; }},
                      CasoHash{"ByLength", [](std::string_view id) -> uint64_t { return id.size(); }}),
    [](const auto& info) { return info.param.nome; });

}  // namespace
