// quorix-mail-repair: the window. The page in an embedded web view, calling
// the same dispatcher and jobs as quorix-cli.
#include "janela.hpp"

#include <app/comandos.hpp>
#include <app/inicio.hpp>
#include <app/janela.hpp>
#include <app/json.hpp>
#include <nucleo/idioma.hpp>

#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Start-up failures end the process with this code and no window.
constexpr int FALHA_AO_INICIAR = 101;
constexpr int USO_ERRADO = 2;

class EmissorJanela : public app::Emissor {
public:
    explicit EmissorJanela(std::shared_ptr<janela::Fila> fila) : fila_(std::move(fila)) {}
    bool emitir(std::string_view nome, const app::Json& carga) override {
        fila_->emitir(std::string(nome), app::json_compacto(carga));
        return true;
    }

private:
    std::shared_ptr<janela::Fila> fila_;
};

bool ler_opcoes(int argc, char** argv, janela::Opcoes& opcoes) {
    for (int i = 1; i < argc; ++i) {
        const std::string argumento = argv[i];
        if (argumento == "--automacao") {
            opcoes.automacao = true;
        } else if (argumento == "--dados" && i + 1 < argc) {
            opcoes.dados = argv[++i];
        } else {
            std::fprintf(stderr, "quorix-mail-repair: unknown argument %s\nusage: quorix-mail-repair [--dados DIR]%s\n",
                         argumento.c_str(),
#ifdef QUORIX_AUTOMACAO
                         " [--automacao]"
#else
                         ""
#endif
            );
            return false;
        }
    }
#ifndef QUORIX_AUTOMACAO
    if (opcoes.automacao) {
        std::fprintf(stderr, "quorix-mail-repair: this build does not allow automation\n");
        return false;
    }
#endif
    return true;
}

void sem_efeito(int) {}

// A write past the file-size limit fails with EFBIG, so the save answers with
// its error instead of the process dying without a reply. A handler, not
// SIG_IGN: the programs the window starts get the default back at exec.
void sobreviver_ao_limite_de_tamanho() {
    struct sigaction acao {};
    acao.sa_handler = sem_efeito;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &acao, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    sobreviver_ao_limite_de_tamanho();
    // GTK's own texts (the file dialog) follow the program's language, not
    // the system's: gettext takes LANGUAGE, read when GTK first translates.
    const std::string idioma = app::idioma_inicial(std::getenv);
    g_setenv("LANGUAGE", app::idioma_do_gettext(idioma).c_str(), TRUE);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr,
                     "não foi possível abrir a janela do Quorix Mail Repair: cannot open the display "
                     "(is DISPLAY or WAYLAND_DISPLAY set?)\n");
        return FALHA_AO_INICIAR;
    }
    janela::Opcoes opcoes;
    if (!ler_opcoes(argc, argv, opcoes)) return USO_ERRADO;
    g_set_prgname("quorix-mail-repair");
    g_set_application_name(std::string(app::TITULO).c_str());
    // In the plain C locale gettext ignores LANGUAGE; C.UTF-8 is still C for
    // everything else and is always there.
    if (const char* mensagens = std::setlocale(LC_MESSAGES, nullptr);
        mensagens != nullptr && app::locale_ignora_language(mensagens)) {
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    nucleo::definir_idioma_atual(idioma);

    auto fila = std::make_shared<janela::Fila>();
    // Lives to the end of the process: the jobs may still hold it when the
    // window closes.
    auto* aplicacao = new app::Aplicacao();
    aplicacao->emissor = std::make_shared<EmissorJanela>(fila);
    aplicacao->abridor = janela::novo_abridor_gio();
    auto* janela = new janela::Janela(*aplicacao, fila, opcoes);
    janela::abrir_janela(*janela);
    gtk_main();
    // No shutdown step: a job still running ends with the process, as when
    // the window of any program is closed.
    std::fflush(nullptr);
    std::_Exit(0);
}
