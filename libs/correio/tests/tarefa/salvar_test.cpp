#include "correio/tarefa/salvar.hpp"

#include <correio/tarefa/diagnostico_pst.hpp>
#include <correio/tarefa/numeros.hpp>
#include <correio/tarefa/resumo_mbox.hpp>
#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/utf8.hpp>

#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// A save whose every entry and progress count go to the test's hooks.
Salvamento salvar_com_ganchos(const Caixa& caixa, FormatoSaida destino, std::optional<std::string> dividir,
                              std::function<void(const correio::tarefa::Progresso&)> ao_progredir) {
    Salvamento s;
    s.resultado = correio::tarefa::salvar_caixa(
        caixa.origem(), destino, dividir, [&s](const nucleo::Evento& e) { s.enviados.push_back(e); },
        [&s, &ao_progredir](const correio::tarefa::Progresso& p) {
            s.progresso.push_back(p);
            ao_progredir(p);
        });
    return s;
}

// Runs `corpo` in a child process and gives its exit code: for what a test
// must not do to itself (a file-size limit, another user, a kill).
int no_filho(const std::function<int()>& corpo) {
    const pid_t filho = ::fork();
    if (filho < 0) return -1;
    if (filho == 0) ::_exit(corpo());
    int estado = 0;
    if (::waitpid(filho, &estado, 0) != filho) return -1;
    if (WIFSIGNALED(estado)) return 128 + WTERMSIG(estado);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// The file shrinks under the save, after the first message was read: what
// was read since is zeros, so nothing is published, the reply is the error,
// and the journal says what happened.
TEST(SalvarCaixa, FonteQueEncolheNaoPublicaNada) {
    nucleo::definir_idioma_atual("pt-BR");
    for (FormatoSaida destino : {FormatoSaida::Pst, FormatoSaida::Eml}) {
        PastaTeste pasta;
        const fs::path arquivo = pasta.copiar(corpus("pst/pst2john__97_outlook_pass12345.pst"));
        const Caixa caixa{arquivo};
        bool cortado = false;
        const auto s = salvar_com_ganchos(caixa, destino, std::nullopt, [&](const correio::tarefa::Progresso&) {
            if (!cortado) fs::resize_file(arquivo, 0);
            cortado = true;
        });
        ASSERT_TRUE(cortado);
        ASSERT_FALSE(s.resultado.ok());
        const std::string encolheu = nucleo::traduzir("correio-original-encolheu");
        EXPECT_EQ(s.resultado.erro(), nucleo::traduzir("correio-erro-salvar", {{"erro", encolheu}}));
        ASSERT_FALSE(s.enviados.empty());
        EXPECT_EQ(s.enviados.back().nivel, Nivel::Erro);
        EXPECT_EQ(s.enviados.back().mensagem, encolheu);
        EXPECT_TRUE(listar(pasta.caminho() / "Reparados").empty()) << ::testing::PrintToString(listar(pasta.caminho()));
    }
}

// A save killed in the middle leaves its working folder, with a partial PST;
// the next save into the same folder takes it back and says so.
TEST(SalvarCaixa, GravacaoInterrompidaERecolhida) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.copiar(corpus("pst/pst2john__97_outlook_pass12345.pst"));
    const fs::path reparados = pasta.caminho() / "Reparados";
    const int morto = no_filho([&] {
        const Caixa caixa{arquivo};
        salvar_com_ganchos(caixa, FormatoSaida::Pst, std::nullopt,
                           [](const correio::tarefa::Progresso&) { ::kill(::getpid(), SIGKILL); });
        return 0;
    });
    ASSERT_EQ(morto, 128 + SIGKILL);
    const auto restos = listar(reparados);
    ASSERT_EQ(restos.size(), 3u) << ::testing::PrintToString(restos);
    EXPECT_NE(restos[2].find("(reparado).pst"), std::string::npos) << restos[2];

    const Caixa caixa{arquivo};
    const auto s = salvar(caixa, FormatoSaida::Pst);
    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    const auto textos = mensagens(s.enviados);
    EXPECT_NE(std::ranges::find(textos, nucleo::traduzir("correio-rascunhos-recolhidos", {{"n", "1"}})), textos.end());
    EXPECT_EQ(listar(reparados), (std::vector<std::string>{"pst2john__97_outlook_pass12345 (reparado).pst",
                                                           "pst2john__97_outlook_pass12345 (reparado).pst - relatório.jsonl",
                                                           "pst2john__97_outlook_pass12345 (reparado).pst - relatório.txt"}));
}

// The disk fills while the report is written (a file-size limit that the
// outputs fit under and the report does not): the save succeeds, no report
// or journal is left half written, and the reply names none.
TEST(SalvarCaixa, RelatorioSemEspacoNaoFicaPelaMetade) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    const fs::path reparados = pasta.caminho() / "Reparados";
    const int codigo = no_filho([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{MBOX_PEQUENA.size() + 64, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const Caixa caixa{arquivo};
        const auto s = salvar(caixa, FormatoSaida::Mbox);
        if (!s.resultado.ok()) return 2;
        const auto& r = *s.resultado;
        if (!r.relatorio.empty() || !r.caminho_relatorio.empty() || !r.caminho_jsonl.empty()) return 3;
        if (r.eventos.back().mensagem !=
            nucleo::traduzir("correio-erro-relatorio",
                             {{"erro", nucleo::texto_do_erro(std::make_error_code(std::errc::file_too_large))}})) {
            return 4;
        }
        return 0;
    });
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(listar(reparados), (std::vector<std::string>{"caixa (reparado).mbox"}));
}

// A base name long enough to push some derived name past the limits (the
// report's, in some language, or the PST's): cut by whole characters so that
// every output and the report are made, in every format.
TEST(SalvarCaixa, NomesLongosCabemTodos) {
    const std::string e_agudo = "\xC3\xA9";
    for (const std::string& base : {std::string(230, 'a'), std::string(245, 'b'), "c" + [&] {
                                        std::string t;
                                        for (int i = 0; i < 124; ++i) t += e_agudo;
                                        return t;
                                    }()}) {
        for (const char* idioma : {"pt-BR", "de"}) {
            nucleo::definir_idioma_atual(idioma);
            PastaTeste pasta;
            const fs::path arquivo = pasta.caminho() / (base + ".pst");
            fs::copy_file(corpus("pst/hughbe__Outlook98Backup.pst"), arquivo);
            const Caixa caixa{arquivo};
            const std::string cortada = correio::tarefa::nome_base(arquivo);
            EXPECT_TRUE(base.starts_with(cortada));
            EXPECT_TRUE(nucleo::e_utf8_valido(cortada)) << cortada;
            for (FormatoSaida destino : {FormatoSaida::Pst, FormatoSaida::Mbox, FormatoSaida::Eml}) {
                SCOPED_TRACE(std::to_string(base.size()) + " " + idioma + " " + std::to_string(static_cast<int>(destino)));
                // Twice, so the second takes numbered names.
                for (int vez = 0; vez < 2; ++vez) {
                    const auto s = salvar(caixa, destino);
                    ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
                    EXPECT_TRUE(fs::exists(s.resultado->caminho_relatorio)) << s.resultado->relatorio;
                    EXPECT_TRUE(fs::exists(s.resultado->caminho_jsonl));
                    for (const auto& destino_escrito : s.resultado->caminhos) EXPECT_TRUE(fs::exists(destino_escrito));
                }
            }
            for (const auto& nome : listar(pasta.caminho() / "Reparados")) {
                EXPECT_LE(fs::path(nome).filename().string().size(), size_t{NAME_MAX}) << nome;
            }
        }
    }
    nucleo::definir_idioma_atual("pt-BR");
}

// A link planted where the output folder goes: refused with the translated
// text, nothing written at its target.
TEST(SalvarCaixa, PastaDeSaidaQueELink) {
    nucleo::definir_idioma_atual("en");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    const fs::path alvo = pasta.caminho() / "alvo";
    fs::create_directories(alvo);
    const fs::path reparados = correio::tarefa::pasta_de_saida(arquivo);
    fs::create_directory_symlink(alvo, reparados);
    const Caixa caixa{arquivo};
    const auto s = salvar(caixa, FormatoSaida::Eml);
    ASSERT_FALSE(s.resultado.ok());
    const std::string explicado = nucleo::traduzir("correio-erro-pasta-link", {{"pasta", reparados.string()}});
    EXPECT_EQ(s.resultado.erro(), nucleo::traduzir("correio-erro-salvar", {{"erro", explicado}}));
    EXPECT_EQ(s.enviados.back().mensagem, explicado);
    EXPECT_EQ(s.enviados.back().tecnico, nucleo::texto_do_erro(nucleo::erro_do_sistema(ELOOP)));
    EXPECT_TRUE(fs::is_empty(alvo));
    nucleo::definir_idioma_atual("pt-BR");
}

// Outputs, report and journal let others do no more than the original does.
TEST(SalvarCaixa, SaidasComAsPermissoesDoOriginal) {
    nucleo::definir_idioma_atual("pt-BR");
    const mode_t antiga = ::umask(022);
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Caixa caixa{arquivo};
    for (FormatoSaida destino : {FormatoSaida::Mbox, FormatoSaida::Eml}) {
        const auto s = salvar(caixa, destino);
        ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
    }
    const fs::path reparados = pasta.caminho() / "Reparados";
    for (const auto& e : fs::recursive_directory_iterator(reparados)) {
        const auto bits = e.status().permissions() & fs::perms::mask;
        EXPECT_EQ(bits, e.is_directory() ? fs::perms(0750) : fs::perms(0640)) << e.path();
    }
    EXPECT_EQ(fs::status(reparados).permissions() & fs::perms::mask, fs::perms(0750));
    ::umask(antiga);
}

// The common system refusals become a sentence that names the folder and says
// what to do, in the user's language; the system's text stays as the detail.
TEST(SalvarCaixa, ErrosDoSistemaExplicados) {
    const fs::path pasta = "/media/pen/Reparados";
    for (const char* idioma : {"pt-BR", "en", "ja"}) {
        nucleo::definir_idioma_atual(idioma);
        for (int numero : {EACCES, EPERM, EROFS, ENOSPC, ENOENT, ENAMETOOLONG, EIO, ELOOP}) {
            const auto texto = correio::tarefa::explicar_erro_de_gravacao(nucleo::erro_do_sistema(numero), pasta);
            ASSERT_TRUE(texto.has_value()) << numero;
            EXPECT_NE(texto->find(pasta.string()), std::string::npos) << *texto;
            EXPECT_EQ(texto->find("os error"), std::string::npos) << *texto;
        }
        EXPECT_FALSE(correio::tarefa::explicar_erro_de_gravacao(nucleo::erro_do_sistema(EFBIG), pasta).has_value());
    }
    nucleo::definir_idioma_atual("pt-BR");
    EXPECT_NE(*correio::tarefa::explicar_erro_de_gravacao(nucleo::erro_do_sistema(EACCES), pasta),
              *correio::tarefa::explicar_erro_de_gravacao(nucleo::erro_do_sistema(ENOSPC), pasta));
}

// A user who may not write beside the original: the reply names the folder and
// what to do, and the journal keeps the system's text.
TEST(SalvarCaixa, PastaSemPermissaoExplicada) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.escrever("caixa.mbox", MBOX_PEQUENA);
    fs::permissions(pasta.caminho(), fs::perms(0755));
    const fs::path reparados = pasta.caminho() / "Reparados";
    const int codigo = no_filho([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 10;
        const Caixa caixa{arquivo};
        const auto s = salvar(caixa, FormatoSaida::Mbox);
        const std::string explicado =
            nucleo::traduzir("correio-erro-pasta-sem-permissao", {{"pasta", reparados.string()}});
        if (s.resultado.ok() || s.resultado.erro() != nucleo::traduzir("correio-erro-salvar", {{"erro", explicado}})) {
            return 2;
        }
        const auto& ultimo = s.enviados.back();
        if (ultimo.nivel != Nivel::Erro || ultimo.mensagem != explicado) return 3;
        if (ultimo.tecnico != nucleo::texto_do_erro(nucleo::erro_do_sistema(EACCES))) return 4;
        return 0;
    });
    EXPECT_EQ(codigo, 0);
    EXPECT_FALSE(fs::exists(reparados));
}

// An original that can be opened as a mailbox but not digested: the save
// fails with the read error as its only word after the first entry, while the
// road that ran beside the digest publishes nothing.
TEST(SalvarCaixa, OriginalSemDigestoNaoPublicaNada) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    nucleo::definir_idioma_atual("pt-BR");
    for (const auto& [nome, destino] : {std::pair{"pst/pst2john__97_outlook_pass12345.pst", FormatoSaida::Pst},
                                        std::pair{"mbox/aspose-net__ExampleMbox.mbox", FormatoSaida::Eml}}) {
        SCOPED_TRACE(nome);
        PastaTeste pasta;
        const fs::path arquivo = pasta.copiar(corpus(nome));
        fs::permissions(pasta.caminho(), fs::perms::all);
        const Caixa caixa{arquivo};
        fs::permissions(arquivo, fs::perms::none);
        const int codigo = no_filho([&] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return 10;
            const auto s = salvar(caixa, destino);
            const std::string esperado =
                nucleo::ErroNucleo{nucleo::ErroNucleo::Leitura{nucleo::erro_do_sistema(EACCES)}}.texto();
            if (s.resultado.ok() || s.resultado.erro() != esperado) return 2;
            if (mensagens(s.enviados) != std::vector<std::string>{conferindo()}) return 3;
            return 0;
        });
        EXPECT_EQ(codigo, 0);
        EXPECT_TRUE(listar(pasta.caminho() / "Reparados").empty()) << ::testing::PrintToString(listar(pasta.caminho()));
    }
}

// One message whose separator line was damaged: the diagnosis, its counts and
// the save agree on one message, found without its separator and saved under
// a new one.
TEST(SalvarCaixa, MensagemSozinhaComSeparadorEstragado) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const std::string_view separador = "Frm a@b Sat Jan  3 01:05:34 1996\n";
    const std::string_view mensagem =
        "From: a@b\nTo: c@d\nSubject: Sozinha\nDate: Sat, 3 Jan 1996 01:05:34 +0000\nMessage-ID: <1@b>\n\ncorpo\n";
    const fs::path arquivo = pasta.escrever("caixa.mbox", std::string(separador) + std::string(mensagem));
    const Caixa caixa{arquivo};
    ASSERT_EQ(caixa.indice->mensagens.size(), 1u);
    EXPECT_EQ(caixa.indice->situacao, correio::Situacao::Reparavel);
    EXPECT_EQ(caixa.indice->sem_separador, 1u);
    nucleo::Diario diario;
    const auto exame = correio::tarefa::resumir_mbox(*caixa.indice, diario);
    EXPECT_EQ(exame.mensagens, 1u);
    for (FormatoSaida destino : {FormatoSaida::Mbox, FormatoSaida::Eml}) {
        const auto s = salvar(caixa, destino);
        ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
        EXPECT_EQ(s.resultado->salvas, 1u);
        EXPECT_EQ(s.resultado->danificadas, exame.danificadas);
    }
    const std::string mbox = correio::teste::ler_texto(pasta.caminho() / "Reparados" / "caixa (reparado).mbox");
    EXPECT_EQ(mbox, "From - Mon Jan  1 00:00:00 2001\n" + std::string(mensagem.substr(0, mensagem.size() - 1)) + "\n\n");
}

// A store cut short whose contents tables still list messages the cut took:
// the diagnosis counts them among those found and those unreadable, and every
// road of the save says the same count, while its progress counts only the
// messages it could try.
TEST(SalvarCaixa, CorteContaAsPerdidasComoODiagnostico) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const std::string inteira = correio::teste::ler_texto(corpus("pst/pst2john__97_outlook_pass12345.pst"));
    const fs::path arquivo = pasta.escrever("cortada.pst", std::string_view(inteira).substr(0, inteira.size() * 2 / 8));
    const Caixa caixa{arquivo};
    ASSERT_TRUE(caixa.leitor);
    auto leitor = correio::pst::abrir_pst(caixa.mapa.bytes());
    ASSERT_TRUE(leitor);
    nucleo::Diario diario;
    const auto exame = correio::tarefa::diagnosticar_pst(*leitor, diario, {});
    const uint64_t perdidas = leitor->contagem.mensagens_perdidas;
    ASSERT_GT(perdidas, 0u);
    EXPECT_EQ(exame.mensagens, leitor->contagem.mensagens + perdidas);
    EXPECT_GE(exame.ilegiveis, perdidas);
    EXPECT_LE(exame.ilegiveis + exame.danificadas, exame.mensagens);
    for (FormatoSaida destino : {FormatoSaida::Pst, FormatoSaida::Mbox, FormatoSaida::Eml}) {
        const auto s = salvar(caixa, destino);
        ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
        EXPECT_EQ(s.resultado->ilegiveis, exame.ilegiveis);
        EXPECT_LE(s.resultado->salvas + s.resultado->ilegiveis, exame.mensagens);
        const auto textos = mensagens(s.enviados);
        const std::string ilegiveis =
            nucleo::traduzir("correio-ilegiveis", {{"n", correio::tarefa::formatar_numero_atual(exame.ilegiveis)}});
        EXPECT_NE(std::find(textos.begin(), textos.end(), ilegiveis), textos.end());
        ASSERT_FALSE(s.progresso.empty());
        for (const auto& p : s.progresso) EXPECT_LE(p.feitos, p.total);
    }
}

// A store with no message split by year or size: one empty store, named as a
// whole save, not after a year or part it does not have.
TEST(SalvarCaixa, DivididaSemMensagensTemONomeDoTodo) {
    nucleo::definir_idioma_atual("pt-BR");
    PastaTeste pasta;
    const fs::path arquivo = pasta.copiar(corpus("pst/hughbe__Outlook98Backup.pst"));
    const Caixa caixa{arquivo};
    for (const char* dividir : {"ano", "1"}) {
        const auto s = salvar(caixa, FormatoSaida::Pst, dividir);
        ASSERT_TRUE(s.resultado.ok()) << s.resultado.erro();
        EXPECT_EQ(s.resultado->salvas, 0u);
        ASSERT_EQ(s.resultado->destinos.size(), 1u);
        EXPECT_EQ(fs::path(s.resultado->destinos[0]).stem().string().rfind("hughbe__Outlook98Backup (reparado)", 0), 0u)
            << s.resultado->destinos[0];
    }
}

TEST(SalvarCaixa, PastaENomeBase) {
    nucleo::definir_idioma_atual("pt-BR");
    // A folder path so long that no name fits after it: the base stays whole
    // and the save will say the path is too long.
    std::string funda = "/";
    for (int i = 0; i < 1100; ++i) funda += "abc/";
    EXPECT_EQ(correio::tarefa::nome_base(funda + "caixa.pst"), "caixa");
    // Shorter: cut so that the folder, the name and every label fit PATH_MAX,
    // which leaves less than NAME_MAX here.
    const std::string media = funda.substr(0, 1 + 4 * 975);
    const std::string cortada = correio::tarefa::nome_base(media + std::string(300, 'x') + ".pst");
    const size_t resta = PATH_MAX - 1 - (media.size() + std::string("Reparados/").size());
    EXPECT_LT(cortada.size(), resta - 20);
    EXPECT_GT(cortada.size(), 0u);
    EXPECT_EQ(correio::tarefa::pasta_de_saida("/a/caixa.pst"), fs::path("/a/Reparados"));
    EXPECT_EQ(correio::tarefa::pasta_de_saida("caixa.pst"), fs::path("./Reparados"));
    EXPECT_EQ(correio::tarefa::nome_base("/a/caixa.2020.pst"), "caixa.2020");
    EXPECT_EQ(correio::tarefa::nome_base("/a/.pst"), ".pst");
    EXPECT_EQ(correio::tarefa::nome_base("/a/caixa"), "caixa");
    EXPECT_EQ(correio::tarefa::nome_base("/a/"), "caixa");
}

}  // namespace
