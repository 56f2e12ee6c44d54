// A mailbox that shrinks or vanishes while it is open (a stick pulled out, a
// share gone, another program truncating it): the job fails with a read
// error, the mailbox is closed, and the program goes on.
#include "apoio.hpp"

#include <nucleo/idioma.hpp>

#include <filesystem>

namespace {

using apoio::Json;

// Forwards every event, and cuts the file to nothing at the first progress.
class EmissorQueEncolhe : public app::Emissor {
public:
    EmissorQueEncolhe(std::shared_ptr<apoio::Linhas> linhas, std::filesystem::path alvo)
        : linhas_(std::move(linhas)), alvo_(std::move(alvo)) {}
    bool emitir(std::string_view nome, const Json& carga) override {
        if (!encolhido_ && nome == "progresso") {
            std::filesystem::resize_file(alvo_, 0);
            encolhido_ = true;
        }
        linhas_->anotar({"event", std::string(nome), carga});
        return true;
    }

private:
    std::shared_ptr<apoio::Linhas> linhas_;
    std::filesystem::path alvo_;
    bool encolhido_ = false;
};

bool erro_de_leitura(const apoio::Linha& resposta) {
    const std::string modelo = nucleo::traduzir("correio-erro-ler", {{"erro", "#"}});
    return resposta.tipo == "error" && resposta.valor.get<std::string>().rfind(modelo.substr(0, modelo.find('#')), 0) == 0;
}

TEST(ArquivoQueEncolhe, LerDepoisDeCortadoFalhaEFechaACaixa) {
    nucleo::definir_idioma_atual("en");
    struct Caso {
        const char* fonte;
        const char* pasta;
    };
    for (const Caso& caso : {Caso{"pst/pst2john__97_outlook_pass12345.pst", "0/1"}, Caso{"mbox/mmp__mailarc-1.mbox", ""}}) {
        SCOPED_TRACE(caso.fonte);
        apoio::PastaTemporaria pasta;
        const auto copia = pasta.caminho() / std::filesystem::path(caso.fonte).filename();
        std::filesystem::copy_file(apoio::corpus(caso.fonte), copia);
        apoio::Sessao sessao;
        ASSERT_EQ(sessao.chamar("diagnosticar", {{"caminho", copia.string()}}).tipo, "ok");
        const auto pagina = sessao.chamar("previa", {{"pasta", caso.pasta}, {"inicio", 0}, {"quantas", 5}});
        ASSERT_EQ(pagina.tipo, "ok");
        ASSERT_FALSE(pagina.valor.empty());

        std::filesystem::resize_file(copia, 0);
        EXPECT_TRUE(erro_de_leitura(sessao.chamar("ler", {{"id", pagina.valor[0]["id"]}})));
        EXPECT_EQ(sessao.chamar("previa", {{"pasta", caso.pasta}, {"inicio", 0}, {"quantas", 5}}).valor,
                  Json(nucleo::traduzir("correio-erro-nenhuma-aberta")));
        // The program goes on: the untouched original opens as before.
        EXPECT_EQ(sessao.chamar("diagnosticar", {{"caminho", apoio::corpus(caso.fonte)}}).tipo, "ok");
    }
}

TEST(ArquivoQueEncolhe, DiagnosticoCortadoNoMeioFalhaSemFicarAberto) {
    nucleo::definir_idioma_atual("en");
    apoio::PastaTemporaria pasta;
    const auto copia = pasta.caminho() / "encolhe.pst";
    std::filesystem::copy_file(apoio::corpus("pst/pst2john__97_outlook_pass12345.pst"), copia);
    apoio::Sessao sessao;
    sessao.aplicacao.emissor = std::make_shared<EmissorQueEncolhe>(sessao.linhas, copia);
    EXPECT_TRUE(erro_de_leitura(sessao.chamar("diagnosticar", {{"caminho", copia.string()}})));
    EXPECT_EQ(sessao.chamar("ler", {{"id", 1}}).valor, Json(nucleo::traduzir("correio-erro-nenhuma-aberta")));
}

}  // namespace
