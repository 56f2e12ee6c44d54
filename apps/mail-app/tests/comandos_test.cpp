/*
 * Checks the commands from the outside: each test builds a `Sessao`, sends named calls with JSON
 * arguments and compares the recorded answers, mostly word for word. Tables of cases share one
 * session, so a row can depend on what the rows before it did to the language or the open mailbox.
 * Where no command can produce the situation, such as a job that throws or one that holds the
 * mailbox, the test hands its own job to the runner. The texts are expected in Portuguese unless a
 * case switches the language.
 */
#include "apoio.hpp"

#include <app/tarefas.hpp>
#include <nucleo/idioma.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <stdexcept>

namespace {

using apoio::Json;
using apoio::Sessao;

// Written out instead of translated, so it matches only while the current language is pt-BR.
const std::string NENHUMA_ABERTA = "Nenhuma caixa aberta.";

// The current language is shared by all sessions, so it is set before each test and put back after
// it; otherwise a test that ends in English would change the texts the next one expects.
class Comandos : public ::testing::Test {
protected:
    void SetUp() override { nucleo::definir_idioma_atual("pt-BR"); }
    void TearDown() override { nucleo::definir_idioma_atual("pt-BR"); }
};

// No mailbox is open here, yet `salvar`, `ler` and `previa` answer about their arguments: these
// are checked before the state is looked at.
TEST_F(Comandos, ArgumentosRecusados) {
    // The first bad argument decides the text: `previa` with a map as `pasta` and -1 as `inicio`
    // complains about `pasta` only. 18446744073709551616 is one more than a u64 can hold, so the
    // parser turns it into a floating point number and the answer shows it as
    // 1.8446744073709552e19. 1e3 is refused as well, although its value is whole, because its
    // notation makes it floating point.
    const struct {
        const char* comando;
        Json args;
        const char* erro;
    } casos[] = {
        {"examinar", Json::object(), "invalid args `caminho` for command `examinar`: command examinar missing required key caminho"},
        {"examinar", Json(), "invalid args `caminho` for command `examinar`: command examinar missing required key caminho"},
        {"examinar", {{"caminho", 5}}, "invalid args `caminho` for command `examinar`: invalid type: integer `5`, expected a string"},
        {"abrir", Json::array(), "invalid args `caminho` for command `abrir`: command abrir missing required key caminho"},
        {"mostrar", {{"caminho", nullptr}}, "invalid args `caminho` for command `mostrar`: invalid type: null, expected a string"},
        {"definir_idioma", {{"codigo", true}}, "invalid args `codigo` for command `definir_idioma`: invalid type: boolean `true`, expected a string"},
        {"diagnosticar", {{"caminho", Json::array()}}, "invalid args `caminho` for command `diagnosticar`: invalid type: sequence, expected a string"},
        {"previa", {{"pasta", Json::object()}, {"inicio", -1}}, "invalid args `pasta` for command `previa`: invalid type: map, expected a string"},
        {"previa", {{"pasta", ""}, {"inicio", -1}, {"quantas", 1}}, "invalid args `inicio` for command `previa`: invalid value: integer `-1`, expected u64"},
        {"previa", {{"pasta", ""}, {"inicio", 0}}, "invalid args `quantas` for command `previa`: command previa missing required key quantas"},
        {"ler", {{"id", 1.5}}, "invalid args `id` for command `ler`: invalid type: floating point `1.5`, expected u64"},
        {"ler", {{"id", "7"}}, "invalid args `id` for command `ler`: invalid type: string \"7\", expected u64"},
        {"ler", Json::parse(R"({"id":18446744073709551616})"), "invalid args `id` for command `ler`: invalid type: floating point `1.8446744073709552e19`, expected u64"},
        {"ler", Json::parse(R"({"id":1e3})"), "invalid args `id` for command `ler`: invalid type: floating point `1000.0`, expected u64"},
        {"salvar", {{"destino", "PST"}}, "invalid args `destino` for command `salvar`: unknown variant `PST`, expected one of `pst`, `mbox`, `eml`"},
        {"salvar", {{"destino", {{"eml", 1}}}}, "invalid args `destino` for command `salvar`: invalid type: integer `1`, expected unit"},
        {"salvar", {{"destino", Json::object()}}, "invalid args `destino` for command `salvar`: invalid value: map, expected map with a single key"},
        {"salvar", {{"destino", nullptr}}, "invalid args `destino` for command `salvar`: invalid type: null, expected string or map"},
        {"salvar", {{"destino", "eml"}, {"dividir", 10}}, "invalid args `dividir` for command `salvar`: invalid type: integer `10`, expected a string"},
        {"salvar", Json::object(), "invalid args `destino` for command `salvar`: command salvar missing required key destino"},
    };
    Sessao sessao;
    for (const auto& caso : casos) {
        const auto resposta = sessao.chamar(caso.comando, caso.args);
        EXPECT_EQ(resposta.tipo, "error") << caso.comando << " " << caso.args.dump();
        // The text is wrapped in `Json` because an answer's value is JSON for both outcomes.
        EXPECT_EQ(resposta.valor, Json(caso.erro)) << caso.args.dump();
    }
}

TEST_F(Comandos, CadaComandoSemCaixaAberta) {
    const std::string nao_produzido = ": not a file or folder of the last save";
    // The order of the rows matters. The `definir_idioma` rows move the language to pt-PT and en,
    // and the one with an empty code brings it back to pt-BR, which the rows after it need for
    // their Portuguese texts. The translated expectations are made while this table is built,
    // still under the language from `SetUp`. The second `fechar` shows that closing with nothing
    // open is no error.
    const struct {
        const char* comando;
        Json args;
        const char* tipo;
        Json valor;
    } casos[] = {
        {"sobre", Json(), "ok", {{"versao", QUORIX_VERSAO}}},
        {"sobre", Json::array({1}), "ok", {{"versao", QUORIX_VERSAO}}},
        {"definir_idioma", {{"codigo", "pt_PT"}}, "ok", "pt-PT"},
        {"definir_idioma", {{"codigo", "en-GB"}}, "ok", "en"},
        {"definir_idioma", {{"codigo", "xx"}, {"outro", 1}}, "ok", "en"},
        {"definir_idioma", {{"codigo", ""}}, "ok", "pt-BR"},
        {"fechar", Json(), "ok", nullptr},
        {"fechar", Json(), "ok", nullptr},
        {"previa", {{"pasta", "7/x"}, {"inicio", 0}, {"quantas", 5}}, "error", NENHUMA_ABERTA},
        {"ler", {{"id", 0}}, "error", NENHUMA_ABERTA},
        {"salvar", {{"destino", {{"eml", nullptr}}}, {"dividir", nullptr}}, "error", NENHUMA_ABERTA},
        {"abrir", {{"caminho", "/nao/existe"}}, "error", "invalid args `caminho` for command `abrir`" + nao_produzido},
        {"mostrar", {{"caminho", ""}}, "error", "invalid args `caminho` for command `mostrar`" + nao_produzido},
        {"examinar", {{"caminho", "/"}}, "error", nucleo::traduzir("correio-erro-pasta")},
        {"examinar", {{"caminho", "/nao/existe.pst"}}, "error",
         nucleo::traduzir("correio-erro-ler", {{"erro", "No such file or directory (os error 2)"}})},
        {"diagnosticar", {{"caminho", "/nao/existe.pst"}}, "error",
         nucleo::traduzir("correio-erro-ler", {{"erro", "No such file or directory (os error 2)"}})},
    };
    Sessao sessao;
    for (const auto& caso : casos) {
        const auto resposta = sessao.chamar(caso.comando, caso.args);
        EXPECT_EQ(resposta.tipo, caso.tipo) << caso.comando << " " << caso.args.dump();
        EXPECT_EQ(resposta.valor, caso.valor) << caso.comando << " " << caso.args.dump();
    }
}

// Names must match exactly: a capital letter, a trailing space or a trailing newline makes another
// name.
TEST_F(Comandos, NomesDesconhecidosNaoSaoRespondidos) {
    Sessao sessao;
    for (const char* nome : {"Examinar", "plugin:dialog|open", "", "salvar ", "diagnosticar\n"}) {
        EXPECT_FALSE(sessao.enviar(nome, Json::object())) << nome;
    }
    // The dispatcher reports an unknown name through its return value alone and leaves the reply
    // object unused; the caller builds the text from `texto_comando_desconhecido`.
    EXPECT_EQ(sessao.linhas->respostas(), 0u);
    EXPECT_EQ(app::texto_comando_desconhecido("Examinar"), "Command Examinar not found");
}

TEST_F(Comandos, ExaminarArquivos) {
    apoio::PastaTemporaria pasta;
    // 1536 bytes are 1.5 times 1024, so the readable size shows one decimal, with a comma in
    // Portuguese and a point in English.
    const std::string pst = pasta.escrever("Backup.PST", std::string(1536, 'x'));
    // The four letters plus 1020 zero bytes make 1024. With no extension in the name, the type
    // `pst` can only come from the first bytes.
    const std::string bdn = pasta.escrever("export", "!BDN" + std::string(1020, '\0'));
    const std::string sem = pasta.escrever("export2", "From a\n");
    // A name that is only a leading dot and letters has no extension, so this one counts as `mbox`
    // despite its spelling.
    const std::string ponto = pasta.escrever(".pst", std::string(1024, 'x'));
    const std::string caixa = pasta.escrever("caixa.", "");
    // The accented capital must come back as `éml`, so lowering the extension cannot stop at
    // ASCII.
    const std::string acento = pasta.escrever("Caixa.ÉML", "x");
    const struct {
        std::string caminho;
        const char* idioma;
        const char* esperado;
    } casos[] = {
        {pst, "pt-BR", R"({"nome":"Backup.PST","tamanho":1536,"tamanho_legivel":"1,5 KB","tipo":"pst","extensao":"pst"})"},
        {pst, "en", R"({"nome":"Backup.PST","tamanho":1536,"tamanho_legivel":"1.5 KB","tipo":"pst","extensao":"pst"})"},
        {bdn, "pt-BR", R"({"nome":"export","tamanho":1024,"tamanho_legivel":"1,0 KB","tipo":"pst","extensao":""})"},
        {sem, "pt-BR", R"({"nome":"export2","tamanho":7,"tamanho_legivel":"7 B","tipo":"mbox","extensao":""})"},
        {ponto, "pt-BR", R"({"nome":".pst","tamanho":1024,"tamanho_legivel":"1,0 KB","tipo":"mbox","extensao":""})"},
        {caixa, "pt-BR", R"({"nome":"caixa.","tamanho":0,"tamanho_legivel":"0 B","tipo":"mbox","extensao":""})"},
        {acento, "pt-BR", R"({"nome":"Caixa.ÉML","tamanho":1,"tamanho_legivel":"1 B","tipo":"mbox","extensao":"éml"})"},
        {pasta.caminho().string() + "/./Backup.PST", "pt-BR", R"({"nome":"Backup.PST","tamanho":1536,"tamanho_legivel":"1,5 KB","tipo":"pst","extensao":"pst"})"},
    };
    Sessao sessao;
    for (const auto& caso : casos) {
        // Set directly and not through a command, so the answers of the session stay those of
        // `examinar`.
        nucleo::definir_idioma_atual(caso.idioma);
        Json esperado = Json::object();
        // The path depends on the temporary folder, so it is added here and the fixed keys are
        // merged in after it.
        esperado["caminho"] = caso.caminho;
        esperado.update(Json::parse(caso.esperado));
        const auto resposta = sessao.chamar("examinar", {{"caminho", caso.caminho}});
        EXPECT_EQ(resposta.tipo, "ok") << caso.caminho;
        // Comparing the written text is stricter than comparing values: 1536 and 1536.0 are equal
        // as JSON numbers but not as text.
        EXPECT_EQ(app::json_compacto(resposta.valor), app::json_compacto(esperado));
    }
    // Links are followed: the one to the file reports the 1536 bytes of its target, and the one to
    // the folder is refused like a folder.
    std::filesystem::create_symlink(pst, pasta.caminho() / "elo");
    std::filesystem::create_directory_symlink(pasta.caminho(), pasta.caminho() / "elo-pasta");
    EXPECT_EQ(sessao.chamar("examinar", {{"caminho", (pasta.caminho() / "elo").string()}}).valor["tamanho"], 1536);
    EXPECT_EQ(sessao.chamar("examinar", {{"caminho", (pasta.caminho() / "elo-pasta").string()}}).valor,
              Json(nucleo::traduzir("correio-erro-pasta")));
}

// A file the user may not read is refused when it is chosen, with the path and
// what to do, not first at the diagnosis.
TEST_F(Comandos, ArquivoSemLeituraRecusadoAoEscolher) {
    // Root is needed to switch to another user, and root itself could read the file whatever its
    // mode.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    apoio::PastaTemporaria pasta;
    // The folder is opened to everyone so that the other user can reach the file; the file stays
    // readable by its owner alone, so the refusal comes from the file and not from the path.
    const std::string caixa = pasta.escrever("caixa.pst", std::string(1024, 'x'));
    ::chmod(pasta.caminho().c_str(), 0755);
    ::chmod(caixa.c_str(), 0600);
    // Giving up root cannot be undone, so a child process does it and the test process keeps its
    // rights for the tests that follow.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The group goes first, because after `setuid` the process may no longer change it. Code
        // 10 tells a failed switch from a wrong answer, which exits with 1.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(10);
        nucleo::definir_idioma_atual("pt-BR");
        // The session is made after the fork: a child gets only the thread that forked, so threads
        // started earlier would be missing here.
        Sessao sessao;
        const auto resposta = sessao.chamar("examinar", {{"caminho", caixa}});
        ::_exit(resposta.valor == Json(nucleo::traduzir("correio-erro-sem-leitura", {{"caminho", caixa}})) ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    // A child killed by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
}

// A FIFO or a folder is refused at once: opening a FIFO to read would wait for
// a writer that never comes.
TEST_F(Comandos, CaminhoQueNaoEArquivoERecusadoSemBloquear) {
    apoio::PastaTemporaria pasta;
    // The name ends like a mailbox, so only the kind of file can be the reason for the refusal.
    const std::string fifo = (pasta.caminho() / "caixa.mbox").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Sessao sessao;
    // A mailbox is opened first so that the FIFO case proves something: its failed diagnosis must
    // also close what was open before.
    ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", apoio::corpus("pst/pstsdk__sample1.pst")}}).tipo, "ok");
    // `examinar` gives one text for both, while the diagnosis passes on the system's own error,
    // which differs.
    const struct {
        std::string caminho;
        const char* erro;
    } casos[] = {
        {fifo, "No such device (os error 19)"},
        {pasta.caminho().string(), "Is a directory (os error 21)"},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(sessao.chamar("examinar", {{"caminho", caso.caminho}}).valor, Json(nucleo::traduzir("correio-erro-pasta")));
        const auto resposta = sessao.chamar("diagnosticar", {{"caminho", caso.caminho}});
        EXPECT_EQ(resposta.valor, Json(nucleo::traduzir("correio-erro-ler", {{"erro", caso.erro}})));
        // The failed diagnosis left no mailbox open.
        EXPECT_EQ(sessao.chamar("ler", {{"id", 0}}).valor, Json(NENHUMA_ABERTA));
    }
}

// The road is chosen by the first bytes and the name; what holds nothing usable
// as a PST is refused and leaves no mailbox open.
TEST_F(Comandos, EscolhaDoCaminhoEArquivosSemConteudo) {
    apoio::PastaTemporaria pasta;
    const std::string sem_pst = nucleo::traduzir("correio-erro-sem-pst");
    // An empty `.pst` is an error but an empty `.mbox` is a valid mailbox with the verdict
    // `sem_conteudo`. `magica.mbox` takes the PST road because its first bytes outweigh its name,
    // and `texto.OST` takes it by its extension in capitals.
    const struct {
        std::string nome;
        std::string conteudo;
        const char* tipo;
        Json valor;  // the error, or the verdict of a diagnosis
    } casos[] = {
        {"vazio.pst", "", "error", sem_pst},
        {"texto.OST", std::string(4096, 'a'), "error", sem_pst},
        {"magica.mbox", "!BDN" + std::string(600, '\0'), "error", sem_pst},
        {"vazio.mbox", "", "ok", "sem_conteudo"},
        {"sem_extensao", "From a@b Mon Jan  1 00:00:00 2024\nSubject: x\n\ncorpo\n", "ok", "integro"},
    };
    Sessao sessao;
    for (const auto& caso : casos) {
        // Opened again for each case, so that every refusal has a mailbox to close and every
        // success one to replace.
        ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", apoio::corpus("pst/pstsdk__sample1.pst")}}).tipo, "ok");
        const auto resposta = sessao.chamar("diagnosticar", {{"caminho", pasta.escrever(caso.nome, caso.conteudo)}});
        // Stops the test on a mismatch, since the branches below read the value as either an error
        // text or a report.
        ASSERT_EQ(resposta.tipo, caso.tipo) << caso.nome << resposta.valor.dump();
        const auto previa = sessao.chamar("previa", {{"pasta", ""}, {"inicio", 0}, {"quantas", 5}});
        if (resposta.tipo == "error") {
            EXPECT_EQ(resposta.valor, caso.valor) << caso.nome;
            EXPECT_EQ(previa.valor, Json(NENHUMA_ABERTA)) << caso.nome;
        } else {
            EXPECT_EQ(resposta.valor["exame"]["tipo"], "mbox") << caso.nome;
            EXPECT_EQ(resposta.valor["exame"]["estado"], caso.valor) << caso.nome;
            // The page asks for 5 and these mailboxes hold at most one message, so the page size
            // must equal the count in the report.
            EXPECT_EQ(previa.valor.size(), resposta.valor["exame"]["mensagens"].get<size_t>()) << caso.nome;
        }
    }
}

// Runs a job through the runner that throws while holding the open mailbox.
void envenenar(Sessao& sessao) {
    auto resposta = std::make_shared<apoio::Resposta>(sessao.linhas, "falha");
    // Counted before the job starts; counting afterwards could already include its answer and the
    // wait would then never be met.
    const size_t antes = sessao.linhas->respostas();
    // Goes to the runner directly, since this needs a job that throws inside `com_caixa_aberta`.
    // The job keeps its own copy of the state pointer.
    sessao.aplicacao.executor->executar(
        [estado = sessao.aplicacao.estado]() {
            return app::com_caixa_aberta(estado, [](const app::CaixaAberta&) -> app::Resultado<Json> {
                throw std::runtime_error("falha \"de\" teste");
            });
        },
        resposta);
    // A fatal assertion returns from the enclosing function, which is why this helper returns
    // nothing. It ends only the helper, not the calling test.
    ASSERT_TRUE(sessao.linhas->esperar_respostas(antes + 1));
    // Nothing else is running, so the last line recorded is this job's answer.
    const auto ultima = sessao.linhas->copia().back();
    EXPECT_EQ(ultima.tipo, "error");
    const std::string texto = ultima.valor.get<std::string>();
    // Only the start and the end of the text are compared; what stands between them is left open.
    // The quotes inside the message must come back escaped.
    EXPECT_EQ(texto.rfind("task ", 0), 0u) << texto;
    EXPECT_NE(texto.find(" panicked with message \"falha \\\"de\\\" teste\""), std::string::npos) << texto;
}

TEST_F(Comandos, EstadoEnvenenadoERecuperado) {
    const Json sample = {{"caminho", apoio::corpus("pst/pstsdk__sample1.pst")}};
    const Json previa = {{"pasta", "0/1"}, {"inicio", 0}, {"quantas", 10}};
    const std::string envenenado(app::TEXTO_ENVENENADO);
    Sessao sessao;
    ASSERT_EQ(sessao.chamar("diagnosticar", sample).tipo, "ok");
    // Ten are asked for and one comes back: a page stops at the end of the folder. The same count
    // is used later to show that the mailbox is usable again.
    ASSERT_EQ(sessao.chamar("previa", previa).valor.size(), 1u);

    envenenar(sessao);
    // The mailbox was open and valid before the throw, yet reading it is now refused until a
    // diagnosis or a close clears the mark. `sobre` does not need the state and still answers.
    EXPECT_EQ(sessao.chamar("previa", previa).valor, Json(envenenado));
    EXPECT_EQ(sessao.chamar("ler", {{"id", 0}}).valor, Json(envenenado));
    EXPECT_EQ(sessao.chamar("sobre").tipo, "ok");
    // A new diagnosis starts afresh.
    EXPECT_EQ(sessao.chamar("diagnosticar", sample).tipo, "ok");
    EXPECT_EQ(sessao.chamar("previa", previa).valor.size(), 1u);

    // Poisoned a second time because closing is the other way out. The answer after it must be
    // that nothing is open, which shows that both the mark and the mailbox are gone.
    envenenar(sessao);
    EXPECT_EQ(sessao.chamar("fechar").valor, Json(nullptr));
    EXPECT_EQ(sessao.chamar("previa", previa).valor, Json(NENHUMA_ABERTA));
}

// A job that holds the state until released: what answers meanwhile and what waits.
TEST_F(Comandos, FecharEsperaOTrabalhoSemPrenderQuemChama) {
    Sessao sessao;
    ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", apoio::corpus("mbox/mmp__mailarc-1.mbox")}}).tipo, "ok");
    // Two signals: `segurando` tells the test that the job is inside the open mailbox, and
    // `soltar` lets the job finish. The shared future can be copied into the job.
    std::promise<void> soltar;
    auto solto = soltar.get_future().share();
    std::promise<void> segurando;
    sessao.aplicacao.executor->executar(
        [estado = sessao.aplicacao.estado, solto, &segurando]() -> app::Resultado<Json> {
            return app::com_caixa_aberta(estado, [&](const app::CaixaAberta&) -> app::Resultado<Json> {
                segurando.set_value();
                solto.wait();
                return Json("feito");
            });
        },
        std::make_shared<apoio::Resposta>(sessao.linhas, "longo"));
    // Without this wait, `fechar` could reach the state before the job does and the order checked
    // below would mean nothing.
    segurando.get_future().wait();
    const size_t antes = sessao.linhas->respostas();
    // Sending returns although the job still holds the state, so the caller, such as a window, is
    // not blocked.
    EXPECT_TRUE(sessao.enviar("fechar"));
    EXPECT_TRUE(sessao.enviar("previa", {{"pasta", ""}, {"inicio", 0}, {"quantas", 1}}));
    EXPECT_EQ(sessao.linhas->respostas(), antes);  // nothing answered yet: both wait for the job
    EXPECT_EQ(sessao.chamar("sobre").tipo, "ok");  // quick commands answer meanwhile
    soltar.set_value();
    // Four answers are due after the count was taken: `sobre`, the long job, `fechar` and
    // `previa`.
    ASSERT_TRUE(sessao.linhas->esperar_respostas(antes + 4));
    const auto linhas = sessao.linhas->copia();
    std::vector<std::string> ordem;
    for (size_t i = linhas.size() - 4; i < linhas.size(); ++i) ordem.push_back(linhas[i].nome);
    // `sobre` overtakes the waiting calls, while the others finish in the order they were sent.
    EXPECT_EQ(ordem, (std::vector<std::string>{"sobre", "longo", "fechar", "previa"}));
    // `previa` was sent while the mailbox was still open, but it runs after `fechar` and so finds
    // none.
    EXPECT_EQ(linhas.back().valor, Json(NENHUMA_ABERTA));
}

TEST_F(Comandos, ProgressoAntesDaRespostaESemDiario) {
    Sessao sessao;
    const auto resposta = sessao.chamar("diagnosticar", {{"caminho", apoio::corpus("pst/pst2john__97_outlook_pass12345.pst")}});
    ASSERT_EQ(resposta.tipo, "ok");
    const auto linhas = sessao.linhas->copia();
    ASSERT_GE(linhas.size(), 2u);
    // The answer is the last line of the timeline, so no progress arrives after it.
    EXPECT_EQ(linhas.back().nome, "diagnosticar");
    std::vector<Json> progresso;
    for (const auto& l : linhas) {
        // A diagnosis sends no journal events while it runs; its journal entries travel in the
        // result.
        EXPECT_NE(l.nome, "diario");
        if (l.tipo == "event") progresso.push_back(l.valor);
    }
    ASSERT_FALSE(progresso.empty());
    // The mailbox holds 294 messages, so this bound fails if a progress event is sent for each of
    // them.
    EXPECT_LE(progresso.size(), 100u);
    const uint64_t total = progresso.back()["total"].get<uint64_t>();
    EXPECT_GT(total, 0u);
    // The last step must be complete, with `feitos` equal to `total`, so a progress bar does not
    // stop short of its end.
    EXPECT_EQ(app::json_compacto(progresso.back()),
              R"({"fase":"diagnostico","feitos":)" + std::to_string(total) + R"(,"total":)" + std::to_string(total) + "}");
}

}  // namespace
