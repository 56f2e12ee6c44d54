#include "correio/tarefa/salvar.hpp"

#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "salvar_apoio.hpp"

namespace {

using namespace salvar_teste;
using nucleo::Nivel;

constexpr std::string_view MBOX_PEQUENA =
    "From a@b Sat Jan  3 01:05:34 1996\nSubject: Um\n\ncorpo um\n\n"
    "From c@d Sat Jan  3 01:05:34 1996\nSubject: Dois\n\ncorpo dois\n";

std::vector<std::string> mensagens(const std::vector<nucleo::Evento>& eventos) {
    std::vector<std::string> textos;
    for (const auto& e : eventos) textos.push_back(e.mensagem);
    return textos;
}

std::string conferindo() { return nucleo::traduzir("correio-conferindo"); }
std::string aberto(const fs::path& arquivo) {
    return nucleo::traduzir("correio-original-aberto", {{"hash", nucleo::hash_arquivo(arquivo)->substr(0, 12)}});
}
std::string igual() { return nucleo::traduzir("correio-original-igual"); }

// A save with a hook on the journal: the test acts when a given entry is made.
Salvamento salvar_com_gancho(const Caixa& caixa, FormatoSaida destino, const std::string& quando,
                             std::function<void()> gancho) {
    Salvamento s;
    s.resultado = correio::tarefa::salvar_caixa(
        caixa.origem(), destino, std::nullopt,
        [&](const nucleo::Evento& e) {
            s.enviados.push_back(e);
            if (e.mensagem == quando) gancho();
        },
        {});
    return s;
}

// Failures before and while writing: each gives its translated text, the
// entries made so far (the second check of the original included), and
// leaves no output under a final name.
TEST(SalvarCaixa, FalhasComTextoEEntradas) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    const fs::path vazio = pasta.escrever("vazia.mbox", "");
    const Caixa caixa{arquivo};
    const Caixa sem_mensagens{vazio};
    const fs::path reparados = pasta.caminho() / "Reparados";

    // A bad split rule is refused before any entry, folder or file.
    auto s = salvar(caixa, FormatoSaida::Mbox, "xyz");
    ASSERT_FALSE(s.resultado.ok());
    EXPECT_EQ(s.resultado.erro(), nucleo::traduzir("correio-erro-divisao", {{"texto", "xyz"}, {"ano", "ano"}}));
    EXPECT_TRUE(s.enviados.empty());
    EXPECT_FALSE(fs::exists(reparados));

    // MBOX to PST: the folder is made, then the refusal; the original checked again.
    s = salvar(caixa, FormatoSaida::Pst);
    ASSERT_FALSE(s.resultado.ok());
    EXPECT_EQ(s.resultado.erro(),
              nucleo::traduzir("correio-erro-salvar", {{"erro", nucleo::traduzir("correio-erro-mbox-pst")}}));
    EXPECT_EQ(mensagens(s.enviados), (std::vector<std::string>{conferindo(), aberto(arquivo), igual()}));
    EXPECT_TRUE(listar(reparados).empty());

    // No message at all: that is named, not the format.
    s = salvar(sem_mensagens, FormatoSaida::Pst);
    ASSERT_FALSE(s.resultado.ok());
    EXPECT_EQ(s.resultado.erro(),
              nucleo::traduzir("correio-erro-salvar", {{"erro", nucleo::traduzir("correio-erro-sem-mensagens")}}));

    // The output folder cannot be made: a file stands in its place.
    fs::remove(reparados);
    pasta.escrever("Reparados", "um arquivo");
    s = salvar(caixa, FormatoSaida::Eml);
    ASSERT_FALSE(s.resultado.ok());
    EXPECT_EQ(s.resultado.erro().rfind(nucleo::traduzir("correio-erro-salvar", {{"erro", ""}}), 0), 0u)
        << s.resultado.erro();
    EXPECT_EQ(mensagens(s.enviados), (std::vector<std::string>{conferindo(), aberto(arquivo), igual()}));
    fs::remove(reparados);

    // The original gone since it was opened: only the first entry.
    const fs::path sumido = pasta.escrever("sumida.mbox", MBOX_PEQUENA);
    const Caixa caixa_sumida{sumido};
    fs::remove(sumido);
    s = salvar(caixa_sumida, FormatoSaida::Mbox);
    ASSERT_FALSE(s.resultado.ok());
    EXPECT_EQ(s.resultado.erro(), nucleo::traduzir("erro-nao-encontrado", {{"caminho", sumido.string()}}));
    EXPECT_EQ(mensagens(s.enviados), (std::vector<std::string>{conferindo()}));

    // After all that, a save works and takes the plain names.
    s = salvar(caixa, FormatoSaida::Mbox);
    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    EXPECT_EQ(s.resultado->destinos, (std::vector<std::string>{(reparados / "caixa (reparado).mbox").string()}));
}

// A disk that fills up mid-save (a file-size limit in a child process): the
// save fails with the system's text, nothing unfinished stays under a final
// name, and once there is room again the next save works.
TEST(SalvarCaixa, DiscoCheioNaoDeixaSaidaPelaMetade) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.copiar(corpus("mbox/aspose-net__ExampleMbox.mbox"));
    const fs::path reparados = pasta.caminho() / "Reparados";
    for (FormatoSaida destino : {FormatoSaida::Mbox, FormatoSaida::Eml}) {
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limite{};
            ::getrlimit(RLIMIT_FSIZE, &limite);
            const rlimit apertado{64 * 1024, limite.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &apertado);
            const Caixa caixa{arquivo};
            auto s = salvar(caixa, destino);
            const std::string esperado = nucleo::traduzir(
                "correio-erro-salvar", {{"erro", nucleo::texto_do_erro(std::make_error_code(std::errc::file_too_large))}});
            if (s.resultado.ok() || s.resultado.erro() != esperado) ::_exit(2);
            if (!listar(reparados).empty()) ::_exit(3);
            if (s.enviados.empty() || s.enviados.back().mensagem != igual()) ::_exit(4);
            ::setrlimit(RLIMIT_FSIZE, &limite);
            s = salvar(caixa, destino);
            ::_exit(s.resultado.ok() && s.resultado->salvas == 1 ? 0 : 5);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFEXITED(estado));
        EXPECT_EQ(WEXITSTATUS(estado), 0);
        // Only what the second save completed: one output, the report and its journal.
        EXPECT_EQ(listar(reparados).size(), destino == FormatoSaida::Mbox ? 3u : 4u) << ::testing::PrintToString(listar(reparados));
        fs::remove_all(reparados);
    }
}

// The proof on the original: its digest before, in the report and after are
// the file's; every entry sent is in `eventos` and in the JSON lines, in order.
TEST(SalvarCaixa, OriginalIntactoRelatorioEDiarios) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.2020.mbox", MBOX_PEQUENA);
    const std::string hash = *nucleo::hash_arquivo(arquivo);
    const Caixa caixa{arquivo};
    const auto s = salvar(caixa, FormatoSaida::Mbox);
    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    const auto& r = *s.resultado;
    EXPECT_TRUE(r.original_intacto);
    EXPECT_EQ(*nucleo::hash_arquivo(arquivo), hash);
    EXPECT_EQ(r.pasta, (pasta.caminho() / "Reparados").string());
    EXPECT_EQ(r.destinos, (std::vector<std::string>{r.pasta + "/caixa.2020 (reparado).mbox"}));
    EXPECT_EQ(r.relatorio, r.pasta + "/caixa.2020 (reparado).mbox - relatório.txt");
    const std::string relatorio = correio::teste::ler_texto(r.relatorio);
    EXPECT_NE(relatorio.find("\nSHA-256:    " + hash + "\n"), std::string::npos);
    EXPECT_EQ(s.enviados, r.eventos);
    EXPECT_EQ(mensagens(r.eventos),
              (std::vector<std::string>{conferindo(), aberto(arquivo), nucleo::traduzir("correio-salvas", {{"n", "2"}}),
                                        igual()}));
    for (const auto& e : r.eventos) EXPECT_FALSE(e.tecnico.has_value());
    std::istringstream jsonl(correio::teste::ler_texto(r.caminho_jsonl));
    size_t i = 0;
    for (std::string linha; std::getline(jsonl, linha); ++i) {
        ASSERT_LT(i, r.eventos.size());
        EXPECT_EQ(linha, nucleo::linha_json(r.eventos[i]));
    }
    EXPECT_EQ(i, r.eventos.size());
    EXPECT_EQ(listar(r.pasta), (std::vector<std::string>{"caixa.2020 (reparado).mbox",
                                                         "caixa.2020 (reparado).mbox - relatório.jsonl",
                                                         "caixa.2020 (reparado).mbox - relatório.txt"}));

    // Saved again: new free names beside the first, nothing written over.
    const auto de_novo = salvar(caixa, FormatoSaida::Mbox);
    ASSERT_TRUE(de_novo.resultado.ok());
    EXPECT_EQ(de_novo.resultado->destinos, (std::vector<std::string>{r.pasta + "/caixa.2020 (reparado) (2).mbox"}));
    EXPECT_EQ(de_novo.resultado->relatorio, r.pasta + "/caixa.2020 (reparado) (2).mbox - relatório.txt");
}

// The original changed under the save, by its bytes or by another file put in
// its place with the same bytes: the save succeeds and says it changed.
TEST(SalvarCaixa, OriginalMudadoOuTrocado) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    const std::string antes = *nucleo::hash_arquivo(arquivo);
    const Caixa caixa{arquivo};
    const std::string salvas = nucleo::traduzir("correio-salvas", {{"n", "2"}});

    const auto trocado = salvar_com_gancho(caixa, FormatoSaida::Mbox, salvas, [&] {
        const fs::path copia = pasta.escrever("copia", MBOX_PEQUENA);
        fs::rename(copia, arquivo);
    });
    ASSERT_TRUE(trocado.resultado.ok());
    EXPECT_FALSE(trocado.resultado->original_intacto);
    EXPECT_EQ(trocado.resultado->eventos.back().nivel, Nivel::Erro);
    EXPECT_EQ(trocado.resultado->eventos.back().mensagem,
              nucleo::traduzir("erro-original-mudou", {{"antes", antes}, {"depois", antes}}));

    const Caixa outra{arquivo};
    const auto mudado = salvar_com_gancho(outra, FormatoSaida::Eml, salvas, [&] {
        std::ofstream(arquivo, std::ios::app) << "x";
    });
    ASSERT_TRUE(mudado.resultado.ok());
    EXPECT_FALSE(mudado.resultado->original_intacto);
    EXPECT_EQ(mudado.resultado->eventos.back().mensagem,
              nucleo::traduzir("erro-original-mudou", {{"antes", antes}, {"depois", *nucleo::hash_arquivo(arquivo)}}));
}

// A report that cannot be written once the outputs are done: the save still
// succeeds, says so in its last entry, and names the report it chose.
TEST(SalvarCaixa, RelatorioQueNaoPodeSerGravado) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    const Caixa caixa{arquivo};
    const fs::path reparados = pasta.caminho() / "Reparados";
    const fs::path movida = pasta.caminho() / "movida";
    const auto s = salvar_com_gancho(caixa, FormatoSaida::Mbox, igual(), [&] {
        fs::rename(reparados, movida);
        pasta.escrever("Reparados", "");
    });
    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    const auto& r = *s.resultado;
    EXPECT_EQ(r.relatorio, (reparados / "caixa (reparado).mbox - relatório.txt").string());
    ASSERT_FALSE(r.eventos.empty());
    EXPECT_EQ(r.eventos.back().nivel, Nivel::Aviso);
    EXPECT_EQ(r.eventos.back().etapa, "fim");
    EXPECT_EQ(r.eventos.back().mensagem,
              nucleo::traduzir("correio-erro-relatorio", {{"erro", "Not a directory (os error 20)"}}));
    EXPECT_EQ(s.enviados, r.eventos);
    EXPECT_EQ(listar(movida), (std::vector<std::string>{"caixa (reparado).mbox"}));
}

TEST(SalvarCaixa, PastaENomeBase) {
    nucleo::definir_idioma_atual("pt-BR");
    EXPECT_EQ(correio::tarefa::pasta_de_saida("/a/caixa.pst"), fs::path("/a/Reparados"));
    EXPECT_EQ(correio::tarefa::pasta_de_saida("caixa.pst"), fs::path("./Reparados"));
    EXPECT_EQ(correio::tarefa::nome_base("/a/caixa.2020.pst"), "caixa.2020");
    EXPECT_EQ(correio::tarefa::nome_base("/a/.pst"), ".pst");
    EXPECT_EQ(correio::tarefa::nome_base("/a/caixa"), "caixa");
    EXPECT_EQ(correio::tarefa::nome_base("/a/"), "caixa");
}

}  // namespace
