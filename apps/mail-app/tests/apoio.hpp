// Drives the dispatcher as the window does and records what comes back: the
// events and the answers, on one timeline.
#pragma once

#include <app/comandos.hpp>
#include <nucleo/idioma.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>
#include <optional>
#include <string>
#include <vector>

#include "pasta_temporaria.hpp"

namespace apoio {

using app::Json;

struct Linha {
    std::string tipo;  // "event", "ok" or "error"
    std::string nome;  // event or command name
    Json valor;
};

class Linhas {
public:
    void anotar(Linha linha) {
        {
            std::lock_guard trava(trava_);
            linhas_.push_back(std::move(linha));
        }
        mudou_.notify_all();
    }
    std::vector<Linha> copia() {
        std::lock_guard trava(trava_);
        return linhas_;
    }
    // Waits for the n-th answer (counting from 1); false after a long wait.
    bool esperar_respostas(size_t n) {
        std::unique_lock trava(trava_);
        return mudou_.wait_for(trava, std::chrono::seconds(60), [&] {
            size_t respostas = 0;
            for (const Linha& l : linhas_) respostas += l.tipo != "event";
            return respostas >= n;
        });
    }
    size_t respostas() {
        std::lock_guard trava(trava_);
        size_t n = 0;
        for (const Linha& l : linhas_) n += l.tipo != "event";
        return n;
    }

private:
    std::mutex trava_;
    std::condition_variable mudou_;
    std::vector<Linha> linhas_;
};

class Emissor : public app::Emissor {
public:
    explicit Emissor(std::shared_ptr<Linhas> linhas) : linhas_(std::move(linhas)) {}
    bool emitir(std::string_view nome, const Json& carga) override {
        linhas_->anotar({"event", std::string(nome), carga});
        return true;
    }

private:
    std::shared_ptr<Linhas> linhas_;
};

class Resposta : public app::Resposta {
public:
    Resposta(std::shared_ptr<Linhas> linhas, std::string comando)
        : linhas_(std::move(linhas)), comando_(std::move(comando)) {}
    void sucesso(const Json& valor) override { linhas_->anotar({"ok", comando_, valor}); }
    void falha(const std::string& texto) override { linhas_->anotar({"error", comando_, Json(texto)}); }

private:
    std::shared_ptr<Linhas> linhas_;
    std::string comando_;
};

// One application with its recorded timeline.
struct Sessao {
    std::shared_ptr<Linhas> linhas = std::make_shared<Linhas>();
    app::Aplicacao aplicacao;

    Sessao() { aplicacao.emissor = std::make_shared<Emissor>(linhas); }

    // Sends a call without waiting; false when the name is no command.
    bool enviar(const std::string& nome, const Json& argumentos = Json()) {
        return app::tratar_comando(aplicacao, nome, argumentos, std::make_shared<Resposta>(linhas, nome));
    }

    // Sends a call and waits for its answer.
    Linha chamar(const std::string& nome, const Json& argumentos = Json()) {
        size_t antes = linhas->respostas();
        EXPECT_TRUE(enviar(nome, argumentos)) << nome;
        EXPECT_TRUE(linhas->esperar_respostas(antes + 1)) << nome << " never answered";
        for (const Linha& l : linhas->copia()) {
            if (l.tipo != "event" && antes-- == 0) return l;
        }
        return {};
    }
};

// Whether a text was made from a message id: it begins as the message does
// before its first argument.
inline bool feito_de(const std::string& texto, const std::string& id) {
    const std::string modelo = nucleo::traduzir(id, {{"n", "#"}, {"pastas", "#"}, {"mensagens", "#"}, {"pasta", "#"}});
    return texto.rfind(modelo.substr(0, modelo.find('#')), 0) == 0;
}

inline std::string corpus(const std::string& relativo) { return std::string(QUORIX_CORPUS) + "/" + relativo; }

using nucleo::teste::PastaTemporaria;

}  // namespace apoio
