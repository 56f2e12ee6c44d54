// Any bytes read as a PST/OST store, and every message read from it written as
// an Internet message, the way the EML and MBOX export do; the program's own
// MIME reader then judges what was written: CR LF line ends, no line longer
// than RFC 5322 allows, header fields it can read, and the plain text of the
// message found again in the body. The export reads attachment data it finds
// whole only as it writes it: that message must write the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "correio/cabecalho.hpp"
#include "correio/exportacao/mime.hpp"
#include "correio/mime/texto.hpp"
#include "correio/pst/corpo.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"

namespace {

using namespace correio;

[[noreturn]] void falhar(const std::string& motivo, std::string_view eml) {
    std::fprintf(stderr, "exportacao: %s\n%.*s\n", motivo.c_str(), static_cast<int>(eml.size()), eml.data());
    std::abort();
}

// Line ends as LF, so the text read back compares with the text written.
std::string linhas_lf(std::string_view texto) {
    std::string saida;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r') {
            saida += '\n';
            if (i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
        } else {
            saida += texto[i];
        }
    }
    return saida;
}

bool so_espacos(std::string_view texto) { return texto.find_first_not_of(" \t\r\n") == std::string_view::npos; }

void julgar(const pst::MensagemPst& mensagem, const pst::MensagemPst& adiada) {
    const std::string eml = exportacao::escrever_eml(mensagem);
    if (exportacao::escrever_eml(adiada) != eml) falhar("leaving attachment data in the file changes the text", eml);
    if (eml.size() < 2 || eml.compare(eml.size() - 2, 2, "\r\n") != 0) falhar("does not end in CR LF", eml);
    size_t inicio = 0;
    for (size_t i = 0; i < eml.size(); ++i) {
        const bool cr = eml[i] == '\r';
        if (cr != (i + 1 < eml.size() && eml[i + 1] == '\n') || (eml[i] == '\n' && (i == 0 || eml[i - 1] != '\r'))) {
            falhar("a bare CR or LF at byte " + std::to_string(i), eml);
        }
        if (cr) {
            if (i - inicio > 998) falhar("a line of " + std::to_string(i - inicio) + " bytes", eml);
            inicio = i + 2;
        }
    }
    if (ler_cabecalhos(eml).empty()) falhar("the reader finds no header field", eml);
    const auto corpo = pst::corpo_da_mensagem(mensagem.propriedades);
    if (corpo.texto && !so_espacos(*corpo.texto)) {
        // The text comes back whole, its own last line ends included; only a
        // message of one part whose text has no last line end gets one, since
        // a message is whole lines.
        const std::string lido = linhas_lf(texto_do_mime(eml));
        std::string escrito = linhas_lf(*corpo.texto);
        if (!fronteira_multipart(eml) && !escrito.ends_with('\n')) escrito += '\n';
        if (lido != escrito) falhar("the plain text reads back as\n" + lido + "\ninstead of\n" + escrito, eml);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (dados == nullptr) return 0;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(dados), tamanho);
    const auto leitor = pst::abrir_pst(bytes);
    if (!leitor) return 0;
    for (const auto& m : pst::escrita::listar_mensagens(leitor->raiz)) {
        const auto mensagem = pst::ler_mensagem_por_nid(*leitor, m.nid);
        const auto adiada = pst::ler_mensagem_adiando_dados(*leitor, m.nid, 0);
        if (mensagem.has_value() != adiada.has_value()) falhar("leaving attachment data in the file loses the message", {});
        if (mensagem) julgar(*mensagem, *adiada);
    }
    return 0;
}
