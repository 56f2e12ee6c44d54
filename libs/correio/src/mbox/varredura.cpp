#include "correio/mbox/varredura.hpp"

#include "correio/cabecalho.hpp"
#include "farejo.hpp"
#include "fronteira.hpp"
#include "linha.hpp"
#include "montagem.hpp"
#include "regras.hpp"

#include <algorithm>

namespace correio::mbox {

namespace {

// Whether the line, without its trailing white space, is the closing line.
bool e_delimitador(std::string_view linha, const std::string& delimitador) {
    size_t n = linha.size();
    while (n > 0 && e_espaco(linha[n - 1])) --n;
    return linha.substr(0, n) == delimitador;
}

InicioMensagem montar_inicio(bool tem_separador, uint64_t inicio_separador, uint64_t inicio, uint8_t estado,
                             const std::optional<std::string>& fronteira) {
    InicioMensagem novo;
    novo.tem_separador = tem_separador;
    novo.inicio_separador = inicio_separador;
    novo.inicio = inicio;
    novo.estado = estado;
    if (fronteira) novo.delimitador_final = "--" + *fronteira + "--";
    return novo;
}

// The line scan: each line in order, keeping the list of message starts.
class Varredura {
public:
    explicit Varredura(std::string_view dados) : dados_(dados), farejador_(dados), fronteiras_(dados) {}

    ResultadoVarredura percorrer() {
        proximo_nulo_ = buscar_nulo(0);
        uint64_t pos = 0;
        while (pos < dados_.size()) {
            const Linha linha = linha_em(dados_, pos);
            examinar(linha);
            pos = linha.proxima;
        }
        return std::move(resultado_);
    }

private:
    void examinar(const Linha& linha) {
        if (pular_nulos(linha)) {
            em_branco_ = true;
            return;
        }
        if (linha.texto.starts_with("From ")) {
            if (e_separador(dados_, linha)) {
                iniciar(true, linha.inicio, linha.proxima, ESTADO_SEPARADOR);
                return;
            }
            if (!resultado_.inicios.empty()) ++resultado_.separadores_falsos;
        } else if (em_branco_ && pode_farejar() && e_texto_de_cabecalho(linha.texto) &&
                   farejador_.e_mensagem(linha.inicio)) {
            iniciar(false, 0, linha.inicio, ESTADO_FAREJADA);
            return;
        }
        if (!resultado_.inicios.empty()) {
            InicioMensagem& atual = resultado_.inicios.back();
            if (atual.delimitador_final && e_delimitador(linha.texto, *atual.delimitador_final)) atual.fechado = true;
        }
        em_branco_ = e_linha_em_branco(linha.texto);
    }

    // Counts the NUL bytes of the line; true when they make up at least half
    // of it, so that the line is passed over as zeroed.
    bool pular_nulos(const Linha& linha) {
        // One search for the next NUL serves every line up to it, so clean
        // text costs nothing here.
        if (proximo_nulo_ >= linha.fim()) return false;
        const auto nulos = static_cast<uint64_t>(
            std::count(linha.texto.begin() + static_cast<std::ptrdiff_t>(proximo_nulo_ - linha.inicio),
                       linha.texto.end(), '\0'));
        proximo_nulo_ = buscar_nulo(linha.proxima);
        if (resultado_.inicios.empty()) {
            resultado_.nulos_antes += nulos;
        } else {
            resultado_.inicios.back().nulos += nulos;
        }
        return 2 * nulos >= linha.texto.size();
    }

    uint64_t buscar_nulo(uint64_t desde) const {
        const size_t nulo = dados_.find('\0', static_cast<size_t>(desde));
        return nulo == std::string_view::npos ? dados_.size() : nulo;
    }

    // Header blocks of parts inside an open multipart body start no message.
    bool pode_farejar() const {
        if (resultado_.inicios.empty()) return true;
        const InicioMensagem& atual = resultado_.inicios.back();
        return !atual.delimitador_final || atual.fechado;
    }

    void iniciar(bool tem_separador, uint64_t inicio_separador, uint64_t inicio, uint8_t estado) {
        resultado_.inicios.push_back(
            montar_inicio(tem_separador, inicio_separador, inicio, estado, fronteiras_.fronteira(inicio)));
        em_branco_ = false;
    }

    std::string_view dados_;
    Farejador farejador_;
    BuscaFronteira fronteiras_;
    ResultadoVarredura resultado_;
    bool em_branco_ = true;
    uint64_t proximo_nulo_ = 0;  // the next NUL byte at or after the line in hand
};

}  // namespace

InicioMensagem novo_inicio(std::span<const std::byte> dados, bool tem_separador, uint64_t inicio_separador,
                           uint64_t inicio, uint8_t estado) {
    const std::string_view texto = como_texto(dados);
    std::optional<std::string> fronteira;
    if (inicio < texto.size()) {
        fronteira = fronteira_multipart(texto.substr(static_cast<size_t>(inicio), static_cast<size_t>(JANELA_CABECALHO)));
    }
    return montar_inicio(tem_separador, inicio_separador, inicio, estado, fronteira);
}

IndiceMbox varrer_mbox(std::span<const std::byte> dados) {
    const std::string_view texto = como_texto(dados);
    return montar_indice(texto, Varredura(texto).percorrer());
}

}  // namespace correio::mbox
