#include "correio/mbox/varredura.hpp"

#include "cabecalhos.hpp"
#include "linha.hpp"
#include "montagem.hpp"
#include "regras.hpp"

#include <algorithm>
#include <cstring>

namespace correio::mbox {

namespace {

constexpr std::byte FROM[] = {std::byte{'F'}, std::byte{'r'}, std::byte{'o'}, std::byte{'m'}, std::byte{' '}};

bool comeca_com_from(std::span<const std::byte> texto) {
    return texto.size() >= sizeof(FROM) && std::equal(std::begin(FROM), std::end(FROM), texto.begin());
}

// Whether the line, without its trailing white space, is the closing line.
bool e_delimitador(std::span<const std::byte> texto, const std::string& delimitador) {
    size_t n = texto.size();
    while (n > 0 && e_espaco(texto[n - 1])) --n;
    return n == delimitador.size() && std::memcmp(texto.data(), delimitador.data(), n) == 0;
}

// The line scan: each line in order, keeping the list of message starts.
class Varredura {
public:
    explicit Varredura(std::span<const std::byte> dados) : dados_(dados) {}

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
        const auto texto = bytes_da_linha(dados_, linha);
        if (pular_nulos(linha)) {
            em_branco_ = true;
            return;
        }
        if (comeca_com_from(texto)) {
            if (e_separador(dados_, linha)) {
                iniciar(true, linha.inicio, linha.proxima, ESTADO_SEPARADOR);
                return;
            }
            if (!resultado_.inicios.empty()) ++resultado_.separadores_falsos;
        } else if (em_branco_ && pode_farejar() && linha_de_cabecalho(dados_, linha.inicio) &&
                   e_cabecalho_de_mensagem(dados_, linha.inicio)) {
            iniciar(false, 0, linha.inicio, ESTADO_FAREJADA);
            return;
        }
        if (!resultado_.inicios.empty()) {
            InicioMensagem& atual = resultado_.inicios.back();
            if (atual.delimitador_final && e_delimitador(texto, *atual.delimitador_final)) atual.fechado = true;
        }
        em_branco_ = e_linha_em_branco(dados_, linha);
    }

    // Counts the NUL bytes of the line; true when they make up at least half
    // of it, so that the line is passed over as zeroed.
    bool pular_nulos(const Linha& linha) {
        // One search for the next NUL serves every line up to it, so clean
        // text costs nothing here.
        if (proximo_nulo_ >= linha.fim) return false;
        const auto texto = bytes_da_linha(dados_, linha);
        const auto nulos = static_cast<uint64_t>(
            std::count(texto.begin() + static_cast<std::ptrdiff_t>(proximo_nulo_ - linha.inicio), texto.end(),
                       std::byte{0}));
        proximo_nulo_ = buscar_nulo(linha.proxima);
        if (resultado_.inicios.empty()) {
            resultado_.nulos_antes += nulos;
        } else {
            resultado_.inicios.back().nulos += nulos;
        }
        return 2 * nulos >= linha.comprimento();
    }

    uint64_t buscar_nulo(uint64_t desde) const {
        if (desde >= dados_.size()) return dados_.size();
        const auto resto = dados_.subspan(static_cast<size_t>(desde));
        const void* nulo = std::memchr(resto.data(), 0, resto.size());
        if (nulo == nullptr) return dados_.size();
        return desde + static_cast<uint64_t>(static_cast<const std::byte*>(nulo) - resto.data());
    }

    // Header blocks of parts inside an open multipart body start no message.
    bool pode_farejar() const {
        if (resultado_.inicios.empty()) return true;
        const InicioMensagem& atual = resultado_.inicios.back();
        return !atual.delimitador_final || atual.fechado;
    }

    void iniciar(bool tem_separador, uint64_t inicio_separador, uint64_t inicio, uint8_t estado) {
        resultado_.inicios.push_back(novo_inicio(dados_, tem_separador, inicio_separador, inicio, estado));
        em_branco_ = false;
    }

    std::span<const std::byte> dados_;
    ResultadoVarredura resultado_;
    bool em_branco_ = true;
    uint64_t proximo_nulo_ = 0;  // the next NUL byte at or after the line in hand
};

}  // namespace

InicioMensagem novo_inicio(std::span<const std::byte> dados, bool tem_separador, uint64_t inicio_separador,
                           uint64_t inicio, uint8_t estado) {
    InicioMensagem novo;
    novo.tem_separador = tem_separador;
    novo.inicio_separador = inicio_separador;
    novo.inicio = inicio;
    novo.estado = estado;
    if (inicio < dados.size()) {
        const uint64_t comprimento = std::min<uint64_t>(dados.size() - inicio, JANELA_CABECALHO);
        const auto janela = dados.subspan(static_cast<size_t>(inicio), static_cast<size_t>(comprimento));
        if (auto fronteira = fronteira_do_multipart(janela)) novo.delimitador_final = "--" + *fronteira + "--";
    }
    return novo;
}

IndiceMbox varrer_mbox(std::span<const std::byte> dados) {
    return montar_indice(dados, Varredura(dados).percorrer());
}

}  // namespace correio::mbox
