// The end of every save: the summary entries of the journal, the plain-text
// report with the journal appended, and the JSON-lines journal beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nucleo/diario.hpp>

namespace correio::tarefa {

struct ResumoGravacao {
    uint64_t salvas = 0;
    uint64_t ilegiveis = 0;
    uint64_t danificadas = 0;
    uint64_t sistema = 0;
    uint64_t recusadas = 0;  // more than the PST format holds, left out
    // What the new PST could not hold, though the messages were saved.
    uint64_t colunas_descartadas = 0;
    uint64_t nomes_recusados = 0;
    uint64_t tipos_invalidos = 0;
};

// "correio-salvas" always, then "correio-incompletas", "correio-ilegiveis",
// "correio-recusadas", "correio-sistema" and the warnings of what the new PST left out when their
// count is above 0; stage "gravação".
void resumir_gravacao(const ResumoGravacao& resumo, nucleo::Diario& diario);

// Characters of a UTF-8 text (not bytes).
size_t contar_caracteres(std::string_view texto);

// The label followed by spaces up to `largura` characters.
std::string escrever_rotulo(size_t largura, std::string_view rotulo);

// n times "-".
std::string linha_de_tracos(size_t n);

struct DadosRelatorio {
    std::vector<std::filesystem::path> destinos;  // in their final order
    std::filesystem::path original;
    uint64_t tamanho = 0;
    std::string hash;  // the digest before the save
};

// Where the report and its JSON-lines journal were published; both empty when
// they could not be written whole.
struct Relatorio {
    std::filesystem::path caminho;
    std::filesystem::path jsonl;
};

class Rascunho;

// The header of the report, up to and with the rule under the steps heading.
std::string cabecalho_do_relatorio(const DadosRelatorio& dados);

// Writes the report and the JSON-lines journal with the entries recorded so
// far in the save's working folder, and publishes both whole under one number
// free for both in the output folder, so none lands on a stray file and a
// full disk leaves no empty or cut report behind. A failure publishes neither,
// records the aviso "correio-erro-relatorio" (after the files were written, so
// it is in no file) and the save goes on.
Relatorio escrever_relatorio(const DadosRelatorio& dados, const Rascunho& rascunho, nucleo::Diario& diario);

}  // namespace correio::tarefa
