/*
 * Runs the mail program's commands on sample PST, OST and mbox files and checks the JSON answers.
 * In a session, `diagnosticar` comes first: it opens the file and answers with an exam (state,
 * counts, findings, folder tree) and a journal of events. The tree's folder ids then go to
 * `previa`, which answers with rows, and a row's id goes to `ler`, which answers with one message.
 * Small helpers flatten the tree, so that it can be compared with the lists of an independent
 * reader or walked folder by folder. Damaged and generated files are written to a temporary
 * folder, and two of the tests hash a corpus file before and after to prove that it did not
 * change.
 */
#include "apoio.hpp"

#include <correio/pst/leitor.hpp>
#include <correio/pst/ltp/pasta.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>

#include <algorithm>
#include <map>

namespace {

using apoio::Json;
using apoio::Sessao;

class Corpus : public ::testing::Test {
protected:
    // Runs before each test. Expected sentences are built with `nucleo::traduzir` while the test
    // runs, so they match the program's answers only if both use the same language.
    void SetUp() override { nucleo::definir_idioma_atual("pt-BR"); }
};

std::string digest(const std::string& caminho) {
    auto h = nucleo::hash_arquivo(caminho);
    return h ? *h : std::string("erro");
}

// (folder name, own messages) of every node of the tree.
void pastas_com_mensagens(const Json& pastas, std::vector<std::pair<std::string, uint64_t>>& lista) {
    for (const Json& p : pastas) {
        // Folders without messages of their own are left out because `esperadas` leaves them out
        // too; otherwise the two lists could not be equal.
        if (p["mensagens"].get<uint64_t>() > 0) lista.emplace_back(p["nome"].get<std::string>(), p["mensagens"].get<uint64_t>());
        // Outside the condition on purpose: an empty folder can still have children with messages.
        pastas_com_mensagens(p["filhas"], lista);
    }
}

// Every folder id of the tree.
void ids_das_pastas(const Json& pastas, std::vector<std::string>& ids) {
    for (const Json& p : pastas) {
        // Empty folders are kept here, unlike in `pastas_com_mensagens`, so callers also page
        // through folders that have no rows. A parent comes before its children.
        ids.push_back(p["id"].get<std::string>());
        ids_das_pastas(p["filhas"], ids);
    }
}

// The folders with messages that the independent reader found, by name with their counts.
std::vector<std::pair<std::string, uint64_t>> esperadas(const std::string& nome) {
    std::ifstream arquivo(std::string(QUORIX_DADOS_PST) + "/" + nome + ".json");
    // A fixture that cannot be opened makes the parse throw, so the test fails instead of
    // comparing against an empty list.
    const Json fixture = Json::parse(arquivo);
    std::vector<std::pair<std::string, uint64_t>> lista;
    for (const Json& p : fixture["pastas"]) {
        // `caminho` is the list of names from the top down, and its last element is the folder's
        // own name: ["A", "B"] gives "B", which is what the exam calls `nome`.
        if (p["itens"].get<uint64_t>() > 0) lista.emplace_back(p["caminho"].back().get<std::string>(), p["itens"].get<uint64_t>());
    }
    // The two readers may walk the tree in different orders. Pairs sort by name and then by count,
    // so folders that share a name still line up.
    std::sort(lista.begin(), lista.end());
    return lista;
}

TEST_F(Corpus, DiagnosticoDeCadaPstBateComOsEsperados) {
    using Achados = std::optional<std::vector<std::string>>;
    // An empty list is a claim, namely that there are no findings, while `std::nullopt` in the
    // table claims nothing.
    const Achados nada = std::vector<std::string>{};
    const Achados senha = std::vector<std::string>{"correio-pst-senha"};
    const Achados ost = std::vector<std::string>{"correio-pst-ost"};
    const struct {
        const char* nome;
        const char* estado;    // nullptr: not asserted
        bool mesmas_pastas;    // the independent reader sees the same folders
        Achados achados;       // ids of the findings, in order; nothing: not asserted
    } casos[] = {
        {"aranetic__four_nesting_levels", "integro", true, nada},
        {"aspose-net__AddingBulkMessagesWithImprovedPerformance", "reparavel", false,
         std::vector<std::string>{"correio-pst-cabecalho", "correio-pst-indices", "correio-pst-achadas"}},
        {"aspose-net__CSharp-Data-Outlook", nullptr, true, std::nullopt},
        // The independent reader skips 12 contacts whose property tables it cannot read.
        {"aspose-net__Chunks-Test_part1", nullptr, false, std::nullopt},
        {"aspose-net__Outlook_1", "integro", true, nada},
        {"aspose-net__SampleOstFile", "integro", true, ost},
        {"aspose-net__passwordprotectedPST", "integro", true, senha},
        {"gopst__32-bit", "integro", true, nada},
        {"gopst__support", "integro", true, nada},
        {"hughbe__Outlook98Backup", "integro", true, nada},
        {"hughbe__hughbe_Outlook", "integro", true, nada},
        {"javalibpst__dist-list", "integro", true, nada},
        {"pst2john__2003_high-encryption_quickquick", "integro", true, senha},
        {"pst2john__97_outlook_pass12345", "integro", true, senha},
        {"pstextractor__pstextractortestpdf@outlook.com", "integro", true, ost},
        {"pstsdk__sample1", "integro", true, nada},
        {"pstsdk__sample2", "integro", true, nada},
        {"pstsdk__submessage", "integro", true, nada},
        {"rubymsg__attachAndInline", "integro", true, nada},
        {"rubymsg__msgInMsg", "integro", true, nada},
    };
    Sessao sessao;
    for (const auto& caso : casos) {
        std::string caminho = apoio::corpus(std::string("pst/") + caso.nome + ".pst");
        // Case names carry no extension: `.pst` is tried first, then `.ost`. The fixture read by
        // `esperadas` uses the same bare name.
        if (!std::filesystem::exists(caminho)) caminho = apoio::corpus(std::string("pst/") + caso.nome + ".ost");
        const auto resposta = sessao.chamar("diagnosticar", {{"caminho", caminho}});
        ASSERT_EQ(resposta.tipo, "ok") << caso.nome << " " << resposta.valor.dump();
        const Json& exame = resposta.valor["exame"];
        EXPECT_EQ(exame["tipo"], "pst");
        EXPECT_EQ(exame["tamanho"].get<uint64_t>(), std::filesystem::file_size(caminho)) << caso.nome;
        if (caso.estado) {
            EXPECT_EQ(exame["estado"], caso.estado) << caso.nome;
        }
        std::vector<std::pair<std::string, uint64_t>> lista;
        pastas_com_mensagens(exame["pastas"], lista);
        std::sort(lista.begin(), lista.end());
        uint64_t soma = 0;
        for (const auto& [_, n] : lista) soma += n;
        // Only an upper bound holds for every case: the folders may account for fewer messages
        // than the exam counts, but not for more.
        EXPECT_LE(soma, exame["mensagens"].get<uint64_t>()) << caso.nome;
        if (caso.mesmas_pastas) {
            EXPECT_EQ(lista, esperadas(caso.nome)) << caso.nome;
        }
        // Tests whether a list was given, not whether it has elements, so `nada` enters here and
        // requires zero findings.
        if (caso.achados) {
            // Stops the test on a different count, which keeps the index below within both lists.
            ASSERT_EQ(exame["achados"].size(), caso.achados->size()) << caso.nome << exame["achados"].dump();
            for (size_t i = 0; i < caso.achados->size(); ++i) {
                // Findings arrive as finished sentences, so each is matched to the id of its
                // message, in the order of the table.
                EXPECT_TRUE(apoio::feito_de(exame["achados"][i].get<std::string>(), (*caso.achados)[i])) << caso.nome;
            }
        }
        // The journal ends with the verdict sentence, which is also the summary.
        const Json& eventos = resposta.valor["eventos"];
        ASSERT_GE(eventos.size(), 3u);
        EXPECT_EQ(eventos.back()["mensagem"], exame["resumo"]);
        // Only an intact store ends at level "ok". A repairable one, such as the second case, ends
        // at "info".
        EXPECT_EQ(eventos.back()["nivel"], exame["estado"] == "integro" ? "ok" : "info");
    }
}

// Every message of every folder of a small file can be paged and read, and the
// original is never touched.
TEST_F(Corpus, PaginarELerCadaMensagemSemMudarOOriginal) {
    for (const char* nome : {"pst/gopst__support.pst", "pst/aspose-net__passwordprotectedPST.pst",
                             "pst/pstsdk__sample2.pst", "mbox/mmp__mailarc-1.mbox"}) {
        const std::string caminho = apoio::corpus(nome);
        // Taken before the session exists, so that opening, paging and reading all fall between
        // the two hashes.
        const std::string antes = digest(caminho);
        Sessao sessao;
        const auto diagnostico = sessao.chamar("diagnosticar", {{"caminho", caminho}});
        ASSERT_EQ(diagnostico.tipo, "ok") << nome;
        std::vector<std::string> ids;
        ids_das_pastas(diagnostico.valor["exame"]["pastas"], ids);
        uint64_t lidas = 0;
        for (const std::string& id : ids) {
            // One request per folder is enough only while no folder holds more than 500 messages,
            // the most a page returns. A larger folder would leave `lidas` short of the total
            // checked below.
            const auto pagina = sessao.chamar("previa", {{"pasta", id}, {"inicio", 0}, {"quantas", 500}});
            ASSERT_EQ(pagina.tipo, "ok") << nome << " " << id;
            for (const Json& resumo : pagina.valor) {
                const auto mensagem = sessao.chamar("ler", {{"id", resumo["id"]}});
                ASSERT_EQ(mensagem.tipo, "ok") << nome << " " << resumo.dump();
                EXPECT_EQ(mensagem.valor["assunto"], resumo["assunto"]);
                EXPECT_EQ(mensagem.valor["de"], resumo["de"]);
                ++lidas;
            }
            // The number of rows is the first position past the end. Asking there must give an
            // empty array, not an error or null.
            const auto alem = sessao.chamar("previa", {{"pasta", id}, {"inicio", pagina.valor.size()}, {"quantas", 5}});
            EXPECT_EQ(alem.valor, Json::array()) << nome << " " << id;
        }
        EXPECT_EQ(lidas, diagnostico.valor["exame"]["mensagens"].get<uint64_t>()) << nome;
        EXPECT_EQ(digest(caminho), antes) << nome;
    }
}

TEST_F(Corpus, LerPstPeloTextoEAnexos) {
    Sessao sessao;
    ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", apoio::corpus("pst/pstsdk__sample1.pst")}}).tipo, "ok");
    const auto pagina = sessao.chamar("previa", {{"pasta", "0/1"}, {"inicio", 0}, {"quantas", 1}});
    // Must stop the test when the page is empty, since the next line takes row 0.
    ASSERT_EQ(pagina.valor.size(), 1u);
    const uint64_t id = pagina.valor[0]["id"].get<uint64_t>();
    const auto mensagem = sessao.chamar("ler", {{"id", id}});
    EXPECT_EQ(mensagem.valor["assunto"], "Here is a sample message");
    EXPECT_EQ(mensagem.valor["para"], "Terry Mahaffey");
    EXPECT_EQ(mensagem.valor["anexos"].size(), 1u);
    EXPECT_FALSE(mensagem.valor["texto"].get<std::string>().empty());
    // The upper 32 bits are not dropped: such an id names no message.
    EXPECT_EQ(sessao.chamar("ler", {{"id", (uint64_t{1} << 32) + id}}).valor,
              Json(nucleo::traduzir("correio-erro-mensagem")));
}

TEST_F(Corpus, PaginasDeNoMaximo500) {
    apoio::PastaTemporaria pasta;
    std::string mbox;
    for (int i = 0; i < 800; ++i) {
        // Each message ends with a blank line before the next "From " separator. The subject
        // repeats the index, so a row shows which message it came from.
        mbox += "From a@b Mon Jan  1 00:00:00 2024\nFrom: a@b\nSubject: n" + std::to_string(i) + "\n\ncorpo\n\n";
    }
    const std::string caminho = pasta.escrever("grande.mbox", mbox);
    Sessao sessao;
    const auto diagnostico = sessao.chamar("diagnosticar", {{"caminho", caminho}});
    ASSERT_EQ(diagnostico.valor["exame"]["mensagens"], 800);
    // Of 800 messages, a start of 500 leaves 300 rows and a start of 799 leaves one, although two
    // are asked for. A request for 1000 is cut to 500. The folder "7/x" gives the same rows as the
    // empty id. In the last case start plus amount would wrap around 64 bits, and the page must
    // still be empty.
    const struct {
        const char* pasta;
        uint64_t inicio, quantas;
        size_t linhas;
        // Both the id and the subject number of the first row; not looked at when `linhas` is 0.
        uint64_t primeiro;
    } casos[] = {
        {"", 0, 1000, 500, 0}, {"7/x", 0, 1000, 500, 0}, {"", 500, 1000, 300, 500}, {"", 799, 2, 1, 799},
        {"", 800, 10, 0, 0}, {"", 0, 0, 0, 0}, {"", UINT64_MAX, UINT64_MAX, 0, 0},
    };
    for (const auto& caso : casos) {
        const auto pagina = sessao.chamar("previa", {{"pasta", caso.pasta}, {"inicio", caso.inicio}, {"quantas", caso.quantas}});
        ASSERT_EQ(pagina.valor.size(), caso.linhas) << caso.inicio << " " << caso.quantas;
        if (caso.linhas > 0) {
            EXPECT_EQ(pagina.valor[0]["id"], caso.primeiro);
            EXPECT_EQ(pagina.valor[0]["assunto"], "n" + std::to_string(caso.primeiro));
        }
    }
    // Ids run from 0 to 799, so 800 is the first that names no message.
    EXPECT_EQ(sessao.chamar("ler", {{"id", 800}}).valor, Json(nucleo::traduzir("correio-erro-mensagem")));
}

TEST_F(Corpus, ResumoMboxIntegroEDanificado) {
    apoio::PastaTemporaria pasta;
    std::ifstream original(apoio::corpus("mbox/mailbox__mbox.src.mbox"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    std::string zerado = bytes;
    // Blanks 8000 bytes without changing the length. The sample must be at least 48000 bytes long
    // for this range to exist.
    std::fill(zerado.begin() + 40000, zerado.begin() + 48000, '\0');
    // Keeps the first half plus 7 bytes: a file of 1000 bytes would be cut to 507.
    const std::string cortado = pasta.escrever("cortado.mbox", bytes.substr(0, bytes.size() / 2 + 7));
    const struct {
        std::string caminho;
        const char* estado;
        std::vector<std::string> ids_dos_achados;
    } casos[] = {
        {apoio::corpus("mbox/mailbox__mbox.src.mbox"), "integro", {}},
        {apoio::corpus("mbox/mmp__mailarc-1.mbox"), "parcial", {"correio-mbox-cortadas", "correio-mbox-repetidas"}},
        {pasta.escrever("zerado.mbox", zerado), "parcial", {"correio-mbox-zerado"}},
        {cortado, "parcial", {"correio-mbox-cortadas"}},
    };
    Sessao sessao;
    for (const auto& caso : casos) {
        const auto resposta = sessao.chamar("diagnosticar", {{"caminho", caso.caminho}});
        ASSERT_EQ(resposta.tipo, "ok") << caso.caminho;
        const Json& exame = resposta.valor["exame"];
        EXPECT_EQ(exame["tipo"], "mbox");
        EXPECT_EQ(exame["descricao"], nucleo::traduzir("correio-tipo-mbox"));
        EXPECT_EQ(exame["estado"], caso.estado) << caso.caminho;
        // Holds for the damaged files too: their damage shows up as findings and not in this
        // count.
        EXPECT_EQ(exame["ilegiveis"], 0);
        ASSERT_EQ(exame["achados"].size(), caso.ids_dos_achados.size()) << exame.dump();
        for (size_t i = 0; i < caso.ids_dos_achados.size(); ++i) {
            EXPECT_TRUE(apoio::feito_de(exame["achados"][i].get<std::string>(), caso.ids_dos_achados[i])) << exame["achados"][i];
        }
        // Journal: the summary, the findings, then the verdict.
        const Json& eventos = resposta.valor["eventos"];
        // Two findings, as in the second case, make four events.
        ASSERT_EQ(eventos.size(), caso.ids_dos_achados.size() + 2);
        EXPECT_EQ(eventos.back()["mensagem"], exame["resumo"]);
        ASSERT_EQ(exame["pastas"].size(), 1u);
        EXPECT_EQ(exame["pastas"][0]["total"], exame["mensagens"]);
    }
}

}  // namespace

namespace {

// A copy of a corpus store with the data block of each listed message zeroed.
std::string com_mensagens_zeradas(const apoio::PastaTemporaria& pasta, const std::string& origem, size_t quantas) {
    std::ifstream entrada(origem, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    const auto vista = std::as_bytes(std::span(bytes.data(), bytes.size()));
    const auto leitor = correio::pst::abrir_pst(vista);
    EXPECT_TRUE(leitor);
    std::vector<uint32_t> nids;
    correio::pst::percorrer_pastas(leitor->raiz, nids);
    // The zeros go into a second buffer, because the reader was opened on a view of `bytes` and
    // its tables are still used in the loop.
    std::string copia = bytes;
    // A store with fewer messages than asked for gets all of them zeroed.
    for (size_t i = 0; i < quantas && i < nids.size(); ++i) {
        const auto& no = leitor->ndb.nos.at(nids[i]);
        // The PST format reserves the lowest bit of a block id, and it must be cleared before a
        // lookup: 0x25 is found as 0x24. Without that, `at` would throw for an id that has the bit
        // set.
        const auto& bloco = leitor->ndb.blocos.at(no.bidData & ~uint64_t{1});
        // `ib` is the block's offset in the file and `cb` its size in bytes. Overwriting in place
        // keeps the file's length and every other offset, so the message stays listed while its
        // data is gone.
        std::fill_n(copia.begin() + static_cast<std::ptrdiff_t>(bloco.ib), bloco.cb, '\0');
    }
    return pasta.escrever("danificada.pst", copia);
}

TEST_F(Corpus, MensagemIlegivelDeixaParcial) {
    apoio::PastaTemporaria pasta;
    const std::string original = apoio::corpus("pst/gopst__support.pst");
    const std::string antes = digest(original);
    const std::string caminho = com_mensagens_zeradas(pasta, original, 2);
    Sessao sessao;
    const auto resposta = sessao.chamar("diagnosticar", {{"caminho", caminho}});
    ASSERT_EQ(resposta.tipo, "ok");
    const Json& exame = resposta.valor["exame"];
    EXPECT_EQ(exame["estado"], "parcial");
    EXPECT_EQ(exame["ilegiveis"], 2);
    EXPECT_EQ(exame["mensagens"], 17);
    ASSERT_FALSE(exame["achados"].empty());
    // The finding about unreadable messages is expected last, after any others.
    EXPECT_TRUE(apoio::feito_de(exame["achados"].back().get<std::string>(), "correio-pst-ilegiveis"));
    bool em_erro = false;
    for (const Json& evento : resposta.valor["eventos"]) {
        // Looks for the journal event that repeats this finding. The flag stays false if there is
        // none, so the check below covers both its presence and its level.
        if (evento["mensagem"] == exame["achados"].back()) em_erro = evento["nivel"] == "erro";
    }
    EXPECT_TRUE(em_erro);
    // The lost messages still have rows, marked damaged; reading one is refused.
    std::vector<std::string> ids;
    ids_das_pastas(exame["pastas"], ids);
    size_t danificadas = 0;
    for (const std::string& id : ids) {
        for (const Json& resumo : sessao.chamar("previa", {{"pasta", id}, {"inicio", 0}, {"quantas", 500}}).valor) {
            if (!resumo["danificada"].get<bool>()) continue;
            ++danificadas;
            EXPECT_EQ(resumo["assunto"], "");
            // The refusal is the same sentence that an unknown id gets.
            EXPECT_EQ(sessao.chamar("ler", {{"id", resumo["id"]}}).valor, Json(nucleo::traduzir("correio-erro-mensagem")));
        }
    }
    // Counted over all folders, so each zeroed message must appear in exactly one row.
    EXPECT_EQ(danificadas, 2u);
    EXPECT_EQ(digest(original), antes);
}

}  // namespace
