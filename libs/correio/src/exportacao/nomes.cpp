/*
 * Turns subjects and mail folder names into names a file system accepts. A subject loses forbidden
 * characters, surplus white space and trailing dots, and is limited in characters. A folder name
 * gets the same cleaning, then a numbered suffix until neither it nor its companion name is in
 * NomesUsados. That set holds lower-cased names, so lookups ignore case, and the caller has to
 * pass the same set for names that must differ.
 */
#include "correio/exportacao/nomes.hpp"

#include <algorithm>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "minusculas_geradas.hpp"
#include "nucleo/idioma.hpp"
#include "propriedades.hpp"
#include "correio/exportacao/utf8.hpp"

namespace correio::exportacao {

namespace {

constexpr size_t CARACTERES_DO_ASSUNTO = 60;
constexpr char32_t SIGMA = 0x3A3;

// The marks that turn text right to left or back: in a file name they make a
// file manager show "…gpj.exe" as "…exe.jpg".
bool controle_bidi(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool proibido_em_nome(char32_t c) {
    // The c < 0x80 test has to precede the cast: cut to one byte, U+013A would become 0x3A, a
    // colon, and be refused.
    return e_controle(c) || controle_bidi(c) ||
           (c < 0x80 && std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos);
}

std::string_view minuscula_de(char32_t c) {
    // The binary search needs MINUSCULAS sorted by `ponto`; an empty result tells the caller to
    // keep the character as it is.
    const auto it = std::lower_bound(MINUSCULAS.begin(), MINUSCULAS.end(), c,
                                     [](const Minuscula& m, char32_t p) { return m.ponto < p; });
    if (it == MINUSCULAS.end() || it->ponto != c) return {};
    return it->texto;
}

// A letter for the final-sigma rule: anything that is not ASCII punctuation,
// a digit, white space or the end.
bool letra_vizinha(char32_t c) {
    if (e_espaco_unicode(c) || e_controle(c)) return false;
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return true;
}

bool nome_reservado(std::string_view base) {
    // Windows reserves device names even with an extension, so "con.txt" is tested as "CON".
    std::string raiz(base.substr(0, base.find('.')));
    for (char& c : raiz) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (raiz == "CON" || raiz == "PRN" || raiz == "AUX" || raiz == "NUL") return true;
    return raiz.size() == 4 && (raiz.starts_with("COM") || raiz.starts_with("LPT")) && raiz[3] >= '0' && raiz[3] <= '9';
}

std::string base_da_pasta(const pst::PastaLida& pasta) {
    const auto nome = texto_da_propriedade(pasta.propriedades, PR_DISPLAY_NAME);
    const bool vazio = !nome || aparar(*nome).empty();
    if (!vazio) return nome_pelo_assunto(*nome);
    // These folders get the label for recovered items, other unnamed ones the label for a missing
    // name. Repeated labels are told apart later by the number added in nome_da_pasta.
    const bool raiz = pasta.nid == 0 || pasta.nid == pst::NID_RAIZ || (pasta.nid & 0x8000'0000u) != 0;
    return nucleo::traduzir(raiz ? "correio-pasta-recuperados" : "correio-pasta-sem-nome");
}

}  // namespace

bool NomesUsados::contem(std::string_view nome) const { return nomes_.contains(minusculas_unicode(nome)); }

void NomesUsados::reservar(std::string_view nome) { nomes_.insert(minusculas_unicode(nome)); }

std::string minusculas_unicode(std::string_view texto) {
    std::string saida;
    saida.reserve(texto.size());
    char32_t anterior = 0;
    for (size_t i = 0; i < texto.size();) {
        const char32_t c = nucleo::ler_ponto(texto, i);
        if (c < 0x80) {
            saida += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        } else if (c == SIGMA) {
            // `i` is already past the sigma; the copy `j` looks one character ahead without
            // consuming it. In "ΟΔΟΣ" the sigma follows a letter and meets the end, so it becomes
            // "ς"; a sigma at the start sees `anterior` as 0, a control, and becomes "σ".
            size_t j = i;
            const bool final = letra_vizinha(anterior) && (j >= texto.size() || !letra_vizinha(nucleo::ler_ponto(texto, j)));
            saida += final ? "\u03c2" : "\u03c3";
        } else if (const auto m = minuscula_de(c); !m.empty()) {
            saida += m;
        } else {
            nucleo::acrescentar_utf8(saida, c);
        }
        anterior = c;
    }
    return saida;
}

std::string nome_pelo_assunto(std::string_view assunto) {
    std::string juntos;
    bool espaco_pendente = false;
    size_t caracteres = 0;
    for (size_t i = 0; i < assunto.size() && caracteres < CARACTERES_DO_ASSUNTO;) {
        char32_t c = nucleo::ler_ponto(assunto, i);
        if (proibido_em_nome(c)) c = ' ';
        if (e_espaco_unicode(c)) {
            // Holding the space back drops leading and trailing ones and merges runs: "Re: a/b"
            // gives "Re a b".
            espaco_pendente = !juntos.empty();
            continue;
        }
        if (espaco_pendente) {
            juntos += ' ';
            espaco_pendente = false;
            // The space itself can fill the last place; the trim after the loop then removes it.
            if (++caracteres == CARACTERES_DO_ASSUNTO) break;
        }
        nucleo::acrescentar_utf8(juntos, c);
        ++caracteres;
    }
    while (!juntos.empty() && (juntos.back() == '.' || juntos.back() == ' ')) juntos.pop_back();
    if (juntos.empty()) return nucleo::traduzir("correio-sem-assunto");
    return juntos;
}

std::string nome_da_pasta(const pst::PastaLida& pasta, NomesUsados& usados, std::string_view extra) {
    std::string base = base_da_pasta(pasta);
    if (nome_reservado(base)) base += '_';
    // The first try has no suffix, so a second "Inbox" becomes "Inbox (2)".
    for (uint32_t numero = 1;; ++numero) {
        const std::string sufixo = numero == 1 ? std::string() : " (" + std::to_string(numero) + ")";
        // Room for the suffix and the companion name within the file system's limit.
        const size_t espaco = NOME_ARQUIVO_MAX - sufixo.size() - extra.size();
        std::string candidato(nucleo::cortar_utf8(base, espaco));
        candidato += sufixo;
        if (usados.contem(candidato)) continue;
        if (!extra.empty() && usados.contem(candidato + std::string(extra))) continue;
        usados.reservar(candidato);
        // Reserving the companion as well stops a later folder from taking that name.
        if (!extra.empty()) usados.reservar(candidato + std::string(extra));
        return candidato;
    }
}

}  // namespace correio::exportacao
