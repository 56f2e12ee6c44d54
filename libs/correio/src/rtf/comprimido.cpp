/*
 * Unpacks RTF bodies stored behind a small header that gives sizes, a magic and a CRC.
 * ler_rtf_comprimido splits the value into header and payload, and rtf_descomprimido then chooses
 * by magic between a plain copy and descomprimir_lzfu. The decompressor rebuilds text from
 * literals and from references into a circular dictionary that starts out filled with common RTF
 * text.
 */
#include "correio/rtf/comprimido.hpp"

#include <algorithm>
#include <array>

#include "correio/bin/crc.hpp"
#include "correio/bin/cursor.hpp"

namespace correio::rtf {

namespace {

constexpr char PRESET[] =
    "{\\rtf1\\ansi\\mac\\deff0\\deftab720{\\fonttbl;}{\\f0\\fnil \\froman \\fswiss \\fmodern \\fscript "
    "\\fdecor MS Sans SerifSymbolArialTimes New RomanCourier{\\colortbl\\red0\\green0\\blue0\r\n"
    "\\par \\pard\\plain\\f0\\fs20\\b\\i\\u\\tab\\tx";
// The text's length is also the first write position, so one changed character would shift what
// references point to.
static_assert(sizeof(PRESET) - 1 == 207);

}  // namespace

const std::string_view DICIONARIO_INICIAL{PRESET, sizeof(PRESET) - 1};

// Covers the payload without the header. Neither parsing nor decompression calls it, so a mismatch
// does not stop them.
bool RtfComprimido::crc_confere() const { return bin::crc_pst(carga) == cabecalho.dwCRC; }

std::optional<RtfComprimido> ler_rtf_comprimido(Bytes valor) {
    bin::Cursor cursor(valor);
    CabecalhoRtf cabecalho;
    cabecalho.cbSize = cursor.u32();
    cabecalho.cbRawSize = cursor.u32();
    cabecalho.dwMagic = cursor.u32();
    cabecalho.dwCRC = cursor.u32();
    // cbSize counts the bytes after itself; a larger one than the value is clipped.
    const uint64_t fim = std::min<uint64_t>(valor.size(), uint64_t{cabecalho.cbSize} + 4);
    // Keeps the subtraction below from wrapping. The sum above is 64-bit for a like reason: a
    // cbSize of 0xFFFFFFFF plus 4 would wrap to 3 in 32 bits.
    if (fim < TAMANHO_CABECALHO_RTF) return std::nullopt;
    const Bytes carga = cursor.fatia(fim - TAMANHO_CABECALHO_RTF);
    if (!cursor.ok()) return std::nullopt;
    return RtfComprimido{cabecalho, carga};
}

std::vector<std::byte> descomprimir_lzfu(Bytes carga, uint32_t limite) {
    std::array<std::byte, TAMANHO_DICIONARIO> dicionario{};
    for (size_t i = 0; i < DICIONARIO_INICIAL.size(); ++i) {
        dicionario[i] = static_cast<std::byte>(DICIONARIO_INICIAL[i]);
    }
    size_t escrita = DICIONARIO_INICIAL.size();

    // cbRawSize comes from the file: never reserve more than the payload can produce.
    std::vector<std::byte> saida;
    saida.reserve(static_cast<size_t>(std::min<uint64_t>(limite, carga.size() * EXPANSAO_MAXIMA_LZFU)));

    size_t pos = 0;
    while (pos < carga.size() && saida.size() < limite) {
        const auto controle = std::to_integer<unsigned>(carga[pos++]);
        for (unsigned bit = 0; bit < 8; ++bit) {
            // Input may end in the middle of a group of eight, so both limits are tested before
            // each item and the output so far is returned.
            if (pos >= carga.size() || saida.size() >= limite) return saida;
            if ((controle & (1u << bit)) == 0) {
                saida.push_back(carga[pos]);
                dicionario[escrita] = carga[pos];
                escrita = (escrita + 1) % TAMANHO_DICIONARIO;
                ++pos;
                continue;
            }
            if (carga.size() - pos < 2) return saida;
            const unsigned referencia =
                (std::to_integer<unsigned>(carga[pos]) << 8) | std::to_integer<unsigned>(carga[pos + 1]);
            pos += 2;
            // The upper 12 bits are a dictionary position, the lower 4 a length less 2, so runs
            // are 2 to 17 bytes long. Bytes 0x12 0x34 give position 0x123 (291) and length 6.
            const size_t deslocamento = referencia >> 4;
            const size_t comprimento = (referencia & 0x0F) + 2;
            // A reference to the write position itself marks the end of the stream. As the very
            // first item, 0x0CF0 does so, since 0x0CF is 207.
            if (deslocamento == escrita) return saida;
            for (size_t k = 0; k < comprimento && saida.size() < limite; ++k) {
                // Read one byte at a time: a run may overlap what it has just written.
                const std::byte b = dicionario[(deslocamento + k) % TAMANHO_DICIONARIO];
                saida.push_back(b);
                dicionario[escrita] = b;
                escrita = (escrita + 1) % TAMANHO_DICIONARIO;
            }
        }
    }
    return saida;
}

std::optional<std::vector<std::byte>> rtf_descomprimido(Bytes valor) {
    const auto rtf = ler_rtf_comprimido(valor);
    if (!rtf) return std::nullopt;
    const auto& cab = rtf->cabecalho;
    if (cab.dwMagic == MAGICO_MELA) {
        // cbRawSize may claim more than the payload holds, so the smaller of the two is copied.
        const size_t n = static_cast<size_t>(std::min<uint64_t>(rtf->carga.size(), cab.cbRawSize));
        return std::vector<std::byte>(rtf->carga.begin(), rtf->carga.begin() + static_cast<std::ptrdiff_t>(n));
    }
    if (cab.dwMagic == MAGICO_LZFU) return descomprimir_lzfu(rtf->carga, cab.cbRawSize);
    return std::nullopt;
}

}  // namespace correio::rtf
