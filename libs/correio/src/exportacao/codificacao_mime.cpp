#include "correio/exportacao/codificacao_mime.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "correio/codificacao.hpp"
#include "correio/exportacao/utf8.hpp"
#include "nucleo/processador.hpp"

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

// Bytes written as they are wherever they stand, save where a line starts
// or ends (see `literal_ate`).
constexpr auto LITERAIS_QP = [] {
    std::array<bool, 256> literais{};
    for (int byte = 0x21; byte <= 0x7E; ++byte) literais[static_cast<size_t>(byte)] = byte != '=';
    literais[' '] = literais['\t'] = true;
    return literais;
}();

// The end of the run of bytes from `i` on that go out as they are: a line's
// first byte is escaped when it is a dot or starts "From ", and a space or tab
// when it ends the line.
size_t literal_ate(std::string_view linha, size_t i) {
    if (i == 0 && (linha.starts_with('.') || linha.starts_with("From "))) return 0;
    size_t fim = i;
    while (fim < linha.size() && LITERAIS_QP[static_cast<unsigned char>(linha[fim])]) ++fim;
    if (fim == linha.size() && fim > i && (linha.back() == ' ' || linha.back() == '\t')) --fim;
    return fim;
}

// Runs of plain bytes are copied whole, cut only where the line is full.
void codificar_linha_qp(std::string_view linha, std::string& saida) {
    size_t coluna = 0;
    for (size_t i = 0; i < linha.size();) {
        const size_t fim = literal_ate(linha, i);
        while (i < fim) {
            if (coluna == COLUNAS_QP) {
                saida += "=\r\n";
                coluna = 0;
            }
            const size_t parte = std::min(fim - i, COLUNAS_QP - coluna);
            saida.append(linha.substr(i, parte));
            coluna += parte;
            i += parte;
        }
        if (i == linha.size()) break;
        if (coluna + 3 > COLUNAS_QP) {
            saida += "=\r\n";
            coluna = 0;
        }
        acrescentar_hex(saida, static_cast<unsigned char>(linha[i]));
        coluna += 3;
        ++i;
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

namespace {

#ifdef QUORIX_VBMI

// Sixteen groups of three bytes a step: vpermb puts each group's bytes in a
// 32-bit lane as b a c b, vpmultishiftqb takes the four 6-bit fields out of
// it, and a second vpermb looks them up in the alphabet. The last step loads
// and stores only the groups that are left. Gives the bytes it encoded, a
// multiple of three.
QUORIX_ALVO_VBMI size_t base64_vbmi(std::string_view dados, char* destino) {
    const __m512i alfabeto = _mm512_loadu_si512(ALFABETO_BASE64);
    const __m512i espalhar = _mm512_setr_epi32(0x01020001, 0x04050304, 0x07080607, 0x0a0b090a, 0x0d0e0c0d, 0x10110f10,
                                               0x13141213, 0x16171516, 0x191a1819, 0x1c1d1b1c, 0x1f201e1f, 0x22232122,
                                               0x25262425, 0x28292728, 0x2b2c2a2b, 0x2e2f2d2e);
    const __m512i campos = _mm512_set1_epi64(0x3036242a1016040a);
    const auto mascara = [](size_t bits) { return bits >= 64 ? ~__mmask64{0} : (__mmask64{1} << bits) - 1; };
    // The zero-masked forms with every lane on: the plain ones start from an
    // undefined register, which GCC 12 warns of.
    constexpr __mmask64 TODAS = ~__mmask64{0};
    size_t feitos = 0;
    while (dados.size() - feitos >= 3) {
        const size_t grupos = std::min<size_t>(16, (dados.size() - feitos) / 3);
        __m512i v = _mm512_maskz_loadu_epi8(mascara(grupos * 3), dados.data() + feitos);
        v = _mm512_maskz_multishift_epi64_epi8(TODAS, campos, _mm512_maskz_permutexvar_epi8(TODAS, espalhar, v));
        _mm512_mask_storeu_epi8(destino, mascara(grupos * 4), _mm512_maskz_permutexvar_epi8(TODAS, v, alfabeto));
        feitos += grupos * 3;
        destino += grupos * 4;
    }
    return feitos;
}

#endif

}  // namespace

namespace {

// Writes the base64 of `dados`, padded, at `destino`; gives the end of what it wrote.
char* base64_em(std::string_view dados, char* destino) {
    const auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(dados[k])); };
    size_t i = 0;
#ifdef QUORIX_VBMI
    if (nucleo::tem_avx512_vbmi()) {
        i = base64_vbmi(dados, destino);
        destino += i / 3 * 4;
    }
#endif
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
    return destino;
}

constexpr size_t CARACTERES_POR_LINHA_BASE64 = BYTES_POR_LINHA_BASE64 / 3 * 4;

}  // namespace

void acrescentar_base64(std::string& saida, std::span<const std::byte> bytes) {
    const std::string_view dados = como_texto_de(bytes);
    const size_t inicio = saida.size();
    saida.resize(inicio + (dados.size() + 2) / 3 * 4);
    base64_em(dados, saida.data() + inicio);
}

void acrescentar_corpo_base64(std::string& saida, std::span<const std::byte> dados) {
    CorpoBase64 corpo(saida);
    corpo.acrescentar(dados);
    corpo.terminar();
}

// Whole lines are laid out at once, each after the line end of the one before.
void CorpoBase64::escrever_linhas(const std::byte* dados, size_t linhas) {
    if (linhas == 0) return;
    const size_t inicio = saida_.size();
    const size_t fim = fim_de_linha_.size();
    saida_.resize(inicio + linhas * (CARACTERES_POR_LINHA_BASE64 + fim) - (comecou_ ? 0 : fim));
    char* destino = saida_.data() + inicio;
    for (size_t i = 0; i < linhas; ++i) {
        if (comecou_) destino = std::copy(fim_de_linha_.begin(), fim_de_linha_.end(), destino);
        comecou_ = true;
        destino = base64_em(como_texto_de(std::span(dados + i * BYTES_POR_LINHA_BASE64, BYTES_POR_LINHA_BASE64)),
                            destino);
    }
}

void CorpoBase64::acrescentar(std::span<const std::byte> dados) {
    if (guardados_ > 0) {
        const size_t faltam = std::min(BYTES_POR_LINHA_BASE64 - guardados_, dados.size());
        std::copy_n(dados.begin(), faltam, resto_.begin() + static_cast<std::ptrdiff_t>(guardados_));
        guardados_ += faltam;
        dados = dados.subspan(faltam);
        if (guardados_ < BYTES_POR_LINHA_BASE64) return;
        escrever_linhas(resto_.data(), 1);
        guardados_ = 0;
    }
    const size_t linhas = dados.size() / BYTES_POR_LINHA_BASE64;
    escrever_linhas(dados.data(), linhas);
    dados = dados.subspan(linhas * BYTES_POR_LINHA_BASE64);
    std::copy(dados.begin(), dados.end(), resto_.begin());
    guardados_ = dados.size();
}

void CorpoBase64::terminar() {
    if (guardados_ == 0) return;
    if (comecou_) saida_ += fim_de_linha_;
    comecou_ = true;
    acrescentar_base64(saida_, std::span(resto_).first(guardados_));
    guardados_ = 0;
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
