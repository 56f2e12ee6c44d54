// quorix-cli: the program's commands without a window, for tests, benchmarks
// and scripts. One call per input line, {"cmd": NAME, "args": {...}}; one JSON
// line per event, {"event": NAME, "payload": ...}, and per reply,
// {"cmd": NAME, "ok": VALUE} or {"cmd": NAME, "error": TEXT}, in the order they
// happen. It goes through the same dispatcher as the window and ends at the
// end of input, once every running job has answered.
#include <app/comandos.hpp>
#include <app/json.hpp>
#include <nucleo/idioma.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>

namespace {

using app::Json;

// Standard output shared by the reading thread and the job runner.
class Saida {
public:
    void escrever(const Json& linha) {
        const std::string texto = app::json_compacto(linha) + "\n";
        std::lock_guard trava(trava_);
        std::fwrite(texto.data(), 1, texto.size(), stdout);
        std::fflush(stdout);
    }

private:
    std::mutex trava_;
};

class EmissorCli : public app::Emissor {
public:
    explicit EmissorCli(std::shared_ptr<Saida> saida) : saida_(std::move(saida)) {}
    bool emitir(std::string_view nome, const Json& carga) override {
        Json linha = Json::object();
        linha["event"] = std::string(nome);
        linha["payload"] = carga;
        saida_->escrever(linha);
        return true;
    }

private:
    std::shared_ptr<Saida> saida_;
};

class RespostaCli : public app::Resposta {
public:
    RespostaCli(std::shared_ptr<Saida> saida, Json comando) : saida_(std::move(saida)), comando_(std::move(comando)) {}
    void sucesso(const Json& valor) override { escrever("ok", valor); }
    void falha(const std::string& texto) override { escrever("error", Json(texto)); }

private:
    void escrever(const char* chave, const Json& valor) {
        Json linha = Json::object();
        linha["cmd"] = comando_;
        linha[chave] = valor;
        saida_->escrever(linha);
    }

    std::shared_ptr<Saida> saida_;
    Json comando_;
};

// The language at start, as the window's setup takes it.
void idioma_inicial() {
    const char* idioma = std::getenv("QUORIX_REPAIR_IDIOMA");
    if (idioma == nullptr) return;
    const std::string texto = idioma;
    if (texto.find_first_not_of(" \t\r\n") != std::string::npos) nucleo::definir_idioma_atual(texto);
}

}  // namespace

int main() {
    idioma_inicial();
    auto saida = std::make_shared<Saida>();
    app::Aplicacao aplicacao;
    aplicacao.emissor = std::make_shared<EmissorCli>(saida);

    std::string linha;
    while (std::getline(std::cin, linha)) {
        if (linha.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json chamada = Json::parse(linha, nullptr, false);
        if (chamada.is_discarded() || !chamada.is_object() || !chamada.contains("cmd") || !chamada["cmd"].is_string()) {
            RespostaCli(saida, Json(nullptr)).falha("expected one JSON object per line: {\"cmd\": NAME, \"args\": {...}}");
            continue;
        }
        const std::string nome = chamada["cmd"].get<std::string>();
        const Json argumentos = chamada.contains("args") ? chamada["args"] : Json(nullptr);
        auto resposta = std::make_shared<RespostaCli>(saida, Json(nome));
        if (!app::tratar_comando(aplicacao, nome, argumentos, resposta)) {
            resposta->falha(app::texto_comando_desconhecido(nome));
        }
    }
    aplicacao.executor->esperar();
    return 0;
}
