/*
 * Checks how e_mbox tells an mbox from a PST or OST store. Leading !BDN bytes rule mbox out
 * whatever the name, then a .pst or .ost extension does; the other cases count as mbox, even a
 * missing path or a directory.
 */
#include "correio/tipo_caixa.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <string_view>

namespace correio {
namespace {

TEST(EMbox, MagicFirstThenThePstOrOstExtension) {
    const auto pasta = std::filesystem::temp_directory_path() / "quorix_ndb_e_mbox";
    // Leftovers of an aborted run would make mkfifo fail on a name that already exists.
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    auto gravar = [&](const std::string& nome, std::string_view conteudo) {
        std::ofstream(pasta / nome, std::ios::binary) << conteudo;
        return pasta / nome;
    };
    auto fifo = [&](const std::string& nome) {
        EXPECT_EQ(::mkfifo((pasta / nome).c_str(), 0600), 0);
        return pasta / nome;
    };
    struct Caso {
        std::filesystem::path caminho;
        bool mbox;
    };
    // To std::filesystem a file named just .pst has no extension, so it counts as mbox.
    const Caso casos[] = {
        {gravar("magica.mbox", "!BDN resto"), false},
        {gravar("texto.PST", "From a@b\n"), false},
        {gravar("texto.pst.bak", "From a@b\n"), true},
        {gravar(".pst", "From a@b\n"), true},
        {gravar("curto.mbox", "!BD"), true},
        {pasta / "ausente.ost", false},
        {pasta / "ausente", true},
        {pasta / "..", true},
        // A FIFO has no writer here: opening it for reading must not wait for one.
        {fifo("fila.pst"), false},
        {fifo("fila.mbox"), true},
    };
    for (const auto& c : casos) EXPECT_EQ(e_mbox(c.caminho), c.mbox) << c.caminho;
    std::filesystem::remove_all(pasta);
}

}  // namespace
}  // namespace correio
