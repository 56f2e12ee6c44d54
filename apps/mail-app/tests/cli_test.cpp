#include "apoio.hpp"

#include <cstdlib>
#include <sstream>

namespace {

using apoio::Json;

// The driver end to end: one call per line in, one line per event and reply out.
TEST(QuorixCli, DiagnosticarPaginarELer) {
    apoio::PastaTemporaria pasta;
    const std::string caixa = apoio::corpus("pst/pst2john__97_outlook_pass12345.pst");
    std::string entrada;
    entrada += R"({"cmd":"definir_idioma","args":{"codigo":"en"}})" "\n";
    entrada += "\n";
    entrada += R"({"cmd":"diagnosticar","args":{"caminho":)" + Json(caixa).dump() + "}}\n";
    entrada += R"({"cmd":"previa","args":{"pasta":"0/1","inicio":0,"quantas":2}})" "\n";
    entrada += R"({"cmd":"ler","args":{"id":4294967296}})" "\n";
    entrada += "not json\n";
    entrada += R"({"cmd":"Sobre"})" "\n";
    const std::string arquivo_entrada = pasta.escrever("entrada.jsonl", entrada);
    const std::string arquivo_saida = (pasta.caminho() / "saida.jsonl").string();
    const std::string comando = std::string(QUORIX_CLI) + " < '" + arquivo_entrada + "' > '" + arquivo_saida + "'";
    ASSERT_EQ(std::system(comando.c_str()), 0);

    std::ifstream saida(arquivo_saida);
    std::vector<Json> linhas;
    for (std::string linha; std::getline(saida, linha);) linhas.push_back(Json::parse(linha));
    std::vector<std::string> respostas;
    size_t eventos = 0;
    for (const Json& l : linhas) {
        if (l.contains("event")) {
            ++eventos;
            EXPECT_EQ(l["event"], "progresso");
            EXPECT_EQ(l["payload"]["fase"], "diagnostico");
        } else {
            respostas.push_back(l["cmd"].is_string() ? l["cmd"].get<std::string>() : "?");
        }
    }
    // Replies in call order; the refusals of bad lines are answered at once.
    EXPECT_EQ(respostas, (std::vector<std::string>{"definir_idioma", "?", "Sobre", "diagnosticar", "previa", "ler"}))
        << linhas.size();
    EXPECT_GT(eventos, 0u);
    EXPECT_LE(eventos, 100u);
    const auto resposta = [&](const std::string& nome) {
        for (const Json& l : linhas) {
            if (l.contains("cmd") && l["cmd"] == nome) return l;
        }
        return Json();
    };
    EXPECT_EQ(resposta("definir_idioma")["ok"], "en");
    EXPECT_EQ(resposta("Sobre")["error"], "Command Sobre not found");
    const Json exame = resposta("diagnosticar")["ok"]["exame"];
    EXPECT_EQ(exame["estado"], "integro");
    EXPECT_EQ(exame["mensagens"], 294);
    const Json pagina = resposta("previa")["ok"];
    ASSERT_EQ(pagina.size(), 2u);
    EXPECT_TRUE(pagina[0]["id"].is_number_unsigned());
    EXPECT_TRUE(resposta("ler").contains("error"));
    // Every progress event comes before the reply of its job.
    size_t ultimo_evento = 0, diagnostico = 0;
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (linhas[i].contains("event")) ultimo_evento = i;
        if (linhas[i].contains("cmd") && linhas[i]["cmd"] == "diagnosticar") diagnostico = i;
    }
    EXPECT_LT(ultimo_evento, diagnostico);
}

}  // namespace
