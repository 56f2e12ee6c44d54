/*
 * Finds an encoding by its label and turns bytes in that encoding into UTF-8. A label is trimmed,
 * lower-cased and looked up to give a Codificacao, which serves as an index into CODIFICACOES;
 * decoding reads that row and hands the bytes to the decoder its type names. The variant with a
 * byte order mark lets the mark overrule the encoding asked for. Single-byte encodings share one
 * decoder, fed by tables worked out at compile time. Decoding reports no errors to the caller, and
 * no state is kept between calls.
 */
#include "correio/codificacao.hpp"

#include <algorithm>

#include "codificacao/decodificadores.hpp"
#include "codificacao/tabelas_geradas.hpp"

namespace correio {

using namespace codificacao_interna;

// The named constants are bare indices into the table. Should its rows move, the build stops here
// instead of decoding with the wrong row.
static_assert(CODIFICACOES[UTF_8.indice()].nome == "UTF-8");
static_assert(CODIFICACOES[WINDOWS_1252.indice()].nome == "windows-1252");
static_assert(CODIFICACOES[UTF_16BE.indice()].nome == "UTF-16BE");
static_assert(CODIFICACOES[UTF_16LE.indice()].nome == "UTF-16LE");

namespace {

// No label of the standard is longer; anything longer is not one.
constexpr size_t ROTULO_MAX = 32;

// Narrower than the white space of aparar: the vertical tab and everything outside ASCII do not
// count.
bool espaco_ascii(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

constexpr TabelaUtf8 em_utf8(const std::array<char16_t, 128>& altos) {
    TabelaUtf8 tabela{};
    for (size_t i = 0; i < altos.size(); ++i) {
        char32_t p = altos[i];  // never below 0x80, never a surrogate in these tables
        auto& seq = tabela[i];
        // A char16_t needs three bytes at most. U+00E9 becomes C3 A9 with length 2, and U+20AC
        // becomes E2 82 AC with length 3.
        if (p < 0x800) {
            // The unused third byte is still filled, because decodificar_um_byte copies three
            // bytes each time and then advances by the length.
            seq = {static_cast<char>(0xC0 | (p >> 6)), static_cast<char>(0x80 | (p & 0x3F)), 0, 2};
        } else {
            seq = {static_cast<char>(0xE0 | (p >> 12)), static_cast<char>(0x80 | ((p >> 6) & 0x3F)),
                   static_cast<char>(0x80 | (p & 0x3F)), 3};
        }
    }
    return tabela;
}

constexpr auto gerar_tabelas_utf8() {
    std::array<TabelaUtf8, TABELAS_UM_BYTE.size()> tabelas{};
    // Row t here matches row t of TABELAS_UM_BYTE, so the `tabela` of an entry can index the
    // finished tables.
    for (size_t t = 0; t < tabelas.size(); ++t) tabelas[t] = em_utf8(TABELAS_UM_BYTE[t]);
    return tabelas;
}

// Built by the compiler, so decoding a byte is one table look-up.
constexpr auto TABELAS_UTF8 = gerar_tabelas_utf8();

}  // namespace

std::string_view Codificacao::nome() const {
    return indice_ < CODIFICACOES.size() ? CODIFICACOES[indice_].nome : std::string_view{};
}

std::optional<Codificacao> codificacao_por_rotulo(std::string_view rotulo) {
    while (!rotulo.empty() && espaco_ascii(rotulo.front())) rotulo.remove_prefix(1);
    while (!rotulo.empty() && espaco_ascii(rotulo.back())) rotulo.remove_suffix(1);
    // This must come after the trimming, so that padding does not count, and before the copy,
    // which would otherwise overrun the fixed buffer.
    if (rotulo.empty() || rotulo.size() > ROTULO_MAX) return std::nullopt;
    char minusculo[ROTULO_MAX];
    for (size_t i = 0; i < rotulo.size(); ++i) {
        char c = rotulo[i];
        minusculo[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    }
    std::string_view chave{minusculo, rotulo.size()};
    // The binary search relies on ROTULOS being sorted by byte value with its labels in lower
    // case; an entry out of order could be missed.
    auto achado = std::lower_bound(ROTULOS.begin(), ROTULOS.end(), chave,
                                   [](const Rotulo& r, std::string_view k) { return r.rotulo < k; });
    // lower_bound gives the first label not below the key, which may be a different one, hence the
    // test for equality.
    if (achado == ROTULOS.end() || achado->rotulo != chave) return std::nullopt;
    return Codificacao{achado->indice};
}

std::string decodificar(Codificacao codificacao, std::string_view bytes) {
    std::string destino;
    // An index outside the table gives an empty text, the same as empty input does.
    if (codificacao.indice() >= CODIFICACOES.size()) return destino;
    const Entrada& entrada = CODIFICACOES[codificacao.indice()];
    switch (entrada.tipo) {
        case Tipo::Utf8: decodificar_utf8(bytes, destino); break;
        case Tipo::Utf16le: decodificar_utf16(bytes, false, destino); break;
        case Tipo::Utf16be: decodificar_utf16(bytes, true, destino); break;
        case Tipo::UmByte: decodificar_um_byte(bytes, TABELAS_UTF8[entrada.tabela], destino); break;
        case Tipo::Gb18030: decodificar_gb18030(bytes, destino); break;
        case Tipo::Big5: decodificar_big5(bytes, destino); break;
        case Tipo::EucJp: decodificar_euc_jp(bytes, destino); break;
        case Tipo::Iso2022Jp: decodificar_iso_2022_jp(bytes, destino); break;
        case Tipo::ShiftJis: decodificar_shift_jis(bytes, destino); break;
        case Tipo::EucKr: decodificar_euc_kr(bytes, destino); break;
        // The standard's stand-in for encodings unsafe to decode: any input is one error.
        case Tipo::Substituicao:
            // Input of whatever length gives a single U+FFFD, and empty input stays empty.
            if (!bytes.empty()) destino = "\xEF\xBF\xBD";
            break;
        case Tipo::DefinidaPeloUsuario: decodificar_definida_pelo_usuario(bytes, destino); break;
    }
    return destino;
}

std::string decodificar(Codificacao codificacao, std::span<const std::byte> bytes) {
    return decodificar(codificacao, como_texto(bytes));
}

// A mark at the start wins over `codificacao` and is cut off before decoding: FF FE 41 00 is read
// as UTF-16LE and gives "A", even when UTF-8 was asked for. The three marks differ in their first
// bytes, so the order of the tests does not matter.
std::string decodificar_com_bom(Codificacao codificacao, std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return decodificar(UTF_8, bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return decodificar(UTF_16LE, bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF")) return decodificar(UTF_16BE, bytes.substr(2));
    return decodificar(codificacao, bytes);
}

std::string decodificar_com_bom(Codificacao codificacao, std::span<const std::byte> bytes) {
    return decodificar_com_bom(codificacao, como_texto(bytes));
}

// Goes straight to the UTF-8 decoder without a table look-up, and has no failure result, so
// ler_cabecalhos can use it on raw header bytes.
std::string utf8_com_perdas(std::string_view bytes) {
    std::string destino;
    decodificar_utf8(bytes, destino);
    return destino;
}

std::string utf8_com_perdas(std::span<const std::byte> bytes) { return utf8_com_perdas(como_texto(bytes)); }

}  // namespace correio
