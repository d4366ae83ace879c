// suntab-mkdb [--jet3|--jet4] OUTPUT.mdb FOLDER
//
// Builds a Jet database from every FOLDER/*.tsv file (see tsvtables.h), the
// tables in file-name order. Jet4 unless told otherwise. On any fault it
// prints a message naming the file, line and column, writes nothing and
// exits with status 1.

#include "tools/tsvtables.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::cerr << "usage: suntab-mkdb [--jet3|--jet4] OUTPUT.mdb FOLDER\n"
                 "Builds OUTPUT.mdb (Jet4 unless --jet3) from the tab-separated tables FOLDER/*.tsv.\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    jet::Format format = jet::Format::Jet4;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--jet3")
            format = jet::Format::Jet3;
        else if (a == "--jet4")
            format = jet::Format::Jet4;
        else if (a == "--help" || a == "-h")
            return usage(), 0;
        else if (a.size() > 1 && a[0] == '-')
            return std::cerr << "suntab-mkdb: unknown option " << a << "\n", usage();
        else
            args.push_back(a);
    }
    if (args.size() != 2)
        return usage();
    const std::string output = args[0];
    const std::string folder = args[1];
    try {
        const std::vector<std::uint8_t> bytes = jet::tsv::build(format, jet::tsv::readFolder(folder));
        // Written beside the target and renamed, so a failed run never
        // leaves half a database behind.
        const std::string temp = output + ".part";
        {
            std::ofstream f(temp, std::ios::binary | std::ios::trunc);
            f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
            f.close();
            if (!f) {
                std::remove(temp.c_str());
                throw std::runtime_error(output + ": cannot write the file");
            }
        }
        std::error_code ec;
        std::filesystem::rename(temp, output, ec);
        if (ec) {
            std::remove(temp.c_str());
            throw std::runtime_error(output + ": " + ec.message());
        }
    } catch (const std::exception &e) {
        std::cerr << "suntab-mkdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
