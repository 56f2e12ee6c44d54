// What the three roads of a save share: the working values the save job hands
// them and what each gives back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include <correio/tarefa/salvar.hpp>
#include <correio/tarefa/salvar_divisao.hpp>
#include <nucleo/diario.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/resultado.hpp>

#include "etapas.hpp"
#include "salvar_rascunho.hpp"

namespace correio::tarefa {

struct Estrada {
    const OrigemSalvar& origem;
    FormatoSaida destino;
    Divisao divisao;
    std::string base;
    const Rascunho& rascunho;  // where outputs are made before they are published
    nucleo::Diario& diario;
    const AoProgredir& ao_progredir;

    void progredir(uint64_t feitos) const {
        if (ao_progredir) ao_progredir(Progresso{FASE_SALVAR, feitos, origem.total_de_mensagens});
    }
};

// What a road wrote: its counts and its outputs, already at their final names.
struct Gravado {
    uint64_t salvas = 0;
    uint64_t danificadas = 0;
    uint64_t ilegiveis = 0;
    std::vector<std::filesystem::path> destinos;
};

// Why a road failed: the text of what went wrong and, when the system refused
// something, its error, so the save can tell the user what to do about it.
struct ErroEstrada {
    std::string texto;
    std::error_code sistema;

    ErroEstrada(std::string texto_) : texto(std::move(texto_)) {}
    ErroEstrada(const char* texto_) : texto(texto_) {}
    ErroEstrada(std::error_code erro) : texto(nucleo::texto_do_erro(erro)), sistema(erro) {}

    friend std::ostream& operator<<(std::ostream& saida, const ErroEstrada& erro) { return saida << erro.texto; }
};

using ResultadoEstrada = nucleo::Resultado<Gravado, ErroEstrada>;

ResultadoEstrada salvar_mbox(const Estrada& estrada, const FonteMboxSalvar& fonte);
ResultadoEstrada salvar_pst(const Estrada& estrada, const pst::LeitorPst& leitor);
ResultadoEstrada exportar_pst(const Estrada& estrada, const pst::LeitorPst& leitor);

}  // namespace correio::tarefa
