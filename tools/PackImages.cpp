// Builds the image pack from a folder of PNG files:
//   tarvex_pack_images <folder> <pack file>
// Every file ending in ".png" is packed under its file name, in byte order of
// the names.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Platforms/Gtk/ImagePack.h"

// Gathers and sorts the names, reads each file whole into memory, and only then encodes and opens
// the output, so a file that cannot be opened ends the run with an existing pack untouched.
// Returns 2 for a wrong argument count and 1 for a read or write error it detects.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: tarvex_pack_images <folder of PNG files> <pack file>\n";
        return 2;
    }
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(argv[1], error)) {
        const std::string name = entry.path().filename().string();
        // The size test keeps the subtraction from wrapping and leaves out a file named just
        // ".png"; "a.png" has 5 characters, so its comparison starts at 1.
        if (entry.is_regular_file() && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            names.push_back(name);
    }
    // A folder that cannot be opened yields an end iterator: the loop runs zero times and the
    // error surfaces here.
    if (error) {
        std::cerr << "tarvex_pack_images: cannot read " << argv[1] << ": " << error.message() << "\n";
        return 1;
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());

    std::vector<ImagePack::Entry> entries;
    for (const std::string& name : names) {
        std::ifstream file(fs::path(argv[1]) / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) {
            std::cerr << "tarvex_pack_images: cannot read " << name << "\n";
            return 1;
        }
        entries.emplace_back(name, std::move(bytes));
    }

    const std::string pack = ImagePack::Encode(entries);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
    if (!out) {
        std::cerr << "tarvex_pack_images: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "tarvex_pack_images: " << entries.size() << " images in " << argv[2] << "\n";
    return 0;
}
