// The page's files, embedded when the program is built.
#pragma once

#include <app/janela.hpp>

#include <span>

std::span<const app::Ativo> tabela_ativos();
