#include "correio/mbox/varredura.hpp"

#include "correio/cabecalho.hpp"
#include "farejo.hpp"
#include "fronteira.hpp"
#include "linha.hpp"
#include "montagem.hpp"
#include "regras.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace correio::mbox {

namespace {

// Whether the line, without its trailing white space, is the closing line.
bool e_delimitador(std::string_view linha, const std::string& delimitador) {
    size_t n = linha.size();
    while (n > 0 && e_espaco(linha[n - 1])) --n;
    return linha.substr(0, n) == delimitador;
}

// Tells how far the scan is, each time the whole percentage of the bytes
// passed changes: at most 101 calls, whatever the size.
class Aviso {
public:
    Aviso(uint64_t total, const AvisoVarredura& aviso) : total_(total), aviso_(aviso) {}

    void avisar(uint64_t feitos) {
        if (!aviso_ || feitos < proximo_) return;
        aviso_(feitos, total_);
        // The first offset of the next whole percentage: ceil((p + 1) × total / 100).
        const uint64_t p = feitos >= total_ ? 100 : por_cento(feitos);
        proximo_ = p >= 100 ? std::numeric_limits<uint64_t>::max() : inicio_do_por_cento(p + 1);
    }

private:
    uint64_t por_cento(uint64_t feitos) const {
        return (feitos / total_) * 100 + (feitos % total_) * 100 / total_;
    }
    uint64_t inicio_do_por_cento(uint64_t p) const {
        // total × p / 100 without overflow, rounded up.
        const uint64_t base = (total_ / 100) * p + (total_ % 100) * p / 100;
        return por_cento(base) >= p ? base : base + 1;
    }

    uint64_t total_;
    const AvisoVarredura& aviso_;
    uint64_t proximo_ = 0;
};

// The line scan: each line in order, handing each message to the index as
// the start of the next one ends it.
class Varredura {
public:
    Varredura(std::string_view dados, const AvisoVarredura& aviso)
        : dados_(dados), farejador_(dados), fronteiras_(dados), montagem_(dados), aviso_(dados.size(), aviso) {}

    IndiceMbox percorrer() && {
        proximo_nulo_ = buscar_nulo(0);
        aviso_.avisar(0);
        uint64_t pos = 0;
        while (pos < dados_.size()) {
            const Linha linha = linha_em(dados_, pos);
            examinar(linha);
            pos = linha.proxima;
            aviso_.avisar(pos);
        }
        fechar_atual(dados_.size(), true);
        return std::move(montagem_).concluir(separadores_falsos_);
    }

private:
    void examinar(const Linha& linha) {
        const bool apos_primeira = apos_primeira_linha_;
        apos_primeira_linha_ = false;
        if (pular_nulos(linha)) {
            em_branco_ = true;
            // Text among the zeros before any message: the line that may be a
            // lost separator has gone by.
            if (!atual_ && !so_espacos_e_nulos(linha.texto)) texto_visto_ = true;
            return;
        }
        if (linha.texto.starts_with("From ")) {
            if (e_separador(dados_, linha)) {
                iniciar(true, linha.inicio, linha.proxima, ESTADO_SEPARADOR);
                return;
            }
            if (atual_) ++separadores_falsos_;
        } else if ((em_branco_ || apos_primeira) && pode_farejar() && e_texto_de_cabecalho(linha.texto) &&
                   farejador_.e_mensagem(linha.inicio)) {
            // After the file's first line of text, that line was the message's
            // separator, too damaged to be known: it goes with the message.
            iniciar(false, 0, linha.inicio, ESTADO_FAREJADA, apos_primeira ? inicio_da_primeira_ : linha.inicio);
            return;
        }
        if (delimitador_final_ && e_delimitador(linha.texto, *delimitador_final_)) atual_->fechado = true;
        em_branco_ = e_linha_em_branco(linha.texto);
        if (!atual_ && !em_branco_ && !texto_visto_) {
            texto_visto_ = true;
            apos_primeira_linha_ = true;
            inicio_da_primeira_ = linha.inicio;
        }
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
        (atual_ ? atual_->nulos : nulos_antes_) += nulos;
        return 2 * nulos >= linha.texto.size();
    }

    uint64_t buscar_nulo(uint64_t desde) const {
        const size_t nulo = dados_.find('\0', static_cast<size_t>(desde));
        return nulo == std::string_view::npos ? dados_.size() : nulo;
    }

    // Header blocks of parts inside an open multipart body start no message.
    bool pode_farejar() const { return !atual_ || !atual_->multipart || atual_->fechado; }

    // `fim_anterior`: where the text before the new message ends, when not
    // where the message's own text begins.
    void iniciar(bool tem_separador, uint64_t inicio_separador, uint64_t inicio, uint8_t estado,
                 std::optional<uint64_t> fim_anterior = std::nullopt) {
        InicioMensagem novo;
        novo.tem_separador = tem_separador;
        novo.inicio_separador = inicio_separador;
        novo.inicio = inicio;
        novo.estado = estado;
        fechar_atual(fim_anterior.value_or(novo.inicio_do_texto()), false);
        delimitador_final_.reset();
        if (const auto fronteira = fronteiras_.fronteira(inicio)) delimitador_final_ = "--" + *fronteira + "--";
        novo.multipart = delimitador_final_.has_value();
        atual_ = novo;
        em_branco_ = false;
    }

    // Ends the message in hand (or the text before the first one) at `fim`.
    void fechar_atual(uint64_t fim, bool ultima) {
        if (atual_) {
            montagem_.fechar(*atual_, fim, ultima);
        } else {
            // Text with no message after it anywhere is no mail at all.
            montagem_.fechar_preambulo(fim, nulos_antes_, ultima);
        }
    }

    std::string_view dados_;
    Farejador farejador_;
    BuscaFronteira fronteiras_;
    Montagem montagem_;
    std::optional<InicioMensagem> atual_;  // the message the scan is in
    // "--" boundary "--" of the message in hand when it is multipart: the line that closes it.
    std::optional<std::string> delimitador_final_;
    uint64_t nulos_antes_ = 0;  // NUL bytes seen before the first message start
    uint64_t separadores_falsos_ = 0;
    bool em_branco_ = true;
    bool texto_visto_ = false;          // a line of text came before any message start
    bool apos_primeira_linha_ = false;  // the line in hand follows the first such line
    uint64_t inicio_da_primeira_ = 0;
    uint64_t proximo_nulo_ = 0;  // the next NUL byte at or after the line in hand
    Aviso aviso_;
};

}  // namespace

IndiceMbox varrer_mbox(std::span<const std::byte> dados, const AvisoVarredura& aviso) {
    const std::string_view texto = como_texto(dados);
    return Varredura(texto, aviso).percorrer();
}

}  // namespace correio::mbox
