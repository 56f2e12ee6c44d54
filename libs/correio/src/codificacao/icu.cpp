// The multi-byte Asian encodings go through ICU; every byte sequence ICU cannot
// map becomes U+FFFD, as the standard's decoders do.
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <memory>

#include "codificacao/decodificadores.hpp"
#include "correio/codificacao.hpp"

namespace correio::codificacao_interna {

namespace {

constexpr size_t PEDACO_UTF16 = 16 * 1024;

// Where ICU's tables and the standard's indexes part ways.
struct Acertos {
    UChar byte_80 = 0xFFFD;       // the lone byte 0x80: the euro sign in GBK, U+0080 in Shift_JIS
    bool uso_privado_e_erro = false;  // EUC-KR: the standard maps nothing to the private-use area
};

Acertos acertos_de(std::string_view conversor) {
    if (conversor == "GB18030") return {0x20AC, false};
    if (conversor == "windows-31j") return {0x0080, false};
    if (conversor == "windows-949") return {0xFFFD, true};
    return {};
}

void substituir_por_fffd(const void* contexto, UConverterToUnicodeArgs* args, const char* bytes, int32_t tamanho,
                         UConverterCallbackReason motivo, UErrorCode* erro) {
    if (motivo > UCNV_IRREGULAR) return;  // reset, close and clone need nothing
    const auto* acertos = static_cast<const Acertos*>(contexto);
    UChar substituto = 0xFFFD;
    if (tamanho == 1 && static_cast<uint8_t>(bytes[0]) == 0x80) substituto = acertos->byte_80;
    *erro = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &substituto, 1, 0, erro);
}

struct Fechar {
    void operator()(UConverter* c) const { ucnv_close(c); }
};

}  // namespace

void decodificar_icu(std::string_view bytes, const char* nome, std::string& destino) {
    UErrorCode erro = U_ZERO_ERROR;
    std::unique_ptr<UConverter, Fechar> conversor{ucnv_open(nome, &erro)};
    if (U_FAILURE(erro) || !conversor) {
        if (!bytes.empty()) acrescentar_utf8(destino, 0xFFFD);
        return;
    }
    const Acertos acertos = acertos_de(nome);
    ucnv_setToUCallBack(conversor.get(), substituir_por_fffd, &acertos, nullptr, nullptr, &erro);
    destino.reserve(destino.size() + bytes.size() + bytes.size() / 2);

    UChar pedaco[PEDACO_UTF16];
    const char* origem = bytes.data();
    const char* fim_origem = bytes.data() + bytes.size();
    UnidadesUtf16 unidades;
    for (;;) {
        UChar* alvo = pedaco;
        erro = U_ZERO_ERROR;
        ucnv_toUnicode(conversor.get(), &alvo, pedaco + PEDACO_UTF16, &origem, fim_origem, nullptr, true, &erro);
        for (const UChar* p = pedaco; p != alvo; ++p) {
            char32_t u = *p;
            if (acertos.uso_privado_e_erro && u >= 0xE000 && u <= 0xF8FF) u = 0xFFFD;
            unidades.acrescentar(u, destino);
        }
        if (erro != U_BUFFER_OVERFLOW_ERROR) break;
    }
    unidades.terminar(destino);
}

}  // namespace correio::codificacao_interna
