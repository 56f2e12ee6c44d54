/*
 * Finds, replaces and converts properties, each a name, a type and raw little-endian bytes.
 * Lookups return the first match as a pointer into the caller's list, which a later
 * definir_propriedade may invalidate by growing the vector. Text leaves here as UTF-8 whichever
 * string type it was stored in, and the converters return nothing for a type they do not handle.
 * The hash at the end lets names serve as keys in unordered containers.
 */
#include "correio/pst/ltp/propriedade.hpp"

#include "correio/codificacao.hpp"
#include "correio/bin/leitor.hpp"
#include "nucleo/utf8.hpp"

#include <algorithm>

namespace correio::pst {

const Propriedade* primeira_propriedade(std::span<const Propriedade> lista, uint16_t id) {
    for (const auto& p : lista) {
        if (p.nome.e_id(id)) return &p;
    }
    return nullptr;
}

const Propriedade* primeira_propriedade(std::span<const Propriedade> lista, const NomePropriedade& nome) {
    for (const auto& p : lista) {
        if (p.nome == nome) return &p;
    }
    return nullptr;
}

// Replacing in place keeps the property's position. Later duplicates of the name stay in the list,
// but primeira_propriedade stops before reaching them.
void definir_propriedade(std::vector<Propriedade>& lista, Propriedade nova) {
    for (auto& p : lista) {
        if (p.nome == nova.nome) {
            p = std::move(nova);
            return;
        }
    }
    lista.push_back(std::move(nova));
}

// The bytes 41 00 00 00 00 give "A": the size 5 is rounded down to 4, then one zero unit is cut. A
// zero unit before other text stays.
std::string utf16_para_texto(std::span<const std::byte> bytes) {
    // An odd last byte and trailing zero units are not part of the text.
    size_t fim = bytes.size() & ~size_t{1};
    while (fim >= 2 && bytes[fim - 1] == std::byte{0} && bytes[fim - 2] == std::byte{0}) fim -= 2;
    std::string texto;
    nucleo::acrescentar_utf16(texto, como_texto(bytes.first(fim)));
    return texto;
}

std::vector<std::byte> texto_para_utf16(std::string_view texto) {
    std::vector<std::byte> saida;
    // Two bytes per input byte is enough: sequences of one to three bytes give one unit, and four
    // bytes give two.
    saida.reserve(texto.size() * 2);
    auto unidade = [&](uint32_t u) {
        saida.push_back(static_cast<std::byte>(u & 0xFF));
        saida.push_back(static_cast<std::byte>((u >> 8) & 0xFF));
    };
    // The text is UTF-8; a malformed sequence becomes U+FFFD.
    const std::string limpo = utf8_com_perdas(texto);
    for (size_t i = 0; i < limpo.size();) {
        const auto c = static_cast<unsigned char>(limpo[i]);
        uint32_t ponto = c;
        size_t n = 1;
        // The lead byte gives the length and the top bits, and each following byte adds six more.
        // For E2 82 AC, n is 3 and ponto goes from 0x2 to 0x82 to 0x20AC.
        if (c >= 0xF0) {
            n = 4;
            ponto = c & 0x07;
        } else if (c >= 0xE0) {
            n = 3;
            ponto = c & 0x0F;
        } else if (c >= 0xC0) {
            n = 2;
            ponto = c & 0x1F;
        }
        for (size_t k = 1; k < n && i + k < limpo.size(); ++k) {
            ponto = (ponto << 6) | (static_cast<unsigned char>(limpo[i + k]) & 0x3F);
        }
        i += n;
        if (ponto >= 0x10000) {
            // Code points beyond 16 bits need a surrogate pair: U+1F600 leaves 0xF600, which
            // splits into D83D and DE00.
            ponto -= 0x10000;
            unidade(0xD800 + (ponto >> 10));
            unidade(0xDC00 + (ponto & 0x3FF));
        } else {
            unidade(ponto);
        }
    }
    return saida;
}

std::optional<std::string> propriedade_para_texto(const Propriedade& propriedade) {
    if (propriedade.tipo == PT_UNICODE) return utf16_para_texto(propriedade.valor);
    if (propriedade.tipo != PT_STRING8) return std::nullopt;
    std::span<const std::byte> bytes(propriedade.valor);
    // Unlike the UTF-16 case, an 8-bit string ends at its first zero byte, wherever that is;
    // without one, all bytes are used.
    const auto nul = std::find(bytes.begin(), bytes.end(), std::byte{0});
    bytes = bytes.first(static_cast<size_t>(nul - bytes.begin()));
    // The store's code page is not consulted: 8-bit strings are read as windows-1252.
    static const auto cp1252 = codificacao_por_rotulo("windows-1252");
    if (!cp1252) return utf8_com_perdas(bytes);
    return decodificar(*cp1252, bytes);
}

std::optional<std::string> assunto_da_mensagem(std::span<const Propriedade> lista) {
    const Propriedade* assunto = primeira_propriedade(lista, 0x0037);
    if (assunto == nullptr) return std::nullopt;
    auto texto = propriedade_para_texto(*assunto);
    if (!texto) return std::nullopt;
    // A leading U+0001 and the character after it are the subject prefix marker.
    if (texto->starts_with("\x01")) {
        size_t fim = 1;
        // The text is UTF-8 by now, so the marker's second character may take several bytes and
        // must go whole. "\x01\x05Re: Hi" loses two bytes and becomes "Re: Hi"; a lone U+0001
        // leaves an empty subject.
        if (fim < texto->size()) {
            const auto c = static_cast<unsigned char>((*texto)[fim]);
            fim += c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        }
        texto->erase(0, std::min(fim, texto->size()));
    }
    return texto;
}

std::optional<int64_t> valor_inteiro(const Propriedade& propriedade) {
    const bin::Leitor l(propriedade.valor);
    switch (propriedade.tipo) {
        case PT_SHORT:
            // Going through the signed type keeps negative values: FF FF becomes -1, not 65535. A
            // value too short for its type yields nothing.
            if (auto v = l.u16(0)) return static_cast<int16_t>(*v);
            break;
        case PT_LONG:
        case PT_ERROR:
            if (auto v = l.u32(0)) return static_cast<int32_t>(*v);
            break;
        case PT_BOOLEAN:
            if (auto v = l.u8(0)) return *v;
            break;
        case PT_I8:
            if (auto v = l.u64(0)) return static_cast<int64_t>(*v);
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace correio::pst

size_t std::hash<correio::pst::NomePropriedade>::operator()(const correio::pst::NomePropriedade& nome) const noexcept {
    using namespace correio::pst;
    // Starting from the variant's index makes the kind of name part of the hash. What is mixed in
    // must agree with operator==, since equal names have to hash alike.
    size_t h = nome.valor.index() * 0x9E3779B97F4A7C15ull;
    auto mistura = [&h](size_t v) { h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    auto guid = [&](const Guid& g) {
        for (auto b : g) mistura(std::to_integer<size_t>(b));
    };
    if (const auto* i = std::get_if<NomePropriedade::Id>(&nome.valor)) {
        mistura(i->id);
    } else if (const auto* n = std::get_if<NomePropriedade::Numero>(&nome.valor)) {
        guid(n->guid);
        mistura(n->lid);
    } else if (const auto* t = std::get_if<NomePropriedade::Texto>(&nome.valor)) {
        guid(t->guid);
        mistura(std::hash<std::string>{}(t->nome));
    }
    return h;
}
