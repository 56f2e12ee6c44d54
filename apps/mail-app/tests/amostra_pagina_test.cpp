// The page keeps its own types of the records the program sends it
// (ui/src/registros.ts). This test keeps a sample of each record, written by
// the program's own writers, in ui/src/testes/registros-do-motor.json; the
// page's test holds its types' keys against the same sample, so a key added,
// renamed or dropped on either side fails one of the two.
//
// After a deliberate change to a record: QUORIX_ATUALIZAR_AMOSTRA=1 and run
// this test again to rewrite the sample, then bring the page's types along.
#include <app/comandos.hpp>
#include <app/registros_json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using app::Json;
namespace tarefa = correio::tarefa;

nucleo::Evento evento() { return {"2026-01-02 03:04:05", nucleo::Nivel::Ok, "gravação", "m", "t"}; }

// Every record with every key it can carry (an optional one filled in),
// lists with one element so the keys of their elements show.
Json amostra() {
    Json j = Json::object();
    j["InfoArquivo"] = app::escrever_info_arquivo({"/c/a.pst", "a.pst", 1, "1 B", false, "pst"});
    j["Evento"] = app::escrever_evento(evento());
    j["Progresso"] = app::escrever_progresso({"salvar", 1, 2});

    tarefa::ResultadoDiagnostico diagnostico;
    diagnostico.exame.achados = {"achado"};
    diagnostico.exame.pastas.push_back({"1", "raiz", 0, 1, {{"2", "filha", 1, 1, {}}}});
    diagnostico.eventos = {evento()};
    j["ResultadoDiagnostico"] = app::escrever_diagnostico(diagnostico);

    tarefa::ResumoMensagem resumo;
    j["ResumoMensagem"] = app::escrever_resumos({resumo}).at(0);
    tarefa::Mensagem mensagem;
    mensagem.anexos = {"anexo.pdf"};
    j["Mensagem"] = app::escrever_mensagem(mensagem);

    tarefa::ResultadoSalvar salvo;
    salvo.destinos = {"/c/Reparados/a.pst"};
    salvo.eventos = {evento()};
    j["ResultadoSalvar"] = app::escrever_resultado_salvar(salvo);
    return j;
}

TEST(AmostraDaPagina, EstaEmDiaComOsRegistros) {
    const std::string esperado = amostra().dump(2) + "\n";
    if (const char* v = std::getenv("QUORIX_ATUALIZAR_AMOSTRA"); v != nullptr && std::string(v) == "1") {
        std::ofstream(QUORIX_AMOSTRA_PAGINA, std::ios::binary) << esperado;
    }
    std::ifstream arquivo(QUORIX_AMOSTRA_PAGINA, std::ios::binary);
    ASSERT_TRUE(arquivo) << QUORIX_AMOSTRA_PAGINA;
    std::stringstream lido;
    lido << arquivo.rdbuf();
    EXPECT_EQ(lido.str(), esperado) << "the records changed: rewrite " QUORIX_AMOSTRA_PAGINA
                                       " with QUORIX_ATUALIZAR_AMOSTRA=1 and update ui/src/registros.ts";
}

}  // namespace
