#include "apoio.hpp"

#include <app/explorador.hpp>

#include <chrono>
#include <thread>

namespace {

using apoio::Json;

// Records what would have been started, and starts nothing. Answers at once,
// or keeps the answer for later as the desktop's file manager does.
class AbridorAnotado : public app::Abridor {
public:
    void abrir(const std::filesystem::path& caminho, app::AoAbrir pronto) override {
        pedidos.push_back("abrir " + caminho.string());
        responder(std::move(pronto));
    }
    void mostrar(const std::filesystem::path& caminho, app::AoAbrir pronto) override {
        pedidos.push_back("mostrar " + caminho.string());
        responder(std::move(pronto));
    }
    std::vector<std::string> pedidos;
    std::optional<std::string> erro;
    bool adiar = false;
    app::AoAbrir adiado;

private:
    void responder(app::AoAbrir pronto) {
        if (adiar) {
            adiado = std::move(pronto);
        } else {
            pronto(erro);
        }
    }
};

const std::string NAO_PRODUZIDO = ": not a file or folder of the last save";

TEST(Explorador, SoOQueOSalvamentoProduziuEAberto) {
    apoio::PastaTemporaria pasta;
    const std::string saida = pasta.escrever("caixa (1).pst", "x");
    const std::string relatorio = pasta.escrever("relatório.txt", "x");
    const std::string apagado = (pasta.caminho() / "apagado.mbox").string();
    const std::string alheio = pasta.escrever("alheio.pst", "x");

    apoio::Sessao sessao;
    auto abridor = std::make_shared<AbridorAnotado>();
    sessao.aplicacao.abridor = abridor;
    app::lembrar_saidas(*sessao.aplicacao.estado, {saida, relatorio, apagado, pasta.caminho()});

    const struct {
        const char* comando;
        std::string caminho;
        const char* tipo;
        Json valor;
        std::string pedido;  // what reached the file manager, if anything
    } casos[] = {
        {"abrir", relatorio, "ok", nullptr, "abrir " + relatorio},
        {"mostrar", saida, "ok", nullptr, "mostrar " + saida},
        {"mostrar", pasta.caminho().string(), "ok", nullptr, "mostrar " + pasta.caminho().string()},
        // Deleted since the save: nothing to show, and no error.
        {"abrir", apagado, "ok", nullptr, ""},
        // A path of the page's choosing never reaches the file manager, even
        // when it exists or leads to an output by another spelling.
        {"abrir", alheio, "error", "invalid args `caminho` for command `abrir`" + NAO_PRODUZIDO, ""},
        {"mostrar", "/etc/passwd", "error", "invalid args `caminho` for command `mostrar`" + NAO_PRODUZIDO, ""},
        {"abrir", (pasta.caminho() / "x" / ".." / "caixa (1).pst").string(), "error",
         "invalid args `caminho` for command `abrir`" + NAO_PRODUZIDO, ""},
        {"abrir", "", "error", "invalid args `caminho` for command `abrir`" + NAO_PRODUZIDO, ""},
    };
    for (const auto& caso : casos) {
        abridor->pedidos.clear();
        const auto resposta = sessao.chamar(caso.comando, {{"caminho", caso.caminho}});
        EXPECT_EQ(resposta.tipo, caso.tipo) << caso.comando << " " << caso.caminho;
        EXPECT_EQ(resposta.valor, caso.valor) << caso.comando << " " << caso.caminho;
        const std::vector<std::string> esperado =
            caso.pedido.empty() ? std::vector<std::string>{} : std::vector<std::string>{caso.pedido};
        EXPECT_EQ(abridor->pedidos, esperado) << caso.comando << " " << caso.caminho;
    }

    // A failure to start the file manager is the answer, as the system says it.
    abridor->erro = "No such file or directory (os error 2)";
    const auto falhou = sessao.chamar("mostrar", {{"caminho", saida}});
    EXPECT_EQ(falhou.tipo, "error");
    EXPECT_EQ(falhou.valor, "No such file or directory (os error 2)");

    // The desktop answers later: so does the command, with the desktop's
    // error, as the page needs it to tell the user that nothing opened.
    abridor->adiar = true;
    abridor->erro = "No application is registered as handling this file";
    const size_t antes = sessao.linhas->respostas();
    ASSERT_TRUE(sessao.enviar("mostrar", {{"caminho", saida}}));
    EXPECT_EQ(sessao.linhas->respostas(), antes);
    ASSERT_TRUE(abridor->adiado);
    abridor->adiado(abridor->erro);
    abridor->adiado = nullptr;
    ASSERT_TRUE(sessao.linhas->esperar_respostas(antes + 1));
    EXPECT_EQ(sessao.linhas->copia().back().valor, "No application is registered as handling this file");
    abridor->adiar = false;

    // A new save replaces what may be opened.
    app::lembrar_saidas(*sessao.aplicacao.estado, {alheio});
    EXPECT_EQ(sessao.chamar("abrir", {{"caminho", relatorio}}).tipo, "error");
}

TEST(Explorador, UriDeArquivo) {
    const struct {
        const char* caminho;
        const char* uri;
    } casos[] = {
        {"/tmp/a b/ção.pst", "file:///tmp/a%20b/%C3%A7%C3%A3o.pst"},
        {"/x/100%;#?&'\"$(y).mbox", "file:///x/100%25%3B%23%3F%26%27%22%24%28y%29.mbox"},
        {"/-n/~a_b.c", "file:///-n/~a_b.c"},
    };
    for (const auto& caso : casos) EXPECT_EQ(app::uri_de_arquivo(caso.caminho), caso.uri) << caso.caminho;
    // A relative path is made absolute, so no argument ever reads as an option.
    EXPECT_EQ(app::uri_de_arquivo("-rf"), app::uri_de_arquivo(std::filesystem::current_path() / "-rf"));
}

TEST(Explorador, PastaParaMostrar) {
    apoio::PastaTemporaria pasta;
    const std::string arquivo = pasta.escrever("a.eml", "x");
    EXPECT_EQ(app::pasta_para_mostrar(arquivo), pasta.caminho());
    EXPECT_EQ(app::pasta_para_mostrar(pasta.caminho()), pasta.caminho());
}

TEST(Explorador, ProcessoRecebeOCaminhoComoUmArgumento) {
    apoio::PastaTemporaria pasta;
    const std::string destino = (pasta.caminho() / "recebido").string();
    const std::string perigoso = "a b; touch " + (pasta.caminho() / "invadido").string() + " $(id) `id` \"'";
    // The shell here is the program started, not the way to start it: its
    // script writes what arrived as its first argument.
    EXPECT_EQ(app::iniciar_processo({"sh", "-c", "printf %s \"$1\" > \"$2\"", "sh", perigoso, destino}), std::nullopt);
    // Nobody waits for a started program: wait here for what it wrote.
    const auto escrito = [&] {
        std::error_code erro;
        return std::filesystem::file_size(destino, erro) == perigoso.size();
    };
    for (int i = 0; i < 500 && !escrito(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream entrada(destino, std::ios::binary);
    const std::string recebido((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
    EXPECT_EQ(recebido, perigoso);
    EXPECT_FALSE(std::filesystem::exists(pasta.caminho() / "invadido"));

    const auto erro = app::iniciar_processo({"/nao/existe/programa"});
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(*erro, "No such file or directory (os error 2)");
}

}  // namespace
