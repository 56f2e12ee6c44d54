#include "apoio.hpp"

#include <app/tarefas.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <thread>
#include <cstdlib>
#include <regex>
#include <sstream>

namespace {

using apoio::Json;
using apoio::Linha;
using apoio::Sessao;
namespace fs = std::filesystem;

class Salvar : public ::testing::Test {
protected:
    void SetUp() override { nucleo::definir_idioma_atual("pt-BR"); }
};

// Records every event; on the journal entry `gatilho`, runs `acao` first.
class EmissorComGancho : public app::Emissor {
public:
    EmissorComGancho(std::shared_ptr<apoio::Linhas> linhas, std::string gatilho, std::function<void()> acao)
        : linhas_(std::move(linhas)), gatilho_(std::move(gatilho)), acao_(std::move(acao)) {}
    bool emitir(std::string_view nome, const Json& carga) override {
        if (nome == "diario" && carga["mensagem"] == gatilho_ && acao_) acao_();
        linhas_->anotar({"event", std::string(nome), carga});
        return true;
    }

private:
    std::shared_ptr<apoio::Linhas> linhas_;
    std::string gatilho_;
    std::function<void()> acao_;
};

// The events of one call: those after the previous answer, up to its own.
std::vector<Linha> eventos_antes(const std::vector<Linha>& linhas, const std::string& comando, size_t qual = 0) {
    std::vector<Linha> eventos;
    for (const Linha& l : linhas) {
        if (l.tipo == "event") {
            eventos.push_back(l);
        } else if (l.nome == comando && qual-- == 0) {
            return eventos;
        } else {
            eventos.clear();
        }
    }
    return {};
}

// Whether a text is the message `id` with some `erro`.
bool com_erro(const std::string& texto, const std::string& id) {
    return texto.rfind(nucleo::traduzir(id, {{"erro", ""}}), 0) == 0;
}

class Gravador : public app::Emissor {
public:
    bool emitir(std::string_view nome, const Json& carga) override {
        eventos.emplace_back(std::string(nome), carga);
        return true;
    }
    std::vector<std::pair<std::string, Json>> eventos;
};

// A save of 100,000 messages does not flood the page: about one count per
// percent, the held-back count before each journal entry, the last count of
// the phase at the end, every entry in order.
TEST_F(Salvar, ProgressoAgrupadoSemPerderOUltimo) {
    auto gravador = std::make_shared<Gravador>();
    app::EventosDoSalvar eventos{gravador};
    const auto entrada = [&](const std::string& texto) {
        nucleo::Evento e;
        e.mensagem = texto;
        eventos.diario(e);
    };
    constexpr uint64_t TOTAL = 100'000;
    entrada("início");
    for (uint64_t feitos = 1; feitos <= TOTAL; ++feitos) {
        eventos.progresso({correio::tarefa::FASE_SALVAR, feitos, TOTAL});
        if (feitos == 50'005) entrada("meio");
        if (feitos % 1000 == 0) eventos.progresso({correio::tarefa::FASE_SALVAR, feitos, TOTAL});  // an unreadable one
    }
    entrada("fim");
    eventos.concluir();

    std::vector<std::string> entradas;
    uint64_t progressos = 0, ultimo = 0;
    Json antes_do_meio;
    for (const auto& [nome, carga] : gravador->eventos) {
        if (nome == "diario") {
            entradas.push_back(carga["mensagem"]);
            if (carga["mensagem"] == "meio") {
                EXPECT_EQ(antes_do_meio["feitos"], 50'005);
            }
            continue;
        }
        ++progressos;
        EXPECT_GE(carga["feitos"].get<uint64_t>(), ultimo);
        ultimo = carga["feitos"];
        antes_do_meio = carga;
    }
    EXPECT_EQ(entradas, (std::vector<std::string>{"início", "meio", "fim"}));
    EXPECT_LE(progressos, 110u);
    EXPECT_GE(progressos, 100u);
    // The last count came before the entry "fim": nothing was left after it.
    EXPECT_EQ(gravador->eventos.back().first, "diario");
    EXPECT_EQ(ultimo, TOTAL);
}

// KB of the mapping that starts at `base` resident in this process.
uint64_t residente_kb(const void* base) {
    std::ifstream smaps("/proc/self/smaps");
    const auto inicio = reinterpret_cast<uintptr_t>(base);
    bool dentro = false;
    for (std::string linha; std::getline(smaps, linha);) {
        uintptr_t de = 0, ate = 0;
        if (std::sscanf(linha.c_str(), "%lx-%lx ", &de, &ate) == 2) dentro = de <= inicio && inicio < ate;
        uint64_t kb = 0;
        if (dentro && std::sscanf(linha.c_str(), "Rss: %lu kB", &kb) == 1) return kb;
    }
    return 0;
}

// A save reads the whole mailbox: what it read goes back once per interval,
// however many messages that interval saw, and not at every message.
TEST_F(Salvar, PaginasLidasDevolvidasPorIntervalo) {
    apoio::PastaTemporaria pasta;
    const auto mapa = nucleo::MapaArquivo::abrir(pasta.escrever("grande.pst", std::string(4 << 20, 'x')));
    ASSERT_TRUE(mapa.ok());
    const auto ler_tudo = [&] {
        uint64_t soma = 0;
        for (size_t i = 0; i < mapa->tamanho(); i += 4096) soma += static_cast<uint8_t>(mapa->bytes()[i]);
        return soma;
    };
    const uint64_t esperada = (4u << 20) / 4096 * 'x';
    EXPECT_EQ(ler_tudo(), esperada);
    app::DevolucaoDePaginas devolucao{*mapa};
    devolucao.talvez();  // within the first interval: nothing goes
    EXPECT_GE(residente_kb(mapa->bytes().data()), 4096u);
    std::this_thread::sleep_for(app::DevolucaoDePaginas::INTERVALO);
    devolucao.talvez();
    EXPECT_LT(residente_kb(mapa->bytes().data()), 64u);
    EXPECT_EQ(ler_tudo(), esperada);  // the pages come back from the file
}

// The whole road through the dispatcher: every journal entry as `diario`
// before the reply and equal to its `eventos`, progress of phase "salvar" for
// a PST, the outputs and report kept for `abrir`, a bad split refused with no
// event, two saves in flight run one after the other to distinct names.
TEST_F(Salvar, PelaSessao) {
    apoio::PastaTemporaria pasta;
    const fs::path caixa = pasta.caminho() / "caixa.pst";
    fs::copy_file(apoio::corpus("pst/gopst__support.pst"), caixa);
    Sessao sessao;
    ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", caixa.string()}}).tipo, "ok");

    const Linha recusada = sessao.chamar("salvar", {{"destino", "pst"}, {"dividir", "abc"}});
    EXPECT_EQ(recusada.tipo, "error");
    EXPECT_EQ(recusada.valor, nucleo::traduzir("correio-erro-divisao", {{"texto", "abc"}, {"ano", "ano"}}));
    EXPECT_TRUE(eventos_antes(sessao.linhas->copia(), "salvar").empty());

    ASSERT_TRUE(sessao.enviar("salvar", {{"destino", "pst"}, {"dividir", "ano"}}));
    ASSERT_TRUE(sessao.enviar("salvar", {{"destino", {{"eml", nullptr}}}}));
    ASSERT_TRUE(sessao.linhas->esperar_respostas(4));
    const auto linhas = sessao.linhas->copia();
    std::vector<Json> respostas;
    for (size_t qual = 1; qual <= 2; ++qual) {
        const auto eventos = eventos_antes(linhas, "salvar", qual);
        const auto resposta = std::find_if(linhas.begin(), linhas.end(), [&, n = qual](const Linha& l) mutable {
            return l.nome == "salvar" && l.tipo != "event" && n-- == 0;
        });
        ASSERT_NE(resposta, linhas.end());
        ASSERT_EQ(resposta->tipo, "ok") << resposta->valor;
        const Json& r = resposta->valor;
        Json diarios = Json::array();
        size_t progressos = 0;
        for (const Linha& e : eventos) {
            if (e.nome == "diario") diarios.push_back(e.valor);
            if (e.nome == "progresso") {
                ++progressos;
                EXPECT_EQ(e.valor["fase"], "salvar");
            }
        }
        EXPECT_EQ(diarios, r["eventos"]);
        EXPECT_GT(progressos, 0u);
        EXPECT_TRUE(r["original_intacto"]);
        EXPECT_EQ(r["salvas"], 17);
        std::vector<std::string> destinos = r["destinos"];
        EXPECT_TRUE(std::is_sorted(destinos.begin(), destinos.end()));
        for (const std::string& destino : destinos) EXPECT_TRUE(fs::exists(destino)) << destino;
        respostas.push_back(r);
    }
    EXPECT_EQ(respostas[0]["pasta"], respostas[1]["pasta"]);
    EXPECT_NE(respostas[0]["relatorio"], respostas[1]["relatorio"]);
    // Only the last save's results may be opened.
    for (const std::string destino : respostas[1]["destinos"]) EXPECT_TRUE(app::saida_conhecida(*sessao.aplicacao.estado, destino));
    EXPECT_TRUE(app::saida_conhecida(*sessao.aplicacao.estado, respostas[1]["relatorio"].get<std::string>()));
    EXPECT_TRUE(app::saida_conhecida(*sessao.aplicacao.estado, respostas[1]["pasta"].get<std::string>()));
    EXPECT_FALSE(app::saida_conhecida(*sessao.aplicacao.estado, respostas[0]["relatorio"].get<std::string>()));
    EXPECT_FALSE(app::saida_conhecida(*sessao.aplicacao.estado, caixa));
}

// Failures through the dispatcher: each answers with its text, leaves no
// output under a final name, and the next diagnosis and save work.
TEST_F(Salvar, FalhasEDepoisFunciona) {
    apoio::PastaTemporaria pasta;
    const fs::path caixa = pasta.caminho() / "caixa.mbox";
    fs::copy_file(apoio::corpus("mbox/mmp__mailarc-1.mbox"), caixa);
    const fs::path reparados = pasta.caminho() / "Reparados";
    const std::string igual = nucleo::traduzir("correio-original-igual");
    bool estragar = false;
    Sessao sessao;
    sessao.aplicacao.emissor = std::make_shared<EmissorComGancho>(sessao.linhas, igual, [&] {
        if (!estragar) return;
        // The save's working folder goes just before the report is made there.
        for (const auto& e : fs::directory_iterator(reparados)) {
            if (e.path().filename().string().starts_with(".quorix-salvando-")) fs::remove_all(e.path());
        }
    });

    EXPECT_EQ(sessao.chamar("salvar", {{"destino", "mbox"}}).valor, nucleo::traduzir("correio-erro-nenhuma-aberta"));
    ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", caixa.string()}}).tipo, "ok");

    std::ofstream(reparados) << "";
    const Linha sem_pasta = sessao.chamar("salvar", {{"destino", "eml"}});
    EXPECT_EQ(sem_pasta.tipo, "error");
    EXPECT_TRUE(com_erro(sem_pasta.valor, "correio-erro-salvar")) << sem_pasta.valor;
    fs::remove(reparados);

    const Linha para_pst = sessao.chamar("salvar", {{"destino", "pst"}});
    EXPECT_EQ(para_pst.valor, nucleo::traduzir("correio-erro-salvar", {{"erro", nucleo::traduzir("correio-erro-mbox-pst")}}));
    EXPECT_TRUE(fs::is_directory(reparados));
    EXPECT_TRUE(fs::is_empty(reparados));

    estragar = true;
    const Linha sem_relatorio = sessao.chamar("salvar", {{"destino", "mbox"}});
    estragar = false;
    ASSERT_EQ(sem_relatorio.tipo, "ok") << sem_relatorio.valor;
    EXPECT_EQ(sem_relatorio.valor["eventos"].back()["nivel"], "aviso");
    EXPECT_TRUE(com_erro(sem_relatorio.valor["eventos"].back()["mensagem"], "correio-erro-relatorio"));
    EXPECT_EQ(sem_relatorio.valor["relatorio"], "") << "no report is named when none was written";
    EXPECT_EQ(sem_relatorio.valor["destinos"], Json::array({(reparados / "caixa (reparado).mbox").string()}));
    fs::remove_all(reparados);

    ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", caixa.string()}}).tipo, "ok");
    const Linha boa = sessao.chamar("salvar", {{"destino", "mbox"}, {"dividir", " "}});
    ASSERT_EQ(boa.tipo, "ok") << boa.valor;
    EXPECT_EQ(boa.valor["destinos"], Json::array({(reparados / "caixa (reparado).mbox").string()}));
    EXPECT_TRUE(fs::exists(boa.valor["relatorio"].get<std::string>()));
}

// The command-line program end to end, under strace: the original is only
// ever opened read-only, even while it is saved three ways; and with a disk
// that fills up the save answers with its error and leaves nothing finished-looking.
TEST_F(Salvar, OriginalSoAbertoParaLeitura) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
    apoio::PastaTemporaria pasta;
    const fs::path caixa = pasta.caminho() / "caixa.ost";
    fs::copy_file(apoio::corpus("pst/aspose-net__SampleOstFile.ost"), caixa);
    const std::string antes = *nucleo::hash_arquivo(caixa);
    std::string entrada = R"({"cmd":"diagnosticar","args":{"caminho":)" + Json(caixa.string()).dump() + "}}\n";
    entrada += R"({"cmd":"salvar","args":{"destino":"pst"}})" "\n";
    entrada += R"({"cmd":"salvar","args":{"destino":"mbox"}})" "\n";
    entrada += R"({"cmd":"salvar","args":{"destino":"eml"}})" "\n";
    const std::string arquivo_entrada = pasta.escrever("entrada.jsonl", entrada);
    const fs::path log = pasta.caminho() / "strace.log";
    const fs::path saida = pasta.caminho() / "saida.jsonl";
    // The leak checker of a sanitized build cannot run under ptrace.
    const std::string comando = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=open,openat,openat2,creat,truncate -o '" + log.string() + "' " +
                                QUORIX_CLI + " < '" + arquivo_entrada + "' > '" + saida.string() + "'";
    ASSERT_EQ(std::system(comando.c_str()), 0);

    size_t respostas = 0;
    std::ifstream linhas(saida);
    for (std::string linha; std::getline(linhas, linha);) {
        const Json j = Json::parse(linha);
        if (j.contains("cmd") && j["cmd"] == "salvar") {
            ++respostas;
            ASSERT_TRUE(j.contains("ok")) << linha;
            EXPECT_TRUE(j["ok"]["original_intacto"]);
        }
    }
    EXPECT_EQ(respostas, 3u);
    size_t aberturas = 0;
    std::ifstream chamadas(log);
    for (std::string linha; std::getline(chamadas, linha);) {
        if (linha.find("\"" + caixa.string() + "\"") == std::string::npos) continue;
        ++aberturas;
        EXPECT_NE(linha.find("O_RDONLY"), std::string::npos) << linha;
        EXPECT_EQ(linha.find("O_WRONLY"), std::string::npos) << linha;
        EXPECT_EQ(linha.find("O_RDWR"), std::string::npos) << linha;
        EXPECT_EQ(linha.find("O_TRUNC"), std::string::npos) << linha;
        EXPECT_EQ(linha.find("truncate"), std::string::npos) << linha;
    }
    // The map, and the digest before and after each of three saves.
    EXPECT_GE(aberturas, 7u);
    EXPECT_EQ(*nucleo::hash_arquivo(caixa), antes);
}

TEST_F(Salvar, DiscoCheioPelaLinhaDeComando) {
    apoio::PastaTemporaria pasta;
    const fs::path caixa = pasta.caminho() / "caixa.ost";
    fs::copy_file(apoio::corpus("pst/aspose-net__SampleOstFile.ost"), caixa);
    std::string entrada = R"({"cmd":"diagnosticar","args":{"caminho":)" + Json(caixa.string()).dump() + "}}\n";
    entrada += R"({"cmd":"salvar","args":{"destino":"pst"}})" "\n";
    const std::string arquivo_entrada = pasta.escrever("entrada.jsonl", entrada);
    const fs::path saida = pasta.caminho() / "saida.jsonl";

    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // A full disk as the program sees it: writes past 1 MB raise SIGXFSZ,
        // which by default kills; the program must live on and answer.
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limite{1 << 20, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limite);
        const int in = ::open(arquivo_entrada.c_str(), O_RDONLY);
        const int out = ::open(saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::execl(QUORIX_CLI, QUORIX_CLI, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    std::ifstream linhas(saida);
    Json resposta;
    for (std::string linha; std::getline(linhas, linha);) {
        const Json j = Json::parse(linha);
        if (j.contains("cmd") && j["cmd"] == "salvar") resposta = j;
    }
    ASSERT_TRUE(resposta.contains("error")) << resposta;
    EXPECT_EQ(resposta["error"], nucleo::traduzir("correio-erro-salvar", {{"erro", "File too large (os error 27)"}}));
    EXPECT_TRUE(fs::is_empty(pasta.caminho() / "Reparados"));
}

}  // namespace
