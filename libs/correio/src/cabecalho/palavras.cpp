// RFC 2047 encoded words in header values.
#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"

namespace correio {

namespace {

// How the bytes of a word become text, by its charset; nothing for a charset
// the reader does not take. The single-byte Western charsets go through the
// converter, so that windows-1252 punctuation (curly quotes, dashes, the euro)
// survives.
std::optional<Codificacao> codificacao_da_palavra(std::string_view charset) {
    std::string nome = minusculas_ascii(charset.substr(0, charset.find('*')));
    if (nome == "utf8" || nome == "utf-8" || nome == "us-ascii") return UTF_8;
    if (nome == "latin1" || nome == "cp1252" || nome == "iso-8859-1" || nome == "iso-8859-15" ||
        nome == "windows-1252") {
        return codificacao_por_rotulo(nome);
    }
    return std::nullopt;
}

// The decoded text of the word whose charset starts at `inicio` (just after
// "=?"), and the position after its "?=".
struct Palavra {
    std::string texto;
    size_t fim;
};

// The next "?=" at or after a position. Words are tried left to right, so the
// positions asked for only grow and the last answer can be reused: a value full
// of "=?" with no end marker stays linear.
class ProximoFim {
public:
    explicit ProximoFim(std::string_view valor) : valor_(valor) {}
    size_t a_partir_de(size_t posicao) {
        if (!buscado_ || posicao > achado_) {
            achado_ = valor_.find("?=", posicao);
            buscado_ = true;
        }
        return achado_;
    }

private:
    std::string_view valor_;
    bool buscado_ = false;
    size_t achado_ = 0;
};

std::optional<Palavra> ler_palavra(std::string_view valor, size_t inicio, ProximoFim& proximo_fim) {
    size_t q1 = valor.find('?', inicio);
    if (q1 == std::string_view::npos) return std::nullopt;
    size_t q2 = valor.find('?', q1 + 1);
    if (q2 == std::string_view::npos) return std::nullopt;
    size_t fim = proximo_fim.a_partir_de(q2 + 1);
    if (fim == std::string_view::npos) return std::nullopt;
    std::string_view charset = valor.substr(inicio, q1 - inicio);
    std::string_view codigo = valor.substr(q1 + 1, q2 - q1 - 1);
    std::string_view conteudo = valor.substr(q2 + 1, fim - q2 - 1);
    if (codigo.size() != 1) return std::nullopt;
    // The charset is judged before anything is decoded: the text of a word that
    // never closes runs to a far "?=", and decoding it for every "=?" before it
    // would make a long value quadratic.
    const auto codificacao = codificacao_da_palavra(charset);
    if (!codificacao) return std::nullopt;
    std::optional<std::string> bytes;
    if (codigo == "Q" || codigo == "q") {
        bytes = decodificar_qp(conteudo, true);
    } else if (codigo == "B" || codigo == "b") {
        bytes = decodificar_base64(conteudo);
    }
    if (!bytes) return std::nullopt;
    return Palavra{decodificar(*codificacao, *bytes), fim + 2};
}

}  // namespace

std::string decodificar_palavras(std::string_view valor) {
    std::string saida;
    saida.reserve(valor.size());
    size_t posicao = 0;
    bool apos_palavra = false;
    ProximoFim proximo_fim(valor);
    for (;;) {
        size_t marca = valor.find("=?", posicao);
        if (marca == std::string_view::npos) {
            saida.append(valor.substr(posicao));
            return saida;
        }
        std::string_view lacuna = valor.substr(posicao, marca - posicao);
        auto palavra = ler_palavra(valor, marca + 2, proximo_fim);
        if (!palavra) {
            saida.append(lacuna);
            saida.append("=?");
            apos_palavra = false;
            posicao = marca + 2;
            continue;
        }
        // White space between two adjacent encoded words disappears.
        if (!(apos_palavra && aparar(lacuna).empty())) saida.append(lacuna);
        saida.append(palavra->texto);
        apos_palavra = true;
        posicao = palavra->fim;
    }
}

}  // namespace correio
