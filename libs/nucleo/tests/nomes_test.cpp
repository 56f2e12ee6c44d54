/*
 * Checks how a free name is picked in a folder, and how a file or folder is created under it. One
 * table of cases drives both the path-only test and the creating test, so the two functions are
 * held to the same answers. Each case fills a fresh temporary folder with entries that occupy
 * names, then compares the result with the expected path. The remaining tests cover what a table
 * cannot: a name taken between choice and creation, folders, and errors that are not collisions.
 */
#include "nucleo/nomes.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <vector>

#include "nucleo/erro.hpp"
#include "pasta_temporaria.hpp"

namespace nucleo {
namespace {

namespace fs = std::filesystem;
using teste::PastaTemporaria;

enum class Entrada { Arquivo, Pasta, LinkQuebrado };

struct Existente {
    const char* nome;
    Entrada tipo;
};

void criar(const PastaTemporaria& pasta, const Existente& existente) {
    switch (existente.tipo) {
        case Entrada::Arquivo: pasta.escrever(existente.nome, "alheio"); break;
        case Entrada::Pasta: fs::create_directory(pasta / existente.nome); break;
        // The target is missing on purpose: a check that follows links would call this name free,
        // although the link itself occupies it.
        case Entrada::LinkQuebrado: fs::create_symlink("alvo-que-nao-existe", pasta / existente.nome); break;
    }
}

struct CasoNome {
    const char* descricao;
    std::vector<Existente> existentes;
    const char* base;
    // Empty means no extension, and then no dot is added either.
    const char* extensao;
    const char* esperado;
};

// Numbering starts at 2 and takes the first gap: with "Relatorio.txt" and "Relatorio (3).txt"
// present, the answer is "Relatorio (2).txt".
const std::vector<CasoNome>& casos_de_nome() {
    static const std::vector<CasoNome> casos{
        {"pasta vazia", {}, "Relatorio", "txt", "Relatorio.txt"},
        {"nome tomado", {{"Relatorio.txt", Entrada::Arquivo}}, "Relatorio", "txt", "Relatorio (2).txt"},
        {"dois tomados",
         {{"Relatorio.txt", Entrada::Arquivo}, {"Relatorio (2).txt", Entrada::Arquivo}},
         "Relatorio", "txt", "Relatorio (3).txt"},
        {"lacuna nao e preenchida para tras",
         {{"Relatorio.txt", Entrada::Arquivo}, {"Relatorio (3).txt", Entrada::Arquivo}},
         "Relatorio", "txt", "Relatorio (2).txt"},
        {"sem extensao nao ganha ponto", {{"Caixa (EML)", Entrada::Pasta}}, "Caixa (EML)", "", "Caixa (EML) (2)"},
        {"pasta com o nome do arquivo", {{"caixa.pst", Entrada::Pasta}}, "caixa", "pst", "caixa (2).pst"},
        {"link quebrado ocupa o nome", {{"caixa.mbox", Entrada::LinkQuebrado}}, "caixa", "mbox", "caixa (2).mbox"},
        {"outra extensao nao ocupa", {{"caixa.txt", Entrada::Arquivo}}, "caixa", "jsonl", "caixa.jsonl"},
        {"acentos", {{"relatório.txt", Entrada::Arquivo}}, "relatório", "txt", "relatório (2).txt"},
    };
    return casos;
}

TEST(CaminhoLivre, PrimeiroNomeLivreEmOrdem) {
    for (const auto& caso : casos_de_nome()) {
        SCOPED_TRACE(caso.descricao);
        // Made anew for each case, so entries of one case cannot occupy names in the next.
        PastaTemporaria pasta;
        for (const auto& existente : caso.existentes) criar(pasta, existente);
        EXPECT_EQ(caminho_livre(pasta.caminho(), caso.base, caso.extensao), pasta / caso.esperado);
    }
}

TEST(CriarArquivoLivre, CriaNoPrimeiroNomeLivreSemTocarOsAlheios) {
    for (const auto& caso : casos_de_nome()) {
        SCOPED_TRACE(caso.descricao);
        PastaTemporaria pasta;
        for (const auto& existente : caso.existentes) criar(pasta, existente);

        auto criado = criar_arquivo_livre(pasta.caminho(), caso.base, caso.extensao);
        ASSERT_TRUE(criado.ok()) << criado.erro().message();
        EXPECT_EQ(criado->caminho, pasta / caso.esperado);
        // Both calls give an error value that tests true on failure, so false means success. The
        // file is closed before its content is read back by path.
        EXPECT_FALSE(criado->arquivo.escrever("novo"));
        EXPECT_FALSE(criado->arquivo.fechar());
        EXPECT_EQ(teste::ler_tudo(criado->caminho), "novo");

        for (const auto& existente : caso.existentes) {
            // Only regular files were given content that can be compared.
            if (existente.tipo == Entrada::Arquivo) {
                EXPECT_EQ(teste::ler_tudo(pasta / existente.nome), "alheio");
            }
        }
        // A broken link must not have been followed into creating its target.
        EXPECT_FALSE(fs::exists(pasta / "alvo-que-nao-existe"));
    }
}

TEST(CriarArquivoLivre, NomeQueApareceDepoisDaEscolhaNaoEReescrito) {
    PastaTemporaria pasta;
    // The choice reserves nothing; the name stays open to others until something is created there.
    const auto escolhido = caminho_livre(pasta.caminho(), "caixa (reparado)", "pst");
    // Another program takes the name between the check and the creation.
    pasta.escrever(escolhido.filename().string(), "alheio");

    auto criado = criar_arquivo_livre(pasta.caminho(), "caixa (reparado)", "pst");
    ASSERT_TRUE(criado.ok());
    EXPECT_EQ(criado->caminho, pasta / "caixa (reparado) (2).pst");
    EXPECT_EQ(teste::ler_tudo(escolhido), "alheio");
}

// A folder, a file and a broken link hold the plain name, 2 and 3, so any kind of entry counts as
// taken and the new folder gets 4.
TEST(CriarPastaLivre, NumeraQuandoONomeEstaTomado) {
    PastaTemporaria pasta;
    fs::create_directory(pasta / "Caixa (EML)");
    pasta.escrever("Caixa (EML) (2)", "alheio");
    fs::create_symlink("nada", pasta / "Caixa (EML) (3)");

    const auto criada = criar_pasta_livre(pasta.caminho(), "Caixa (EML)");
    ASSERT_TRUE(criada.ok()) << criada.erro().message();
    EXPECT_EQ(*criada, pasta / "Caixa (EML) (4)");
    EXPECT_TRUE(fs::is_directory(*criada));
    EXPECT_EQ(teste::ler_tudo(pasta / "Caixa (EML) (2)"), "alheio");
}

TEST(CriarLivre, FalhaQueNaoEColisaoVoltaSemInsistir) {
    PastaTemporaria pasta;
    const auto ausente = pasta / "nao-existe";
    const auto arquivo = criar_arquivo_livre(ausente, "Relatorio", "txt");
    ASSERT_FALSE(arquivo.ok());
    // A missing parent fails the same way for every number, so the system's error must come back
    // unchanged.
    EXPECT_EQ(arquivo.erro(), erro_do_sistema(ENOENT));
    const auto criada = criar_pasta_livre(ausente, "Caixa");
    ASSERT_FALSE(criada.ok());
    EXPECT_EQ(criada.erro(), erro_do_sistema(ENOENT));
    // Numbering could only make a name too long longer: it stops at once.
    const auto longo = criar_arquivo_livre(pasta.caminho(), std::string(300, 'n'), "txt");
    ASSERT_FALSE(longo.ok());
    // 300 letters plus ".txt" make 304 bytes, above the usual limit of 255 for one name.
    EXPECT_EQ(longo.erro(), erro_do_sistema(ENAMETOOLONG));
}

// When a name cannot be examined, the first candidate comes back untested, and the creation that
// follows reports the real error.
TEST(CaminhoLivre, PastaQueNaoSePodeExaminarNaoPrendeNoLaco) {
    PastaTemporaria pasta;
    const auto longo = caminho_livre(pasta.caminho(), std::string(300, 'n'), "txt");
    EXPECT_EQ(longo, pasta / (std::string(300, 'n') + ".txt"));
    EXPECT_EQ(caminho_livre(pasta / "nao-existe", "Relatorio", "txt"), pasta / "nao-existe" / "Relatorio.txt");

    const auto fechada = pasta / "fechada";
    fs::create_directory(fechada);
    pasta.escrever("fechada/Relatorio.txt", "alheio");
    // Without the execute bit, entries inside cannot be looked up or opened. The file has to be
    // written before this.
    fs::permissions(fechada, fs::perms::owner_read | fs::perms::owner_write);
    // The step may run in a forked child, where a failed expectation would be lost to the parent,
    // so the outcome travels as a number: the creation's error code, or 0 if either check went
    // wrong.
    const int resultado = teste::sem_privilegios([&] {
        // Nothing in it can be tested; creating must then fail rather than overwrite.
        const bool devolve_o_primeiro = caminho_livre(fechada, "Relatorio", "txt") == fechada / "Relatorio.txt";
        const auto criado = criar_arquivo_livre(fechada, "Relatorio", "txt");
        return devolve_o_primeiro && !criado.ok() ? criado.erro().value() : 0;
    });
    // Restored before the read below and the folder's removal, which both need to get inside.
    fs::permissions(fechada, fs::perms::owner_all);
    EXPECT_EQ(resultado, EACCES);
    EXPECT_EQ(teste::ler_tudo(fechada / "Relatorio.txt"), "alheio");
}

}  // namespace
}  // namespace nucleo
