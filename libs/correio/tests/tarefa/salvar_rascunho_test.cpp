#include "tarefa/salvar_rascunho.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <chrono>

#include "salvar_apoio.hpp"

namespace {

using namespace salvar_teste;
using correio::tarefa::Rascunho;

mode_t modo(const fs::path& caminho) {
    struct stat estado {};
    EXPECT_EQ(::lstat(caminho.c_str(), &estado), 0) << caminho;
    return estado.st_mode & 07777;
}

void escrever(const fs::path& caminho, std::string_view texto) { std::ofstream(caminho, std::ios::binary) << texto; }

// The umask of a test, put back when it ends.
class Umask {
public:
    explicit Umask(mode_t novo) : antigo_(::umask(novo)) {}
    ~Umask() { ::umask(antigo_); }

private:
    mode_t antigo_;
};

// Working folders left by a save that was killed, by one still running, and
// by one being made: only what has no live save behind it is taken back.
TEST(Rascunho, RecolheSoAsAbandonadas) {
    PastaTeste pasta;
    const fs::path saida = pasta.caminho() / "Reparados";
    fs::create_directories(saida);

    // A save killed in the middle: its partial output stays in its folder.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        auto rascunho = Rascunho::criar(saida);
        if (!rascunho) ::_exit(1);
        escrever(rascunho->pasta() / "caixa (reparado).pst", std::string(4096, 'x'));
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    ASSERT_EQ(listar(saida).size(), 3u) << ::testing::PrintToString(listar(saida));  // folder, lock, output

    // A folder with no lock yet: one being made now is left, an old one goes.
    const fs::path nova = saida / ".quorix-salvando-novaaa";
    const fs::path velha = saida / ".quorix-salvando-velhaa";
    fs::create_directories(nova);
    fs::create_directories(velha / "sub");
    fs::last_write_time(velha, fs::file_time_type::clock::now() - std::chrono::hours(2));
    // A link with the prefix is not a working folder and is not followed.
    const fs::path alheia = pasta.caminho() / "alheia";
    fs::create_directories(alheia);
    escrever(alheia / "dado", "fica");
    fs::create_directory_symlink(alheia, saida / ".quorix-salvando-elo000");

    {
        auto viva = Rascunho::criar(saida);
        ASSERT_TRUE(viva.ok());
        EXPECT_EQ(viva->recolhidas(), 2u);
        auto outra = Rascunho::criar(saida);
        ASSERT_TRUE(outra.ok());
        EXPECT_EQ(outra->recolhidas(), 0u) << "the live save's folder is kept";
        EXPECT_TRUE(fs::exists(viva->pasta()));
        EXPECT_TRUE(fs::exists(nova));
        EXPECT_FALSE(fs::exists(velha));
        EXPECT_TRUE(fs::exists(alheia / "dado"));
    }
    // Both live folders went with their saves.
    std::vector<std::string> restam;
    for (const auto& e : fs::directory_iterator(saida)) restam.push_back(e.path().filename().string());
    std::ranges::sort(restam);
    EXPECT_EQ(restam, (std::vector<std::string>{".quorix-salvando-elo000", ".quorix-salvando-novaaa"}));
}

// A link where the output folder goes is refused, whatever it points to, and
// nothing is made at its target.
TEST(Rascunho, PastaDeSaidaQueELinkERecusada) {
    PastaTeste pasta;
    const fs::path alvo = pasta.caminho() / "alvo";
    fs::create_directories(alvo);
    const fs::path arquivo = pasta.escrever("arquivo", "x");
    for (const fs::path& destino : {alvo, arquivo, pasta.caminho() / "nada"}) {
        SCOPED_TRACE(destino.string());
        const fs::path saida = pasta.caminho() / "Reparados";
        fs::create_symlink(destino, saida);
        auto rascunho = Rascunho::criar(saida);
        ASSERT_FALSE(rascunho.ok());
        EXPECT_EQ(rascunho.erro().value(), ELOOP);
        EXPECT_TRUE(fs::is_empty(alvo));
        EXPECT_FALSE(fs::exists(pasta.caminho() / "nada"));
        fs::remove(saida);
    }
}

// Once open, the output folder is the one the save works in, even when it is
// moved away and a link put in its place: nothing lands at the link's target.
TEST(Rascunho, TrabalhaNaPastaAbertaMesmoTrocada) {
    PastaTeste pasta;
    const fs::path saida = pasta.caminho() / "Reparados";
    const fs::path movida = pasta.caminho() / "movida";
    const fs::path alvo = pasta.caminho() / "alvo";
    fs::create_directories(alvo);
    auto rascunho = Rascunho::criar(saida);
    ASSERT_TRUE(rascunho.ok());
    fs::rename(saida, movida);
    fs::create_directory_symlink(alvo, saida);

    escrever(rascunho->pasta() / "caixa.mbox", "x");
    const auto publicado = rascunho->publicar(rascunho->pasta() / "caixa.mbox", "caixa", "mbox");
    ASSERT_TRUE(publicado.ok()) << publicado.erro().message();
    EXPECT_TRUE(fs::is_empty(alvo));
    EXPECT_EQ(correio::teste::ler_texto(movida / "caixa.mbox"), "x");
}

// Published outputs let others do no more than the original does: files its
// bits, folders the same plus x where it lets read; the output folder made
// for them too. The owner can always read and write them, and the user's
// umask still takes its share.
TEST(Rascunho, PermissoesLimitadasPeloOriginal) {
    const Umask umask{022};
    struct Caso {
        mode_t original, arquivo, pasta;
    };
    for (const Caso& caso : {Caso{0600, 0600, 0700}, Caso{0640, 0640, 0750}, Caso{0666, 0644, 0755},
                             Caso{0444, 0644, 0755}, Caso{0400, 0600, 0700}, Caso{0604, 0604, 0705}}) {
        SCOPED_TRACE(caso.original);
        PastaTeste pasta;
        const fs::path saida = pasta.caminho() / "Reparados";
        {
            auto rascunho = Rascunho::criar(saida, {caso.original, {}});
            ASSERT_TRUE(rascunho.ok());
            escrever(rascunho->pasta() / "a.pst", "x");
            fs::create_directories(rascunho->pasta() / "b (EML)" / "sub");
            escrever(rascunho->pasta() / "b (EML)" / "sub" / "1.eml", "x");
            ASSERT_TRUE(rascunho->publicar(rascunho->pasta() / "a.pst", "a", "pst").ok());
            ASSERT_TRUE(rascunho->publicar(rascunho->pasta() / "b (EML)", "b (EML)", "").ok());
        }
        EXPECT_EQ(modo(saida), caso.pasta);
        EXPECT_EQ(modo(saida / "a.pst"), caso.arquivo);
        EXPECT_EQ(modo(saida / "b (EML)"), caso.pasta);
        EXPECT_EQ(modo(saida / "b (EML)" / "sub"), caso.pasta);
        EXPECT_EQ(modo(saida / "b (EML)" / "sub" / "1.eml"), caso.arquivo);
    }
}

// A group is published under the first number free for all of it; a source
// lost under the save publishes nothing.
TEST(Rascunho, PublicaJuntosOuNada) {
    PastaTeste pasta;
    const fs::path saida = pasta.caminho() / "Reparados";
    fs::create_directories(saida);
    escrever(saida / "r.jsonl", "alheio");
    escrever(saida / "r (2).txt", "alheio");
    bool perdida = false;
    auto rascunho = Rascunho::criar(saida, {0644, [&perdida] { return perdida; }});
    ASSERT_TRUE(rascunho.ok());
    escrever(rascunho->pasta() / "r.txt", "t");
    escrever(rascunho->pasta() / "r.jsonl", "j");
    const Rascunho::Pronto prontos[] = {{rascunho->pasta() / "r.txt", "txt"}, {rascunho->pasta() / "r.jsonl", "jsonl"}};

    perdida = true;
    const auto recusado = rascunho->publicar_juntos(prontos, "r");
    ASSERT_FALSE(recusado.ok());
    EXPECT_EQ(recusado.erro().value(), EIO);

    perdida = false;
    const auto publicados = rascunho->publicar_juntos(prontos, "r");
    ASSERT_TRUE(publicados.ok());
    EXPECT_EQ(*publicados, (std::vector<fs::path>{saida / "r (3).txt", saida / "r (3).jsonl"}));
    EXPECT_EQ(correio::teste::ler_texto(saida / "r.jsonl"), "alheio");
    EXPECT_EQ(correio::teste::ler_texto(saida / "r (2).txt"), "alheio");
    EXPECT_FALSE(fs::exists(saida / "r.txt")) << "taken back when its partner could not follow";
    EXPECT_FALSE(fs::exists(saida / "r (2).jsonl"));
}

}  // namespace
