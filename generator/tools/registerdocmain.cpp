// zr540-register-doc FILE: writes the two tables of the register map document (normally
// docs/register-map.md) afresh from the register table. Exit 0 when the file now matches
// the table, 1 on a missing marker or a file that cannot be read or written.
#include "generator/registerdoc.h"

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zr540-register-doc docs/register-map.md\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    const auto written = zr::generator::withRegisterTables(text.str());
    if (!written) {
        std::fprintf(stderr, "%s: %s\n", argv[1], written.error().c_str());
        return 1;
    }
    if (*written == text.str())
        return 0;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << *written;
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
