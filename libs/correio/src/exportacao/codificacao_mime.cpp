#include "correio/exportacao/codificacao_mime.hpp"

#include <vector>

#include "correio/codificacao.hpp"
#include "correio/exportacao/utf8.hpp"

namespace correio::exportacao {

namespace {

constexpr char HEX[] = "0123456789ABCDEF";
constexpr char ALFABETO_BASE64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Characters of a quoted-printable output line before the "=" of a soft break.
constexpr size_t COLUNAS_QP = 75;
// Bytes of header text one encoded word holds, and the longest text left plain.
constexpr size_t BYTES_POR_PALAVRA = 45;
constexpr size_t TEXTO_SIMPLES_MAX = 900;
// A parameter line longer than this is split into RFC 2231 sections.
constexpr size_t LINHA_PARAMETRO_MAX = 78;
constexpr size_t SECAO_PARAMETRO = 60;

std::string_view como_texto_de(std::span<const std::byte> dados) { return correio::como_texto(dados); }

void acrescentar_hex(std::string& saida, unsigned char byte) {
    saida += '=';
    saida += HEX[byte >> 4];
    saida += HEX[byte & 15];
}

bool precisa_escape_qp(std::string_view linha, size_t i) {
    const auto byte = static_cast<unsigned char>(linha[i]);
    const bool ultimo = i + 1 == linha.size();
    if (byte == '=') return true;
    if (byte == ' ' || byte == '\t') return ultimo;
    if (i == 0 && byte == '.') return true;
    if (i == 0 && byte == 'F' && linha.starts_with("From ")) return true;
    return byte < 0x21 || byte > 0x7E;
}

void codificar_linha_qp(std::string_view linha, std::string& saida) {
    size_t coluna = 0;
    for (size_t i = 0; i < linha.size(); ++i) {
        const bool escape = precisa_escape_qp(linha, i);
        const size_t largura = escape ? 3 : 1;
        if (coluna + largura > COLUNAS_QP) {
            saida += "=\r\n";
            coluna = 0;
        }
        if (escape) {
            acrescentar_hex(saida, static_cast<unsigned char>(linha[i]));
        } else {
            saida += linha[i];
        }
        coluna += largura;
    }
}

bool nao_reservado_2231(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$&+-.^_|~`").find(static_cast<char>(c)) != std::string_view::npos;
}

// The percent-encoded pieces of a value, each "%XX" or one plain byte, so
// that sections are cut between pieces, never inside an escape.
std::vector<std::string> pedacos_2231(std::string_view valor) {
    std::vector<std::string> pedacos;
    pedacos.reserve(valor.size());
    for (char c : valor) {
        const auto byte = static_cast<unsigned char>(c);
        if (nao_reservado_2231(byte)) {
            pedacos.emplace_back(1, c);
        } else {
            pedacos.push_back({'%', HEX[byte >> 4], HEX[byte & 15]});
        }
    }
    return pedacos;
}

// `nome`*0*=..., `nome`*1*=..., each section on a line of its own.
std::string secoes_2231(std::string_view nome, std::string_view valor) {
    std::string saida;
    std::string secao = "UTF-8''";
    unsigned numero = 0;
    const auto fechar = [&](bool ultima) {
        saida += "\r\n\t";
        saida += nome;
        saida += '*';
        saida += std::to_string(numero++);
        saida += "*=";
        saida += secao;
        if (!ultima) saida += ';';
        secao.clear();
    };
    for (const auto& pedaco : pedacos_2231(valor)) {
        if (secao.size() + pedaco.size() > SECAO_PARAMETRO) fechar(false);
        secao += pedaco;
    }
    fechar(true);
    return saida;
}

// An ASCII value too long for one line, in quoted RFC 2231 sections without encoding.
std::string secoes_2231_ascii(std::string_view nome, std::string_view valor) {
    std::string saida;
    unsigned numero = 0;
    for (size_t inicio = 0; inicio < valor.size() || numero == 0; inicio += SECAO_PARAMETRO) {
        if (numero > 0) saida += ';';
        saida += "\r\n\t";
        saida += nome;
        saida += '*';
        saida += std::to_string(numero++);
        saida += "=\"";
        saida += valor.substr(inicio, SECAO_PARAMETRO);
        saida += '"';
    }
    return saida;
}

}  // namespace

std::string trocar_controles(std::string_view texto, char substituto) {
    std::string saida;
    saida.reserve(texto.size());
    for (size_t i = 0; i < texto.size();) {
        const char32_t c = nucleo::ler_ponto(texto, i);
        if (e_controle(c)) {
            saida += substituto;
        } else {
            nucleo::acrescentar_utf8(saida, c);
        }
    }
    return saida;
}

std::string codificar_qp(std::string_view dados) {
    std::string saida;
    saida.reserve(dados.size() + dados.size() / 8);
    size_t inicio = 0;
    while (true) {
        const size_t lf = dados.find('\n', inicio);
        std::string_view linha = dados.substr(inicio, lf == std::string_view::npos ? std::string_view::npos : lf - inicio);
        // A CR at the end of a line, or of the text, is a line end like LF.
        const bool fim_cr = linha.ends_with('\r');
        if (fim_cr) linha.remove_suffix(1);
        codificar_linha_qp(linha, saida);
        if (lf == std::string_view::npos) {
            if (fim_cr) saida += "\r\n";
            break;
        }
        saida += "\r\n";
        inicio = lf + 1;
    }
    return saida;
}

std::string codificar_qp(std::span<const std::byte> dados) { return codificar_qp(como_texto_de(dados)); }

void acrescentar_base64(std::string& saida, std::span<const std::byte> bytes) {
    const std::string_view dados = como_texto_de(bytes);
    const size_t inicio = saida.size();
    saida.resize(inicio + (dados.size() + 2) / 3 * 4);
    char* destino = saida.data() + inicio;
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(dados[k])); };
    size_t i = 0;
    for (; i + 3 <= dados.size(); i += 3) {
        const uint32_t grupo = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        *destino++ = ALFABETO_BASE64[grupo >> 18];
        *destino++ = ALFABETO_BASE64[(grupo >> 12) & 63];
        *destino++ = ALFABETO_BASE64[(grupo >> 6) & 63];
        *destino++ = ALFABETO_BASE64[grupo & 63];
    }
    const size_t resto = dados.size() - i;
    if (resto > 0) {
        const uint32_t grupo = byte(i) << 16 | (resto == 2 ? byte(i + 1) << 8 : 0);
        *destino++ = ALFABETO_BASE64[grupo >> 18];
        *destino++ = ALFABETO_BASE64[(grupo >> 12) & 63];
        *destino++ = resto == 2 ? ALFABETO_BASE64[(grupo >> 6) & 63] : '=';
        *destino++ = '=';
    }
}

namespace {
// Base64 body lines of 76 characters.
constexpr size_t BYTES_POR_LINHA_BASE64 = 57;
}  // namespace

void acrescentar_corpo_base64(std::string& saida, std::span<const std::byte> dados) {
    for (size_t i = 0; i < dados.size(); i += BYTES_POR_LINHA_BASE64) {
        if (i > 0) saida += "\r\n";
        acrescentar_base64(saida, dados.subspan(i, std::min(BYTES_POR_LINHA_BASE64, dados.size() - i)));
    }
}

size_t tamanho_corpo_base64(size_t bytes) {
    if (bytes == 0) return 0;
    const size_t linhas = (bytes + BYTES_POR_LINHA_BASE64 - 1) / BYTES_POR_LINHA_BASE64;
    return (bytes + 2) / 3 * 4 + 2 * (linhas - 1);
}

std::string codificar_base64(std::string_view dados) {
    std::string saida;
    acrescentar_base64(saida, std::as_bytes(std::span(dados.data(), dados.size())));
    return saida;
}

std::string codificar_base64(std::span<const std::byte> dados) { return codificar_base64(como_texto_de(dados)); }

std::string palavra_codificada(std::string_view texto) {
    const std::string limpo = trocar_controles(texto, ' ');
    if (e_ascii(limpo) && limpo.find("=?") == std::string::npos && limpo.size() <= TEXTO_SIMPLES_MAX) return limpo;

    std::string saida;
    const auto palavra = [&](std::string_view pedaco) {
        if (!saida.empty()) saida += "\r\n ";
        saida += "=?UTF-8?B?";
        saida += codificar_base64(pedaco);
        saida += "?=";
    };
    size_t inicio = 0;
    size_t i = 0;
    while (i < limpo.size()) {
        size_t fim = i;
        nucleo::ler_ponto(limpo, fim);
        if (fim - inicio >= BYTES_POR_PALAVRA + 1) {
            palavra(std::string_view(limpo).substr(inicio, i - inicio));
            inicio = i;
        }
        i = fim;
    }
    if (i > inicio) palavra(std::string_view(limpo).substr(inicio, i - inicio));
    return saida;
}

std::string dobrar_cabecalho(std::string_view nome, std::string_view valor) {
    std::string limpo = trocar_controles(valor, '_');
    std::string saida = "\r\n\t";
    saida += nome;
    if (e_ascii(limpo)) {
        for (char& c : limpo) {
            if (c == '\\') c = '_';
            if (c == '"') c = '\'';
        }
        // Past the line limit only sections keep the header valid.
        if (1 + nome.size() + 3 + limpo.size() + 1 > LINHA_CABECALHO_MAX) return secoes_2231_ascii(nome, limpo);
        saida += "=\"";
        saida += limpo;
        saida += '"';
        return saida;
    }

    // Encoded words for the clients that know no RFC 2231; they may stand on
    // several lines inside the quotes, as no single line may pass the limit.
    std::string palavras = palavra_codificada(limpo);
    std::string juntas;
    size_t coluna = 1 + nome.size() + 2;
    for (size_t inicio = 0; inicio < palavras.size();) {
        size_t fim = palavras.find("\r\n ", inicio);
        const std::string_view palavra =
            std::string_view(palavras).substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        if (coluna + palavra.size() + 2 > LINHA_CABECALHO_MAX) {
            juntas += "\r\n ";
            coluna = 1;
        }
        juntas += palavra;
        coluna += palavra.size();
        inicio = fim == std::string::npos ? palavras.size() : fim + 3;
    }
    saida += "=\"";
    saida += juntas;
    saida += "\";";

    std::string simples = "\r\n\t";
    simples += nome;
    simples += "*=UTF-8''";
    for (const auto& pedaco : pedacos_2231(limpo)) simples += pedaco;
    if (simples.size() - 2 <= LINHA_PARAMETRO_MAX) {
        saida += simples;
    } else {
        saida += secoes_2231(nome, limpo);
    }
    return saida;
}

std::string citar_frase(std::string_view nome) {
    const std::string limpo = trocar_controles(nome, ' ');
    if (!e_ascii(limpo)) return palavra_codificada(limpo);
    std::string saida = "\"";
    for (char c : limpo) {
        if (c == '\\' || c == '"') saida += '\\';
        saida += c;
    }
    saida += '"';
    return saida;
}

}  // namespace correio::exportacao
