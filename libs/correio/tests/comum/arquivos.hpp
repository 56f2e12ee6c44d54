// Shared by the engine's tests: files as bytes or text, and their digests.
#pragma once

#include <openssl/evp.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace correio::teste {

// A file that cannot be opened gives an empty text, just like an empty file, so the result alone
// does not tell them apart. Binary mode keeps the bytes unchanged.
inline std::string ler_texto(const std::filesystem::path& caminho) {
    std::ifstream entrada(caminho, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>());
}

inline std::vector<std::byte> ler_arquivo(const std::filesystem::path& caminho) {
    const std::string texto = ler_texto(caminho);
    std::vector<std::byte> bytes(texto.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!texto.empty()) std::memcpy(bytes.data(), texto.data(), texto.size());
    return bytes;
}

// SHA-256 as 64 lower-case hexadecimal digits.
inline std::string sha256_hex(std::span<const std::byte> dados) {
    // Room for the largest digest; the call sets `tamanho` to the real length, 32 for SHA-256.
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    EVP_Digest(dados.data(), dados.size(), resumo, &tamanho, EVP_sha256(), nullptr);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string texto;
    for (unsigned i = 0; i < tamanho; ++i) {
        // High half first: the byte 0x5A becomes "5a".
        texto.push_back(HEX[resumo[i] >> 4]);
        texto.push_back(HEX[resumo[i] & 15]);
    }
    return texto;
}

}  // namespace correio::teste
