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

}  // namespace

void acrescentar_entrada_mbox(std::string_view texto, std::string& saida) {
    size_t inicio = 0;
    while (true) {
        const size_t lf = texto.find('\n', inicio);
        std::string_view linha = texto.substr(inicio, lf == std::string_view::npos ? std::string_view::npos : lf - inicio);
        if (linha.ends_with('\r')) linha.remove_suffix(1);
        if (linha_a_citar(linha)) saida += '>';
        saida.append(linha);
        saida += '\n';
        if (lf == std::string_view::npos) break;
        inicio = lf + 1;
    }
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
