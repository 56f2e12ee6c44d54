#include "entrada_mbox.hpp"

#include <cstring>
#include <utility>

namespace correio::exportacao {

namespace {

// A line that must not read as the start of the next message: "From " after
// any number of ">".
bool linha_a_citar(std::string_view linha) {
    const size_t maiores = linha.find_first_not_of('>');
    return maiores != std::string_view::npos && linha.substr(maiores).starts_with("From ");
}

// Appends the lines of one piece of a text, LF-ended; the piece's last line
// goes on in a body, unless the piece is the text's last. The first line of a
// piece that follows a body is not a line's start: the body's last line begins it.
void acrescentar_trecho(std::string_view trecho, bool apos_corpo, bool ultimo, std::string& saida) {
    size_t inicio = 0;
    for (bool primeira = true;; primeira = false) {
        const size_t lf = trecho.find('\n', inicio);
        std::string_view linha = trecho.substr(inicio, lf == std::string_view::npos ? std::string_view::npos : lf - inicio);
        if ((lf != std::string_view::npos || ultimo) && linha.ends_with('\r')) linha.remove_suffix(1);
        // A line that goes on in a body's base64, which has no space and no
        // ">", is quoted by its own start alone.
        if (!(primeira && apos_corpo) && linha_a_citar(linha)) saida += '>';
        saida.append(linha);
        if (lf == std::string_view::npos) break;
        saida += '\n';
        inicio = lf + 1;
    }
}

}  // namespace

void entrada_mbox_com_pendentes(std::string& texto, size_t inicio, std::span<CorpoPendente> pendentes) {
    std::string saida(texto, 0, inicio);
    size_t de = inicio;
    bool apos_corpo = false;
    for (CorpoPendente& corpo : pendentes) {
        acrescentar_trecho(std::string_view(texto).substr(de, corpo.posicao - de), apos_corpo, false, saida);
        de = corpo.posicao;
        corpo.posicao = saida.size();
        apos_corpo = true;
    }
    acrescentar_trecho(std::string_view(texto).substr(de), apos_corpo, true, saida);
    saida += '\n';
    texto = std::move(saida);
}

void acrescentar_entrada_mbox(std::string_view texto, std::string& saida) {
    acrescentar_trecho(texto, false, true, saida);
    saida += '\n';
}

// In place, so a message with a large attachment is not held twice. Where
// lines end in CR LF, a line that gains its ">" also loses its CR and the text
// only shrinks; from a quoted line with no CR and no room freed before it on,
// the rest is copied.
void entrada_mbox_no_lugar(std::string& texto, size_t inicio) {
    char* d = texto.data();
    size_t escrito = inicio;
    for (size_t lido = inicio;;) {
        const size_t lf = texto.find('\n', lido);
        size_t tamanho = (lf == std::string::npos ? texto.size() : lf) - lido;
        const bool cr = tamanho > 0 && d[lido + tamanho - 1] == '\r';
        if (cr) --tamanho;
        const bool citar = linha_a_citar(std::string_view(d + lido, tamanho));
        if (citar && !cr && escrito == lido) {
            std::string copia(texto, 0, escrito);
            acrescentar_entrada_mbox(std::string_view(texto).substr(lido), copia);
            texto = std::move(copia);
            return;
        }
        std::memmove(d + escrito + (citar ? 1 : 0), d + lido, tamanho);
        if (citar) d[escrito] = '>';
        escrito += tamanho + (citar ? 1 : 0);
        if (lf == std::string::npos) break;
        d[escrito++] = '\n';
        lido = lf + 1;
    }
    texto.resize(escrito);
    texto += '\n';
}

}  // namespace correio::exportacao
