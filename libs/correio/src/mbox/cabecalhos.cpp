/*
 * Splits a raw header block into fields and takes the multipart boundary from its Content-Type.
 * campos_do_cabecalho reads lines up to the first empty one, lower-cases the field names and folds
 * continuation lines into the field before them. fronteira_do_multipart works on that list, so its
 * name comparison can be exact.
 */
#include "cabecalhos.hpp"

#include "linha.hpp"

namespace correio::mbox {

namespace {

bool linha_e_cabecalho(std::span<const std::byte> texto) {
    // The colon must come within the first 77 bytes, so a name has at most 76. The loop also
    // refuses an empty name and one followed by a space, as in "Subject :".
    const size_t limite = texto.size() < 77 ? texto.size() : 77;
    for (size_t i = 0; i < limite; ++i) {
        const auto b = std::to_integer<uint8_t>(texto[i]);
        if (b == ':') return i >= 1;
        if (b < 0x21 || b > 0x7E) return false;
    }
    return false;
}

std::string como_texto(std::span<const std::byte> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string aparado(std::string s) {
    const auto primeiro = s.find_first_not_of(" \t\r\n\f\v");
    if (primeiro == std::string::npos) return {};
    const auto ultimo = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(primeiro, ultimo - primeiro + 1);
}

}  // namespace

bool linha_de_cabecalho(std::span<const std::byte> dados, uint64_t posicao) {
    if (posicao >= dados.size()) return false;
    const Linha linha = linha_em(dados, posicao);
    return linha_e_cabecalho(bytes_da_linha(dados, linha));
}

std::vector<Campo> campos_do_cabecalho(std::span<const std::byte> bloco) {
    std::vector<Campo> campos;
    uint64_t pos = 0;
    while (pos < bloco.size()) {
        const Linha linha = linha_em(bloco, pos);
        if (linha.vazia()) break;
        const auto texto = bytes_da_linha(bloco, linha);
        if (texto[0] == std::byte{' '} || texto[0] == std::byte{'\t'}) {
            // A continuation joins with one space, so "a" and "\tb" give "a b"; before any field
            // it is dropped. A line of neither kind is skipped without closing the field, so a
            // later continuation still joins it.
            if (!campos.empty()) campos.back().valor += " " + aparado(como_texto(texto));
        } else if (linha_e_cabecalho(texto)) {
            const std::string s = como_texto(texto);
            const auto dois_pontos = s.find(':');
            std::string nome = s.substr(0, dois_pontos);
            for (auto& c : nome) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            campos.push_back({nome, aparado(s.substr(dois_pontos + 1))});
        }
        pos = linha.proxima;
    }
    return campos;
}

std::optional<std::string> fronteira_do_multipart(std::span<const std::byte> bloco) {
    for (const auto& campo : campos_do_cabecalho(bloco)) {
        if (campo.nome != "content-type") continue;
        std::string baixo = campo.valor;
        for (auto& c : baixo) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        // The first Content-Type decides, even when a later one is multipart.
        if (baixo.rfind("multipart/", 0) != 0) return std::nullopt;
        const auto p = baixo.find("boundary=");
        if (p == std::string::npos) return std::nullopt;
        // ASCII lower-casing keeps the length, so an offset found in `baixo` also holds in the
        // original value, whose case the boundary must keep.
        std::string resto = campo.valor.substr(p + 9);
        std::string fronteira;
        if (!resto.empty() && resto[0] == '"') {
            const auto fecha = resto.find('"', 1);
            // Without a closing quote, the rest of the value is taken.
            fronteira = resto.substr(1, fecha == std::string::npos ? std::string::npos : fecha - 1);
        } else {
            fronteira = resto.substr(0, resto.find_first_of(" \t;"));
        }
        if (fronteira.empty()) return std::nullopt;
        return fronteira;
    }
    return std::nullopt;
}

std::string decodificar_valor(std::string_view valor) { return std::string(valor); }

}  // namespace correio::mbox
