// The multi-byte East Asian decoders of the standard, step for step over its
// indexes. Where a sequence breaks on an ASCII byte, that byte is read again
// (so an error never swallows the next letter), and each error is one U+FFFD.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "codificacao/decodificadores.hpp"
#include "codificacao/indices_gerados.hpp"
#include "correio/codificacao.hpp"

namespace correio::codificacao_interna {

namespace {

constexpr char32_t ERRO = 0xFFFD;

uint8_t byte_em(std::string_view bytes, size_t i) { return static_cast<uint8_t>(bytes[i]); }
bool entre(uint8_t b, uint8_t menor, uint8_t maior) { return b >= menor && b <= maior; }

// The code point at `ponteiro` of an index, or nothing (0) past its end.
template <typename T, size_t N>
char32_t no_indice(const std::array<T, N>& indice, uint32_t ponteiro) {
    return ponteiro < N ? static_cast<char32_t>(indice[ponteiro]) : 0;
}

char32_t faixa_gb18030(uint32_t ponteiro) {
    if ((ponteiro > 39419 && ponteiro < 189000) || ponteiro > 1237575) return 0;
    if (ponteiro == 7457) return 0xE7C7;
    auto depois = std::upper_bound(FAIXAS_GB18030.begin(), FAIXAS_GB18030.end(), ponteiro,
                                   [](uint32_t p, const FaixaGb18030& f) { return p < f.ponteiro; });
    const FaixaGb18030& faixa = *(depois - 1);  // the first range starts at pointer 0
    return faixa.ponto + (ponteiro - faixa.ponteiro);
}

// A two-byte sequence whose code point is `ponto` (0 for none): the character,
// or an error after which an ASCII trail byte is read again. Gives the step to
// take back.
size_t fechar_par(char32_t ponto, uint8_t segundo, std::string& destino) {
    if (ponto != 0) {
        acrescentar_utf8(destino, ponto);
        return 0;
    }
    acrescentar_utf8(destino, ERRO);
    return segundo < 0x80 ? 1 : 0;
}

// The loop of the two-byte decoders: a lead byte waits for the next one.
// `sozinho` takes a byte with no lead waiting, writes what it stands for on
// its own and says whether it leads instead; `par` takes a lead and the byte
// after it and gives the step to take back. A lead left at the end is one error.
template <typename Sozinho, typename Par>
void decodificar_em_pares(std::string_view bytes, std::string& destino, Sozinho sozinho, Par par) {
    uint8_t lider = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = byte_em(bytes, i);
        if (lider != 0) {
            const uint8_t l = lider;
            lider = 0;
            i -= par(l, b);
        } else if (sozinho(b)) {
            lider = b;
        }
    }
    if (lider != 0) acrescentar_utf8(destino, ERRO);
}

// ASCII stands for itself and 0x81 to 0xFE lead, as in Big5 and EUC-KR.
bool ascii_ou_lider(uint8_t b, std::string& destino) {
    if (entre(b, 0x81, 0xFE)) return true;
    if (b < 0x80) destino.push_back(static_cast<char>(b));
    else acrescentar_utf8(destino, ERRO);
    return false;
}

}  // namespace

void decodificar_gb18030(std::string_view bytes, std::string& destino) {
    uint8_t primeiro = 0, segundo = 0, terceiro = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = byte_em(bytes, i);
        if (terceiro != 0) {
            char32_t ponto = 0;
            if (entre(b, 0x30, 0x39)) {
                ponto = faixa_gb18030((primeiro - 0x81u) * 12600u + (segundo - 0x30u) * 1260u +
                                      (terceiro - 0x81u) * 10u + (b - 0x30u));
            }
            primeiro = segundo = terceiro = 0;
            if (ponto != 0) {
                acrescentar_utf8(destino, ponto);
            } else {
                // The second, third and this byte are read again.
                acrescentar_utf8(destino, ERRO);
                i -= 3;
            }
        } else if (segundo != 0) {
            if (entre(b, 0x81, 0xFE)) {
                terceiro = b;
                continue;
            }
            acrescentar_utf8(destino, ERRO);
            primeiro = segundo = 0;
            i -= 2;  // the second and this byte are read again
        } else if (primeiro != 0) {
            if (entre(b, 0x30, 0x39)) {
                segundo = b;
                continue;
            }
            uint8_t lider = primeiro;
            primeiro = 0;
            char32_t ponto = 0;
            if (entre(b, 0x40, 0x7E) || entre(b, 0x80, 0xFE)) {
                uint32_t deslocamento = b < 0x7F ? 0x40 : 0x41;
                ponto = no_indice(INDICE_GB18030, (lider - 0x81u) * 190u + (b - deslocamento));
            }
            i -= fechar_par(ponto, b, destino);
        } else if (b < 0x80) {
            destino.push_back(static_cast<char>(b));
        } else if (b == 0x80) {
            acrescentar_utf8(destino, 0x20AC);
        } else if (entre(b, 0x81, 0xFE)) {
            primeiro = b;
        } else {
            acrescentar_utf8(destino, ERRO);
        }
    }
    if (primeiro != 0 || segundo != 0 || terceiro != 0) acrescentar_utf8(destino, ERRO);
}

void decodificar_big5(std::string_view bytes, std::string& destino) {
    const auto sozinho = [&destino](uint8_t b) { return ascii_ou_lider(b, destino); };
    decodificar_em_pares(bytes, destino, sozinho, [&destino](uint8_t l, uint8_t b) -> size_t {
        if (!(entre(b, 0x40, 0x7E) || entre(b, 0xA1, 0xFE))) return fechar_par(0, b, destino);
        const uint32_t ponteiro = (l - 0x81u) * 157u + (b - (b < 0x7F ? 0x40u : 0x62u));
        // Four pointers stand for a letter with a combining mark.
        switch (ponteiro) {
            case 1133: destino.append("\xC3\x8A\xCC\x84"); return 0;
            case 1135: destino.append("\xC3\x8A\xCC\x8C"); return 0;
            case 1164: destino.append("\xC3\xAA\xCC\x84"); return 0;
            case 1166: destino.append("\xC3\xAA\xCC\x8C"); return 0;
            default: return fechar_par(no_indice(INDICE_BIG5, ponteiro), b, destino);
        }
    });
}

void decodificar_euc_jp(std::string_view bytes, std::string& destino) {
    uint8_t lider = 0;
    bool jis0212 = false;
    for (size_t i = 0; i < bytes.size(); ++i) {
        uint8_t b = byte_em(bytes, i);
        if (lider == 0x8E && entre(b, 0xA1, 0xDF)) {
            lider = 0;
            acrescentar_utf8(destino, 0xFF61 - 0xA1 + b);
        } else if (lider == 0x8F && entre(b, 0xA1, 0xFE)) {
            jis0212 = true;
            lider = b;
        } else if (lider != 0) {
            uint8_t l = lider;
            lider = 0;
            char32_t ponto = 0;
            if (entre(l, 0xA1, 0xFE) && entre(b, 0xA1, 0xFE)) {
                uint32_t ponteiro = (l - 0xA1u) * 94u + (b - 0xA1u);
                ponto = jis0212 ? no_indice(INDICE_JIS0212, ponteiro) : no_indice(INDICE_JIS0208, ponteiro);
            }
            jis0212 = false;
            acrescentar_utf8(destino, ponto != 0 ? ponto : ERRO);
            if (!entre(b, 0xA1, 0xFE)) --i;  // a byte that cannot end the pair is read again
        } else if (b < 0x80) {
            destino.push_back(static_cast<char>(b));
        } else if (b == 0x8E || b == 0x8F || entre(b, 0xA1, 0xFE)) {
            lider = b;
        } else {
            acrescentar_utf8(destino, ERRO);
        }
    }
    if (lider != 0) acrescentar_utf8(destino, ERRO);
}

namespace {

// ISO-2022-JP switches between character sets by escape sequences.
class Iso2022Jp {
public:
    // Takes one byte; gives how many bytes, this one included, are to be read again.
    size_t passo(uint8_t b, std::string& destino) {
        switch (estado_) {
            case Estado::Ascii:
            case Estado::Romano:
                if (b == 0x1B) return iniciar_escape();
                saida_ = false;
                if (b > 0x7F || b == 0x0E || b == 0x0F) {
                    acrescentar_utf8(destino, ERRO);
                } else if (estado_ == Estado::Romano && b == 0x5C) {
                    acrescentar_utf8(destino, 0x00A5);
                } else if (estado_ == Estado::Romano && b == 0x7E) {
                    acrescentar_utf8(destino, 0x203E);
                } else {
                    destino.push_back(static_cast<char>(b));
                }
                return 0;
            case Estado::Katakana:
                if (b == 0x1B) return iniciar_escape();
                saida_ = false;
                acrescentar_utf8(destino, entre(b, 0x21, 0x5F) ? 0xFF61 - 0x21 + b : ERRO);
                return 0;
            case Estado::Lider:
                if (b == 0x1B) return iniciar_escape();
                saida_ = false;
                if (entre(b, 0x21, 0x7E)) {
                    lider_ = b;
                    estado_ = Estado::Segundo;
                } else {
                    acrescentar_utf8(destino, ERRO);
                }
                return 0;
            case Estado::Segundo: {
                if (b == 0x1B) {
                    acrescentar_utf8(destino, ERRO);
                    return iniciar_escape();
                }
                estado_ = Estado::Lider;
                char32_t ponto = 0;
                if (entre(b, 0x21, 0x7E)) ponto = no_indice(INDICE_JIS0208, (lider_ - 0x21u) * 94u + (b - 0x21u));
                acrescentar_utf8(destino, ponto != 0 ? ponto : ERRO);
                return 0;
            }
            case Estado::InicioEscape:
                if (b == 0x24 || b == 0x28) {
                    lider_ = b;
                    estado_ = Estado::Escape;
                    return 0;
                }
                voltar(destino);
                return 1;
            case Estado::Escape: {
                uint8_t l = lider_;
                lider_ = 0;
                std::optional<Estado> novo;
                if (l == 0x28 && b == 0x42) novo = Estado::Ascii;
                if (l == 0x28 && b == 0x4A) novo = Estado::Romano;
                if (l == 0x28 && b == 0x49) novo = Estado::Katakana;
                if (l == 0x24 && (b == 0x40 || b == 0x42)) novo = Estado::Lider;
                if (!novo) {
                    voltar(destino);
                    return 2;  // the byte after ESC and this one
                }
                estado_ = estado_saida_ = *novo;
                // Two escapes in a row with nothing between them are an error.
                if (saida_) acrescentar_utf8(destino, ERRO);
                saida_ = true;
                return 0;
            }
        }
        return 0;
    }

    // The end of the data inside a character or an escape is an error.
    void fim(std::string& destino) {
        if (estado_ == Estado::Segundo) {
            estado_ = Estado::Lider;
            acrescentar_utf8(destino, ERRO);
        } else if (estado_ == Estado::InicioEscape) {
            voltar(destino);
        } else if (estado_ == Estado::Escape) {
            uint8_t l = lider_;
            voltar(destino);
            passo(l, destino);
            fim(destino);
        }
    }

private:
    enum class Estado { Ascii, Romano, Katakana, Lider, Segundo, InicioEscape, Escape };

    size_t iniciar_escape() {
        estado_ = Estado::InicioEscape;
        return 0;
    }

    // A broken escape: an error, and back to the character set before it.
    void voltar(std::string& destino) {
        lider_ = 0;
        saida_ = false;
        estado_ = estado_saida_;
        acrescentar_utf8(destino, ERRO);
    }

    Estado estado_ = Estado::Ascii;
    Estado estado_saida_ = Estado::Ascii;
    uint8_t lider_ = 0;
    bool saida_ = false;  // set right after an escape sequence, until something is written
};

}  // namespace

void decodificar_iso_2022_jp(std::string_view bytes, std::string& destino) {
    Iso2022Jp decodificador;
    for (size_t i = 0; i < bytes.size(); ++i) {
        size_t de_novo = decodificador.passo(byte_em(bytes, i), destino);
        i -= de_novo;  // never before the ESC that began the sequence
    }
    decodificador.fim(destino);
}

void decodificar_shift_jis(std::string_view bytes, std::string& destino) {
    const auto sozinho = [&destino](uint8_t b) {
        if (entre(b, 0x81, 0x9F) || entre(b, 0xE0, 0xFC)) return true;
        if (b <= 0x80) acrescentar_utf8(destino, b);
        else if (entre(b, 0xA1, 0xDF)) acrescentar_utf8(destino, 0xFF61 - 0xA1 + b);
        else acrescentar_utf8(destino, ERRO);
        return false;
    };
    decodificar_em_pares(bytes, destino, sozinho, [&destino](uint8_t l, uint8_t b) -> size_t {
        if (!(entre(b, 0x40, 0x7E) || entre(b, 0x80, 0xFC))) return fechar_par(0, b, destino);
        const uint32_t ponteiro = (l - (l < 0xA0 ? 0x81u : 0xC1u)) * 188u + (b - (b < 0x7F ? 0x40u : 0x41u));
        // The standard gives this stretch of pointers to the private-use area.
        if (ponteiro >= 8836 && ponteiro <= 10715) {
            acrescentar_utf8(destino, 0xE000 - 8836 + ponteiro);
            return 0;
        }
        return fechar_par(no_indice(INDICE_JIS0208, ponteiro), b, destino);
    });
}

void decodificar_euc_kr(std::string_view bytes, std::string& destino) {
    const auto sozinho = [&destino](uint8_t b) { return ascii_ou_lider(b, destino); };
    decodificar_em_pares(bytes, destino, sozinho, [&destino](uint8_t l, uint8_t b) -> size_t {
        if (!entre(b, 0x41, 0xFE)) return fechar_par(0, b, destino);
        const char32_t ponto = no_indice(INDICE_EUC_KR, (l - 0x81u) * 190u + (b - 0x41u));
        acrescentar_utf8(destino, ponto != 0 ? ponto : ERRO);
        return 0;
    });
}

}  // namespace correio::codificacao_interna
