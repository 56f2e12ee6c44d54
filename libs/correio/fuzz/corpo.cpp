// Fuzz entry point for the body of a PST message. The input is cut into a small
// property list: byte 0 chooses which properties exist and how the RTF is
// wrapped, bytes 1-2 give a code page, byte 3 the length of the PR_HTML value,
// the rest is PR_HTML followed by PR_RTF_COMPRESSED.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "correio/bin/escritor.hpp"
#include "correio/rtf/comprimido.hpp"
#include "correio/pst/corpo.hpp"

namespace {

using correio::pst::Propriedade;

constexpr uint8_t COM_PR_BODY = 0x01;
constexpr uint8_t HTML_COMO_TEXTO = 0x02;
constexpr uint8_t COM_PR_HTML = 0x04;
constexpr uint8_t COM_CPID = 0x08;
constexpr uint8_t RTF_EM_MELA = 0x10;   // the rest is RTF, given a MELA header
constexpr uint8_t RTF_EM_LZFU = 0x20;   // the rest is an LZFu payload, given a header
constexpr uint8_t RTF_COMO_TEXTO = 0x40;

Propriedade propriedade(uint16_t id, uint16_t tipo, std::vector<std::byte> valor) {
    return Propriedade{std::move(valor), correio::pst::NomePropriedade::Id{id}, tipo};
}

std::vector<std::byte> com_cabecalho(uint32_t magico, std::span<const std::byte> carga) {
    std::vector<std::byte> valor;
    correio::bin::acrescentar<uint32_t>(valor, static_cast<uint32_t>(carga.size() + 12));
    correio::bin::acrescentar<uint32_t>(valor, static_cast<uint32_t>(carga.size() * 4));
    correio::bin::acrescentar<uint32_t>(valor, magico);
    correio::bin::acrescentar<uint32_t>(valor, 0);
    valor.insert(valor.end(), carga.begin(), carga.end());
    return valor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (tamanho < 4) return 0;
    const std::span<const std::byte> entrada(reinterpret_cast<const std::byte*>(dados), tamanho);
    const uint8_t escolha = dados[0];
    const uint32_t pagina = dados[1] | (uint32_t{dados[2]} << 8);
    const size_t tamanho_html = std::min<size_t>(dados[3], tamanho - 4);
    const auto html = entrada.subspan(4, tamanho_html);
    const auto rtf = entrada.subspan(4 + tamanho_html);

    std::vector<Propriedade> lista;
    if (escolha & COM_PR_BODY) {
        lista.push_back(propriedade(correio::PR_BODY, correio::pst::PT_UNICODE, {html.begin(), html.end()}));
    }
    if (escolha & COM_PR_HTML) {
        const uint16_t tipo = (escolha & HTML_COMO_TEXTO) ? correio::pst::PT_UNICODE : correio::pst::PT_BINARY;
        lista.push_back(propriedade(correio::PR_HTML, tipo, {html.begin(), html.end()}));
    }
    if (escolha & COM_CPID) {
        std::vector<std::byte> valor;
        correio::bin::acrescentar<uint32_t>(valor, pagina);
        lista.push_back(propriedade(correio::PR_INTERNET_CPID, correio::pst::PT_LONG, valor));
    }
    std::vector<std::byte> valor_rtf(rtf.begin(), rtf.end());
    if (escolha & RTF_EM_MELA) {
        valor_rtf = com_cabecalho(correio::rtf::MAGICO_MELA, rtf);
    } else if (escolha & RTF_EM_LZFU) {
        valor_rtf = com_cabecalho(correio::rtf::MAGICO_LZFU, rtf);
    }
    const uint16_t tipo_rtf = (escolha & RTF_COMO_TEXTO) ? correio::pst::PT_UNICODE : correio::pst::PT_BINARY;
    lista.push_back(propriedade(correio::PR_RTF_COMPRESSED, tipo_rtf, std::move(valor_rtf)));

    const auto corpo = correio::pst::corpo_da_mensagem(lista);
    (void)corpo;
    return 0;
}
