// quorix-cli: the program's commands without a window, for tests, benchmarks
// and scripts. One call per input line, {"cmd": NAME, "args": {...}}; one JSON
// line per event, {"event": NAME, "payload": ...}, and per reply,
// {"cmd": NAME, "ok": VALUE} or {"cmd": NAME, "error": TEXT}, in the order they
// happen; a call's optional "id" comes back in its reply, so a script can match
// replies that do not arrive in call order (a refused call answers at once,
// ahead of jobs still queued). It goes through the same dispatcher as the
// window and ends at the end of input, once every running job has answered.
#include <app/comandos.hpp>
#include <app/json.hpp>
#include <nucleo/idioma.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

using app::Json;
using app::JsonEntrada;

// No call needs more than a path and a few options; these bounds keep a
// hostile or broken line from costing gigabytes or the stack.
constexpr size_t LIMITE_LINHA = 1 << 20;
constexpr int LIMITE_ANINHAMENTO = 64;

// Standard output shared by the reading thread and the job runner.
class Saida {
public:
    // Events are buffered and go out with the reply that ends their job, so a
    // save of many messages does not pay a system call per progress line.
    void escrever(const Json& linha, bool esvaziar) {
        const std::string texto = app::json_compacto(linha) + "\n";
        std::lock_guard trava(trava_);
        std::fwrite(texto.data(), 1, texto.size(), stdout);
        if (esvaziar) std::fflush(stdout);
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
        saida_->escrever(linha, false);
        return true;
    }

private:
    std::shared_ptr<Saida> saida_;
};

class RespostaCli : public app::Resposta {
public:
    RespostaCli(std::shared_ptr<Saida> saida, Json comando, std::optional<Json> id = std::nullopt)
        : saida_(std::move(saida)), comando_(std::move(comando)), id_(std::move(id)) {}
    void sucesso(const Json& valor) override { escrever("ok", valor); }
    void falha(const std::string& texto) override { escrever("error", Json(texto)); }

private:
    void escrever(const char* chave, const Json& valor) {
        Json linha = Json::object();
        if (id_) linha["id"] = *id_;
        linha["cmd"] = comando_;
        linha[chave] = valor;
        saida_->escrever(linha, true);
    }

    std::shared_ptr<Saida> saida_;
    Json comando_;
    std::optional<Json> id_;
};

// Reads one line of at most LIMITE_LINHA bytes. A longer line is consumed to
// its end and reported as too long, without ever being held whole.
enum class Leitura { Linha, Longa, Fim };

Leitura ler_linha(std::FILE* entrada, std::string& linha) {
    linha.clear();
    bool longa = false;
    int c;
    while ((c = std::getc(entrada)) != EOF) {
        if (c == '\n') return longa ? Leitura::Longa : Leitura::Linha;
        if (linha.size() < LIMITE_LINHA) {
            linha.push_back(static_cast<char>(c));
        } else {
            longa = true;
        }
    }
    if (longa) return Leitura::Longa;
    return linha.empty() ? Leitura::Fim : Leitura::Linha;
}

// Whether the brackets of a JSON text nest deeper than the limit, counted
// outside strings: a deep value would be copied and freed recursively.
bool fundo_demais(const std::string& texto) {
    int nivel = 0;
    bool em_texto = false;
    bool escape = false;
    for (char c : texto) {
        if (em_texto) {
            if (escape) {
                escape = false;
            } else if (c == '\\') {
                escape = true;
            } else if (c == '"') {
                em_texto = false;
            }
        } else if (c == '"') {
            em_texto = true;
        } else if (c == '[' || c == '{') {
            if (++nivel > LIMITE_ANINHAMENTO) return true;
        } else if (c == ']' || c == '}') {
            --nivel;
        }
    }
    return false;
}

const char* const USO = "expected one JSON object per line: {\"cmd\": NAME, \"args\": {...}}";

// The language at start, as the window's setup takes it.
void idioma_inicial() {
    const char* idioma = std::getenv("QUORIX_REPAIR_IDIOMA");
    if (idioma == nullptr) return;
    const std::string texto = idioma;
    if (texto.find_first_not_of(" \t\r\n") != std::string::npos) nucleo::definir_idioma_atual(texto);
}

}  // namespace

int main() {
    // A reader that closes our output must not kill the jobs still running.
    std::signal(SIGPIPE, SIG_IGN);
    // A write past the file-size limit then fails with EFBIG, and the save
    // answers with its error instead of the process dying without a reply.
    std::signal(SIGXFSZ, SIG_IGN);
    idioma_inicial();
    auto saida = std::make_shared<Saida>();
    app::Aplicacao aplicacao;
    aplicacao.emissor = std::make_shared<EmissorCli>(saida);

    std::string linha;
    for (Leitura lida; (lida = ler_linha(stdin, linha)) != Leitura::Fim;) {
        if (lida == Leitura::Longa) {
            RespostaCli(saida, Json(nullptr))
                .falha("line longer than " + std::to_string(LIMITE_LINHA) + " bytes: " + USO);
            continue;
        }
        if (linha.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (fundo_demais(linha)) {
            RespostaCli(saida, Json(nullptr))
                .falha("JSON nested deeper than " + std::to_string(LIMITE_ANINHAMENTO) + " levels: " + USO);
            continue;
        }
        JsonEntrada chamada = JsonEntrada::parse(linha, nullptr, false);
        std::optional<Json> id;
        if (chamada.is_object() && chamada.contains("id")) id = Json(chamada["id"]);
        if (chamada.is_discarded() || !chamada.is_object() || !chamada.contains("cmd") || !chamada["cmd"].is_string()) {
            RespostaCli(saida, Json(nullptr), id).falha(USO);
            continue;
        }
        const std::string nome = chamada["cmd"].get<std::string>();
        static const JsonEntrada nulo;
        const auto args = chamada.find("args");
        const JsonEntrada& argumentos = args != chamada.end() ? *args : nulo;
        auto resposta = std::make_shared<RespostaCli>(saida, Json(nome), id);
        if (!app::tratar_comando(aplicacao, nome, argumentos, resposta)) {
            resposta->falha(app::texto_comando_desconhecido(nome));
        }
    }
    aplicacao.executor->esperar();
    std::fflush(stdout);
    return 0;
}
