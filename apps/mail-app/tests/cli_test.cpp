#include "apoio.hpp"

#include <cstdlib>
#include <sstream>

namespace {

using apoio::Json;

// Runs the driver over `entrada` and gives its output lines, parsed.
std::vector<Json> executar_cli(const apoio::PastaTemporaria& pasta, const std::string& entrada) {
    const std::string arquivo_entrada = pasta.escrever("entrada.jsonl", entrada);
    const std::string arquivo_saida = (pasta.caminho() / "saida.jsonl").string();
    const std::string comando = std::string(QUORIX_CLI) + " < '" + arquivo_entrada + "' > '" + arquivo_saida + "'";
    EXPECT_EQ(std::system(comando.c_str()), 0);
    std::ifstream saida(arquivo_saida);
    std::vector<Json> linhas;
    for (std::string linha; std::getline(saida, linha);) linhas.push_back(Json::parse(linha));
    return linhas;
}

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
    const std::vector<Json> linhas = executar_cli(pasta, entrada);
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

// Lines that would cost the stack or gigabytes are refused one by one, the
// calls around them still answer, ids come back, and a closed output does not
// kill the driver.
TEST(QuorixCli, RecusaLinhasHostisEDevolveOId) {
    apoio::PastaTemporaria pasta;
    std::string entrada;
    entrada += std::string(50000, '[') + "\n";
    entrada += R"({"cmd":"sobre","id":7,"args":{"x":")" + std::string(2u << 20, 'a') + "\"}}\n";
    std::string muitas = R"({"cmd":"sobre","id":"muitas","args":{)";
    for (int i = 0; i < 80000; ++i) muitas += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    entrada += muitas + "}}\n";
    entrada += R"({"cmd":"sobre","id":[1,{"a":2}]})" "\n";
    const std::vector<Json> linhas = executar_cli(pasta, entrada);
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_NE(linhas[0]["error"].get<std::string>().find("nested deeper"), std::string::npos);
    EXPECT_NE(linhas[1]["error"].get<std::string>().find("longer than"), std::string::npos);
    EXPECT_EQ(linhas[2]["id"], "muitas");
    EXPECT_EQ(linhas[2]["ok"]["versao"], QUORIX_VERSAO);
    EXPECT_EQ(linhas[3]["id"], Json::parse(R"([1,{"a":2}])"));

    // The reader goes away before the reply: the driver still ends normally.
    const std::string situacao = (pasta.caminho() / "situacao").string();
    const std::string fechada = "{ sleep 0.3; printf '%s\\n' '{\"cmd\":\"sobre\"}'; } | { " + std::string(QUORIX_CLI) +
                                "; echo $? > '" + situacao + "'; } | true";
    ASSERT_EQ(std::system(fechada.c_str()), 0);
    std::ifstream lido(situacao);
    int codigo = -1;
    lido >> codigo;
    EXPECT_EQ(codigo, 0);
}

}  // namespace
