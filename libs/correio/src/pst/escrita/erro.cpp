/*
 * Turns the PST writer's refusals into std::error_code values: make_error_code pairs an
 * ErroEscrita number with the one category object, whose message() turns it back into a text.
 */
#include "erro.hpp"

#include <string>

namespace correio::pst::escrita {

namespace {

class CategoriaEscrita final : public std::error_category {
public:
    const char* name() const noexcept override { return "escrita-pst"; }
    std::string message(int codigo) const override {
        switch (static_cast<ErroEscrita>(codigo)) {
            case ErroEscrita::ForaDoFormato: return "deslocamento ou tamanho fora do que o formato PST comporta";
            case ErroEscrita::DadosDemais: return "dados longos demais para uma árvore de dados PST";
            case ErroEscrita::SubnosDemais: return "subnós demais para uma árvore de subnós PST";
            case ErroEscrita::SemPropriedades: return "mensagem sem nenhuma propriedade que o formato PST comporte";
        }
        // A number outside ErroEscrita still gets a text: 9 reads "erro de escrita PST 9".
        return "erro de escrita PST " + std::to_string(codigo);
    }
};

}  // namespace

const std::error_category& categoria_escrita() {
    // A single static object, since std::error_code compares categories by address.
    static const CategoriaEscrita categoria;
    return categoria;
}

std::error_code make_error_code(ErroEscrita erro) { return {static_cast<int>(erro), categoria_escrita()}; }

}  // namespace correio::pst::escrita
